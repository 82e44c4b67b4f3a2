#include "zun/engine/ftdi_binding.h"

#include "zun/engine/dynamic_library.h"

#include <type_traits>

namespace zun::ftdi {

bool BindFunctionTable(const DynamicLibrary& library, FunctionTable& table, std::string& missing)
{
    FunctionTable bound;
    missing.clear();
    ForEachEntryPoint(bound, [&](const char* name, auto& entry) {
        if (!missing.empty())
            return;
        void* address = library.Resolve(name);
        if (address == nullptr) {
            missing = name;
            return;
        }
        // The loader hands out an untyped address; the declared signature is the vendor's.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    });
    table = missing.empty() ? bound : FunctionTable{};
    return missing.empty();
}

}  // namespace zun::ftdi
