// A stand-in for the USB interface chip's vendor driver library: exports the eleven entry points the
// USB link binds, by their names and with C linkage, and runs the chip of fake_bitbang_chip.h.
//
// Every call is one bus operation: once the simulated box is disconnected, calls fail with a
// non-zero status and leave the bus alone.

#include "fake_ftd2xx/fake_bitbang_chip.h"
#include "fake_ftd2xx/fake_ftdi_environment.h"
#include "zun/engine/ftdi_driver.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Exported by name with C linkage, in the calling convention the engine calls the vendor's with.
#if defined(_WIN32)
#define FAKE_FTD2XX_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_FTD2XX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using zun::fake_ftdi::Environment;
using zun::fake_ftdi::kDescription;
namespace status = zun::fake_ftdi;

constexpr std::uint32_t kOpenByDescription = 2;
// Divisors from 0x4000 carry sub-integer steps in their top bits; the link sets whole ones.
constexpr std::uint32_t kWholeDivisorLimit = 0x4000;

zun::fake_ftdi::BitBangChip device;

Environment* Env()
{
    return zun::fake_ftdi::TestEnvironment();
}

void Log(Environment& env, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(Environment& env, const char* format, ...)
{
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    env.counters.calls.emplace_back(line);
}

// The environment of an open device's call, after the call has been counted on the bus; null
// (with the status to return) when the call fails.
Environment* Enter(void* handle, std::uint32_t& failure)
{
    Environment* env = Env();
    if (env == nullptr || handle != &device || !device.open) {
        failure = status::kInvalidHandle;
        return nullptr;
    }
    if (env->bus != nullptr && !env->bus->ConsumeOperation()) {
        failure = status::kIoError;
        return nullptr;
    }
    return env;
}

// A setting the fake notes in the call log and otherwise ignores; it still counts as a bus
// operation, so it fails once the box is disconnected.
std::uint32_t TakeSetting(void* handle)
{
    std::uint32_t failure = status::kOk;
    return Enter(handle, failure) != nullptr ? status::kOk : failure;
}

}  // namespace

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_OpenEx(void* arg, std::uint32_t flags, void** handle)
{
    Environment* env = Env();
    if (env == nullptr || handle == nullptr)
        return status::kDeviceNotFound;
    const char* description = static_cast<const char*>(arg);
    Log(*env, "FT_OpenEx(%s,%u)", description != nullptr ? description : "", flags);
    if (env->bus != nullptr && !env->bus->ConsumeOperation())
        return status::kDeviceNotFound;
    if (env->options.refuseOpen || flags != kOpenByDescription || description == nullptr
        || std::strcmp(description, kDescription) != 0) {
        return status::kDeviceNotFound;
    }
    if (env->options.openWithoutHandle)
        return status::kOk;
    if (device.open)
        return status::kDeviceNotOpened;  // in use
    device = zun::fake_ftdi::BitBangChip{};
    device.open = true;
    ++env->counters.openHandles;
    *handle = &device;
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_Close(void* handle)
{
    Environment* env = Env();
    if (env == nullptr || handle != &device || !device.open)
        return status::kInvalidHandle;
    Log(*env, "FT_Close");
    // The handle is gone whatever the box says; a disconnected box is not touched.
    const bool connected = env->bus == nullptr || env->bus->ConsumeOperation();
    device.open = false;
    --env->counters.openHandles;
    if (!connected)
        return status::kIoError;
    device.mode = 0;
    device.DriveBus(*env);
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_Write(void* handle, void* buffer, std::uint32_t count,
                                                    std::uint32_t* written)
{
    Environment* env = Env();
    if (written != nullptr)
        *written = 0;
    if (env != nullptr) {
        Log(*env, "FT_Write(%u)", count);
        ++env->counters.exchanges;
        // An exchange takes its time whether or not the box answers: the latency timer, or the
        // chip's clocking of the states when that is longer.
        if (env->bus != nullptr)
            env->bus->AdvanceMicros(zun::fake_ftdi::ExchangeMicros(*env, count));
    }
    std::uint32_t failure = status::kOk;
    env = Enter(handle, failure);
    if (env == nullptr)
        return failure;
    if (env->options.failWrite || buffer == nullptr || written == nullptr)
        return status::kIoError;
    const std::uint32_t taken = count - std::min(env->options.writeShortfall, count);
    env->counters.writeLengths.push_back(taken);
    device.TakeStates(*env, static_cast<const std::uint8_t*>(buffer), taken);
    *written = taken;
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_GetQueueStatus(void* handle, std::uint32_t* received)
{
    Environment* env = Env();
    if (env != nullptr) {
        Log(*env, "FT_GetQueueStatus");
        ++env->counters.queueQueries;
    }
    std::uint32_t failure = status::kOk;
    env = Enter(handle, failure);
    if (env == nullptr)
        return failure;
    if (received == nullptr)
        return status::kIoError;
    *received = static_cast<std::uint32_t>(device.rxQueue.size()) + env->options.queueOverstatement;
    // Waiting for samples that will never come: time passes without anybody sleeping.
    if (device.samplesOverdue && env->bus != nullptr) {
        env->bus->AdvanceMicros(env->options.queueStatusMicros);
    }
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_Read(void* handle, void* buffer, std::uint32_t count,
                                                   std::uint32_t* read)
{
    Environment* env = Env();
    if (read != nullptr)
        *read = 0;
    if (env != nullptr)
        Log(*env, "FT_Read(%u)", count);
    std::uint32_t failure = status::kOk;
    env = Enter(handle, failure);
    if (env == nullptr)
        return failure;
    if (env->options.failRead || read == nullptr || (buffer == nullptr && count > 0)) {
        return status::kIoError;
    }
    std::uint32_t given = std::min(count, static_cast<std::uint32_t>(device.rxQueue.size()));
    given -= std::min(env->options.readShortfall, given);
    std::copy_n(device.rxQueue.begin(), given, static_cast<std::uint8_t*>(buffer));
    device.rxQueue.erase(device.rxQueue.begin(), device.rxQueue.begin() + given);
    *read = given + env->options.readOverstatement;
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_SetBitMode(void* handle, std::uint8_t mask, std::uint8_t mode)
{
    Environment* env = Env();
    if (env != nullptr)
        Log(*env, "FT_SetBitMode(0x%02X,%u)", mask, mode);
    std::uint32_t failure = status::kOk;
    env = Enter(handle, failure);
    if (env == nullptr)
        return failure;
    device.SetBitMode(*env, mask, mode);
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_SetDivisor(void* handle, std::uint16_t divisor)
{
    Environment* env = Env();
    if (env != nullptr)
        Log(*env, "FT_SetDivisor(%u)", divisor);
    std::uint32_t failure = status::kOk;
    env = Enter(handle, failure);
    if (env == nullptr)
        return failure;
    if (divisor < kWholeDivisorLimit)
        env->counters.divisorEighths = divisor * 8u;
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_Purge(void* handle, std::uint32_t mask)
{
    Environment* env = Env();
    if (env != nullptr)
        Log(*env, "FT_Purge(%u)", mask);
    std::uint32_t failure = status::kOk;
    if (Enter(handle, failure) == nullptr)
        return failure;
    // The chip's purge bits: 1 the receive queue, 2 the transmit queue (which the fake has not).
    if ((mask & 1u) != 0)
        device.rxQueue.clear();
    return status::kOk;
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_SetTimeouts(void* handle, std::uint32_t readMs,
                                                          std::uint32_t writeMs)
{
    if (Environment* env = Env())
        Log(*env, "FT_SetTimeouts(%u,%u)", readMs, writeMs);
    return TakeSetting(handle);
}

FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_SetLatencyTimer(void* handle, std::uint8_t milliseconds)
{
    if (Environment* env = Env())
        Log(*env, "FT_SetLatencyTimer(%u)", milliseconds);
    return TakeSetting(handle);
}

// The second build of the fake leaves this one out: a library that lacks one entry point.
#ifndef ZUN_FAKE_FTD2XX_WITHOUT_SET_USB_PARAMETERS
FAKE_FTD2XX_EXPORT std::uint32_t ZUN_FTAPI FT_SetUSBParameters(void* handle, std::uint32_t inSize,
                                                               std::uint32_t outSize)
{
    if (Environment* env = Env())
        Log(*env, "FT_SetUSBParameters(%u,%u)", inSize, outSize);
    return TakeSetting(handle);
}
#endif
