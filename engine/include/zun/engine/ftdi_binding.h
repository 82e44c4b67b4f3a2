#pragma once

#include "zun/engine/ftdi_driver.h"

#include <string>

namespace zun {
class DynamicLibrary;
}

namespace zun::ftdi {

// Calls visit(name, entry) for every entry point of the table: the one list of the vendor's names.
template <typename Visit>
void ForEachEntryPoint(FunctionTable& table, Visit&& visit)
{
    visit("FT_OpenEx", table.FT_OpenEx);
    visit("FT_Close", table.FT_Close);
    visit("FT_Read", table.FT_Read);
    visit("FT_Write", table.FT_Write);
    visit("FT_SetDivisor", table.FT_SetDivisor);
    visit("FT_Purge", table.FT_Purge);
    visit("FT_SetTimeouts", table.FT_SetTimeouts);
    visit("FT_GetQueueStatus", table.FT_GetQueueStatus);
    visit("FT_SetLatencyTimer", table.FT_SetLatencyTimer);
    visit("FT_SetBitMode", table.FT_SetBitMode);
    visit("FT_SetUSBParameters", table.FT_SetUSBParameters);
}

// Binds every entry point of a loaded library by name. When one is missing the table is left
// empty, its name is given in 'missing', and the result is false.
bool BindFunctionTable(const DynamicLibrary& library, FunctionTable& table, std::string& missing);

}  // namespace zun::ftdi
