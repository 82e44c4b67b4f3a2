/*
 * Repeats a recorded list of driver calls against a driver library loaded by path, without the
 * engine that first made them. Load binds the library's functions into a table, Run walks the
 * recording in order through that table, and Unload drops both. Run does nothing unless a Load has
 * succeeded before it.
 */
#include "usb_driver_replay.h"

#include "zun/engine/ftdi_binding.h"

#include <algorithm>

namespace zun::bench {

bool DriverReplay::Load(const std::string& path)
{
    std::string error;
    std::string missing;
    // Binding is tried only once the library is loaded. The texts about what failed are dropped;
    // the caller learns just true or false.
    return library_.Load(path, error) && ftdi::BindFunctionTable(library_, driver_, missing);
}

void DriverReplay::Unload()
{
    // The table is cleared first, so no pointer into the unloaded library remains and a later Run
    // returns at its check.
    driver_ = ftdi::FunctionTable{};
    library_.Unload();
}

void DriverReplay::Run()
{
    if (driver_.FT_OpenEx == nullptr)
        return;
    // Filled by the replayed OpenEx and passed to the calls after it, so the recording needs its
    // open before them.
    ftdi::Handle handle = nullptr;
    std::uint32_t count = 0;
    // The results are not looked at: the calls only have to do the driver's and the model's work.
    for (DriverCall& call : calls_) {
        const auto small = [&call] { return static_cast<std::uint8_t>(call.first); };
        switch (call.entry) {
        case DriverEntry::OpenEx:
            driver_.FT_OpenEx(call.bytes.data(), call.first, &handle);
            break;
        case DriverEntry::Close:
            driver_.FT_Close(handle);
            break;
        case DriverEntry::Read: {
            // A recorded length beyond the receive buffer is cut to the buffer's size, so the
            // driver cannot write past its end.
            const auto wanted =
                std::min<std::uint32_t>(call.first, static_cast<std::uint32_t>(receiveBuffer_.size()));
            driver_.FT_Read(handle, receiveBuffer_.data(), wanted, &count);
            break;
        }
        case DriverEntry::Write:
            driver_.FT_Write(handle, call.bytes.data(), static_cast<std::uint32_t>(call.bytes.size()),
                             &count);
            break;
        case DriverEntry::SetDivisor:
            driver_.FT_SetDivisor(handle, static_cast<std::uint16_t>(call.first));
            break;
        case DriverEntry::Purge:
            driver_.FT_Purge(handle, call.first);
            break;
        case DriverEntry::SetTimeouts:
            driver_.FT_SetTimeouts(handle, call.first, call.second);
            break;
        case DriverEntry::GetQueueStatus:
            driver_.FT_GetQueueStatus(handle, &count);
            break;
        case DriverEntry::SetLatencyTimer:
            driver_.FT_SetLatencyTimer(handle, small());
            break;
        case DriverEntry::SetBitMode:
            driver_.FT_SetBitMode(handle, small(), static_cast<std::uint8_t>(call.second));
            break;
        case DriverEntry::SetUsbParameters:
            driver_.FT_SetUSBParameters(handle, call.first, call.second);
            break;
        }
    }
}

}  // namespace zun::bench
