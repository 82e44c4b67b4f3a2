// A driver library that the engine loads in place of the vendor's, with three behaviours chosen by
// the benchmark (DriverRecording::Mode):
// - pass on: each of the eleven entry points goes to the fake driver (loaded on first use and
//   released with this library), which runs the pins against the model;
// - record: the same, and every call is written down with its arguments, the states written, its
//   answers and the simulated time it took, so the benchmark can later replay the driver's and the
//   model's share of a cycle without the engine;
// - play back: every call is answered from the calls written down, and the engine's clock advanced
//   by their time, without any driver or model: the engine alone takes the recorded path.

#include "driver_recording.h"
#include "zun/engine/dynamic_library.h"
#include "zun/engine/ftdi_binding.h"
#include "zun/engine/ftdi_driver.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#define RECORDER_FTD2XX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using zun::bench::DriverCall;
using zun::bench::DriverRecording;
using Entry = zun::bench::DriverEntry;

// The driver's "device not found", when the fake cannot be loaded, and its "I/O error", for a
// played-back call that the recording does not have at that point.
constexpr std::uint32_t kUnavailable = 2;
constexpr std::uint32_t kDeparted = 4;

class FakeDriver {
public:
    const zun::ftdi::FunctionTable& Table()
    {
        if (!tried_) {
            tried_ = true;
            std::string error;
            // Without the fake every call fails, and the cycle with it: the benchmark reports that.
            if (library_.Load(ZUN_FAKE_FTD2XX_PATH, error)) {
                std::string missing;
                zun::ftdi::BindFunctionTable(library_, table_, missing);
            }
        }
        return table_;
    }

private:
    zun::DynamicLibrary library_;
    zun::ftdi::FunctionTable table_;
    bool tried_ = false;
};

FakeDriver fake;
char playbackDevice = 0;  // what a played-back open hands out as the device handle

DriverCall DepartedCall()
{
    DriverCall call;
    call.status = kDeparted;
    return call;
}
const DriverCall departedCall = DepartedCall();

DriverRecording* SharedRecording()
{
    using Lookup = DriverRecording* (*)();
    static const Lookup lookup =
        reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, zun::bench::kDriverRecordingSymbol));
    return lookup != nullptr ? lookup() : nullptr;
}

// Playing back: the recorded call that answers this one. Null when not playing back.
const DriverCall* PlayBack(Entry entry)
{
    DriverRecording* recording = SharedRecording();
    return recording != nullptr ? recording->PlayBackCall(entry, departedCall) : nullptr;
}

// One call passed on to the fake, written down with its answers when recording.
class PassedOn : public zun::bench::PassedOnCall<DriverRecording> {
public:
    explicit PassedOn(Entry entry, std::uint32_t first = 0, std::uint32_t second = 0)
        : PassedOnCall(SharedRecording(), zun::bench::CallOf<DriverCall>(entry, first, second))
    {}

    DriverCall& Call() { return Written(); }
    const zun::ftdi::FunctionTable& Driver() { return fake.Table(); }
};

void Keep(std::vector<std::uint8_t>& into, const void* bytes, std::size_t count)
{
    if (bytes == nullptr)
        return;
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    into.assign(begin, begin + count);
}

}  // namespace

RECORDER_FTD2XX_EXPORT std::uint32_t FT_OpenEx(void* arg, std::uint32_t flags, void** handle)
{
    if (const DriverCall* played = PlayBack(Entry::OpenEx)) {
        if (handle != nullptr)
            *handle = played->status == 0 ? &playbackDevice : nullptr;
        return played->status;
    }
    PassedOn call(Entry::OpenEx, flags);
    const char* description = static_cast<const char*>(arg);
    if (call.IsRecording() && description != nullptr) {
        Keep(call.Call().bytes, description, std::strlen(description) + 1);
    }
    const auto entry = call.Driver().FT_OpenEx;
    return call.Finish(entry != nullptr ? entry(arg, flags, handle) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_Close(void* handle)
{
    if (const DriverCall* played = PlayBack(Entry::Close))
        return played->status;
    PassedOn call(Entry::Close);
    const auto entry = call.Driver().FT_Close;
    return call.Finish(entry != nullptr ? entry(handle) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_Read(void* handle, void* buffer, std::uint32_t count,
                                             std::uint32_t* read)
{
    if (const DriverCall* played = PlayBack(Entry::Read)) {
        if (buffer != nullptr) {
            const std::size_t given = std::min<std::size_t>(count, played->samples.size());
            std::copy_n(played->samples.begin(), given, static_cast<std::uint8_t*>(buffer));
        }
        if (read != nullptr)
            *read = played->count;
        return played->status;
    }
    PassedOn call(Entry::Read, count);
    const auto entry = call.Driver().FT_Read;
    const std::uint32_t status = entry != nullptr ? entry(handle, buffer, count, read) : kUnavailable;
    if (call.IsRecording() && read != nullptr) {
        call.Call().count = *read;
        Keep(call.Call().samples, buffer, std::min(*read, count));
    }
    return call.Finish(status);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_Write(void* handle, void* buffer, std::uint32_t count,
                                              std::uint32_t* written)
{
    if (const DriverCall* played = PlayBack(Entry::Write)) {
        if (written != nullptr)
            *written = played->count;
        return played->status;
    }
    PassedOn call(Entry::Write, count);
    if (call.IsRecording())
        Keep(call.Call().bytes, buffer, count);
    const auto entry = call.Driver().FT_Write;
    const std::uint32_t status = entry != nullptr ? entry(handle, buffer, count, written) : kUnavailable;
    if (written != nullptr)
        call.Call().count = *written;
    return call.Finish(status);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_GetQueueStatus(void* handle, std::uint32_t* received)
{
    if (const DriverCall* played = PlayBack(Entry::GetQueueStatus)) {
        if (received != nullptr)
            *received = played->count;
        return played->status;
    }
    PassedOn call(Entry::GetQueueStatus);
    const auto entry = call.Driver().FT_GetQueueStatus;
    const std::uint32_t status = entry != nullptr ? entry(handle, received) : kUnavailable;
    if (received != nullptr)
        call.Call().count = *received;
    return call.Finish(status);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_SetDivisor(void* handle, std::uint16_t divisor)
{
    if (const DriverCall* played = PlayBack(Entry::SetDivisor))
        return played->status;
    PassedOn call(Entry::SetDivisor, divisor);
    const auto entry = call.Driver().FT_SetDivisor;
    return call.Finish(entry != nullptr ? entry(handle, divisor) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_Purge(void* handle, std::uint32_t mask)
{
    if (const DriverCall* played = PlayBack(Entry::Purge))
        return played->status;
    PassedOn call(Entry::Purge, mask);
    const auto entry = call.Driver().FT_Purge;
    return call.Finish(entry != nullptr ? entry(handle, mask) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_SetTimeouts(void* handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    if (const DriverCall* played = PlayBack(Entry::SetTimeouts))
        return played->status;
    PassedOn call(Entry::SetTimeouts, readMs, writeMs);
    const auto entry = call.Driver().FT_SetTimeouts;
    return call.Finish(entry != nullptr ? entry(handle, readMs, writeMs) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_SetLatencyTimer(void* handle, std::uint8_t milliseconds)
{
    if (const DriverCall* played = PlayBack(Entry::SetLatencyTimer))
        return played->status;
    PassedOn call(Entry::SetLatencyTimer, milliseconds);
    const auto entry = call.Driver().FT_SetLatencyTimer;
    return call.Finish(entry != nullptr ? entry(handle, milliseconds) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_SetBitMode(void* handle, std::uint8_t mask, std::uint8_t mode)
{
    if (const DriverCall* played = PlayBack(Entry::SetBitMode))
        return played->status;
    PassedOn call(Entry::SetBitMode, mask, mode);
    const auto entry = call.Driver().FT_SetBitMode;
    return call.Finish(entry != nullptr ? entry(handle, mask, mode) : kUnavailable);
}

RECORDER_FTD2XX_EXPORT std::uint32_t FT_SetUSBParameters(void* handle, std::uint32_t inSize,
                                                         std::uint32_t outSize)
{
    if (const DriverCall* played = PlayBack(Entry::SetUsbParameters))
        return played->status;
    PassedOn call(Entry::SetUsbParameters, inSize, outSize);
    const auto entry = call.Driver().FT_SetUSBParameters;
    return call.Finish(entry != nullptr ? entry(handle, inSize, outSize) : kUnavailable);
}
