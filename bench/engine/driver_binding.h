#pragma once

#include "zun/engine/dynamic_library.h"
#include "zun/engine/ftdi_driver.h"

#include <type_traits>

namespace zun::bench {

// Binds the eleven driver entry points of a loaded library by name; false, with the table left
// empty, when one is missing.
inline bool BindDriverTable(const DynamicLibrary& library, ftdi::FunctionTable& table) {
    ftdi::FunctionTable bound;
    bool complete = true;
    const auto bind = [&](const char* name, auto& entry) {
        void* address = library.Resolve(name);
        complete = complete && address != nullptr;
        // The loader hands out an untyped address; the declared signature is the vendor's.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    };
    bind("FT_OpenEx", bound.FT_OpenEx);
    bind("FT_Close", bound.FT_Close);
    bind("FT_Read", bound.FT_Read);
    bind("FT_Write", bound.FT_Write);
    bind("FT_SetDivisor", bound.FT_SetDivisor);
    bind("FT_Purge", bound.FT_Purge);
    bind("FT_SetTimeouts", bound.FT_SetTimeouts);
    bind("FT_GetQueueStatus", bound.FT_GetQueueStatus);
    bind("FT_SetLatencyTimer", bound.FT_SetLatencyTimer);
    bind("FT_SetBitMode", bound.FT_SetBitMode);
    bind("FT_SetUSBParameters", bound.FT_SetUSBParameters);
    table = complete ? bound : ftdi::FunctionTable{};
    return complete;
}

}  // namespace zun::bench
