#pragma once

// Binding a table of a driver library's functions by their names, for every library the USB link
// loads at run time.

#include "zun/engine/dynamic_library.h"

#include <string>
#include <type_traits>

namespace zun::ftdi {

// Fills every entry that forEach(table, visit) names with the library's function of that name.
// All or nothing: on the first name the library lacks, 'table' is left empty, 'missing' names
// the function and the result is false.
template <typename Table, typename ForEach>
bool BindByName(const DynamicLibrary& library, Table& table, std::string& missing, ForEach forEach)
{
    Table bound;
    missing.clear();
    forEach(bound, [&](const char* name, auto& entry) {
        if (!missing.empty())
            return;
        void* address = library.Resolve(name);
        if (address == nullptr) {
            missing = name;
            return;
        }
        // The loader hands out an untyped address; the declared signature is the library's.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    });
    table = missing.empty() ? bound : Table{};
    return missing.empty();
}

}  // namespace zun::ftdi
