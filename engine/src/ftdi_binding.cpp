#include "zun/engine/ftdi_binding.h"

#include "bind_by_name.h"

namespace zun::ftdi {

bool BindFunctionTable(const DynamicLibrary& library, FunctionTable& table, std::string& missing)
{
    return BindByName(library, table, missing,
                      [](FunctionTable& entries, auto&& visit) { ForEachEntryPoint(entries, visit); });
}

}  // namespace zun::ftdi
