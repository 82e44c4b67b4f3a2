// A stand-in for libftdi1: exports the functions of the library that the USB link's libftdi1 route
// binds, by their names and with C linkage, and runs the chip of fake_bitbang_chip.h. The attached
// box is an FTDI chip 0403:6001 carrying the programmer's description.
//
// As the library does, a context is made by ftdi_new and freed by ftdi_free; its leading members
// (two pointers, then the USB read and write time-outs) are the library's. Every call that reaches
// the chip is one bus operation: once the simulated box is disconnected, such calls fail with a
// negative result and leave the bus alone. The chunk sizes and the time-outs stay on the host.
// A read of samples takes the chip's latency timer to come back: that is the exchange's time.

#include "fake_ftd2xx/fake_bitbang_chip.h"
#include "fake_ftd2xx/fake_ftdi_environment.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#define FAKE_LIBFTDI_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_LIBFTDI_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using zun::fake_ftdi::Environment;

constexpr int kVendorId = 0x0403;
constexpr int kProductId = 0x6001;
constexpr double kBaudClockHz = 3000000.0;
constexpr int kBitBangRateFactor = 4;
constexpr double kRateTolerance = 0.05;

struct Context {
    // The library's leading members.
    void* usbContext = nullptr;
    void* usbDeviceHandle = nullptr;
    // -1: the fake starts with none, so that a test sees who set them.
    int usbReadTimeoutMs = -1;
    int usbWriteTimeoutMs = -1;
    // The fake's own.
    bool open = false;
    bool bitBangEnabled = false;
    const char* error = "";
};

zun::fake_ftdi::BitBangChip chip;

Environment* Env()
{
    return zun::fake_ftdi::TestEnvironment();
}

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    Environment* env = Env();
    if (env == nullptr)
        return;
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    env->counters.calls.emplace_back(line);
}

int Fail(Context* context, int result, const char* error)
{
    if (context != nullptr)
        context->error = error;
    return result;
}

// The environment of a call that reaches the chip of an open context, after the call has been
// counted on the bus; null when it fails.
Environment* Enter(Context* context)
{
    Environment* env = Env();
    if (env == nullptr || context == nullptr || !context->open || !chip.open)
        return nullptr;
    if (env->bus != nullptr && !env->bus->ConsumeOperation()) {
        context->error = "usb bulk transfer failed";
        return nullptr;
    }
    return env;
}

void NoteTimeouts(Environment& env, const Context& context)
{
    env.counters.usbReadTimeoutMs = context.usbReadTimeoutMs;
    env.counters.usbWriteTimeoutMs = context.usbWriteTimeoutMs;
}

}  // namespace

FAKE_LIBFTDI_EXPORT Context* ftdi_new()
{
    if (Environment* env = Env())
        ++env->counters.libFtdiContexts;
    Log("ftdi_new");
    return new Context;
}

FAKE_LIBFTDI_EXPORT void ftdi_free(Context* context)
{
    if (context == nullptr)
        return;
    Log("ftdi_free");
    Environment* env = Env();
    if (env != nullptr)
        --env->counters.libFtdiContexts;
    // Freeing an open context releases its device as the library does.
    if (context->open) {
        chip.open = false;
        if (env != nullptr)
            --env->counters.openHandles;
    }
    delete context;
}

FAKE_LIBFTDI_EXPORT const char* ftdi_get_error_string(Context* context)
{
    return context != nullptr ? context->error : "";
}

FAKE_LIBFTDI_EXPORT int ftdi_usb_open_desc(Context* context, int vendor, int product, const char* description,
                                           const char* serial)
{
    Log("ftdi_usb_open_desc(%04x,%04x,%s)", static_cast<unsigned>(vendor), static_cast<unsigned>(product),
        description != nullptr ? description : "");
    Environment* env = Env();
    if (env == nullptr || context == nullptr)
        return Fail(context, -11, "ftdi context invalid");
    if (env->bus != nullptr && !env->bus->ConsumeOperation())
        return Fail(context, -3, "device not found");
    if (vendor != kVendorId || product != kProductId)
        return Fail(context, -3, "device not found");
    if (env->options.permissionDenied)
        return Fail(context, -4, "usb_open() failed");
    if (env->options.refuseOpen || serial != nullptr || description == nullptr
        || std::strcmp(description, zun::fake_ftdi::kDescription) != 0) {
        return Fail(context, -3, "device not found");
    }
    if (env->options.heldByAnotherProgram || chip.open) {
        return Fail(context, -5,
                    "unable to claim usb device. Make sure the default FTDI driver is not in use");
    }
    chip = zun::fake_ftdi::BitBangChip{};
    chip.open = true;
    context->open = true;
    ++env->counters.openHandles;
    return 0;
}

FAKE_LIBFTDI_EXPORT int ftdi_usb_close(Context* context)
{
    Log("ftdi_usb_close");
    Environment* env = Env();
    if (env == nullptr || context == nullptr || !context->open)
        return Fail(context, -3, "usb_close failed");
    // The device is released whatever the box says; a disconnected box is not touched.
    const bool connected = env->bus == nullptr || env->bus->ConsumeOperation();
    chip.open = false;
    context->open = false;
    --env->counters.openHandles;
    if (!connected)
        return Fail(context, -1, "usb_release failed");
    chip.mode = 0;
    chip.DriveBus(*env);
    return 0;
}

FAKE_LIBFTDI_EXPORT int ftdi_set_bitmode(Context* context, unsigned char mask, unsigned char mode)
{
    Log("ftdi_set_bitmode(0x%02X,%u)", mask, mode);
    Environment* env = Enter(context);
    if (env == nullptr)
        return -1;
    chip.SetBitMode(*env, mask, mode);
    context->bitBangEnabled = mode != 0;
    return 0;
}

// The library's rate rule: while bit-bang is on the rate is multiplied by 4; the chip's divisor is
// the 3 MHz baud clock over the rate, to the nearest eighth; rates that land more than 5 % off are
// refused.
FAKE_LIBFTDI_EXPORT int ftdi_set_baudrate(Context* context, int baudrate)
{
    Log("ftdi_set_baudrate(%d)", baudrate);
    Environment* env = Enter(context);
    if (env == nullptr)
        return -3;
    if (baudrate <= 0)
        return Fail(context, -1, "Silly baudrate <= 0.");
    const double rate = static_cast<double>(baudrate) * (context->bitBangEnabled ? kBitBangRateFactor : 1);
    const double eighths = std::max(8.0, std::nearbyint(kBaudClockHz * 8.0 / rate));
    const double actual = kBaudClockHz * 8.0 / eighths;
    if (std::fabs(actual - rate) > rate * kRateTolerance)
        return Fail(context, -1,
                    "Unsupported baudrate. Note: bitbang baudrates are automatically multiplied by 4");
    env->counters.divisorEighths = static_cast<std::uint32_t>(eighths);
    return 0;
}

FAKE_LIBFTDI_EXPORT int ftdi_set_latency_timer(Context* context, unsigned char milliseconds)
{
    Log("ftdi_set_latency_timer(%u)", milliseconds);
    if (Enter(context) == nullptr)
        return -3;
    return milliseconds < 1 ? Fail(context, -1, "latency out of range. Only valid for 1-255") : 0;
}

FAKE_LIBFTDI_EXPORT int ftdi_tciflush(Context* context)
{
    Log("ftdi_tciflush");
    if (Enter(context) == nullptr)
        return -1;
    chip.rxQueue.clear();
    return 0;
}

FAKE_LIBFTDI_EXPORT int ftdi_tcoflush(Context* context)
{
    Log("ftdi_tcoflush");
    return Enter(context) != nullptr ? 0 : -1;
}

FAKE_LIBFTDI_EXPORT int ftdi_read_data_set_chunksize(Context* context, unsigned int chunksize)
{
    Log("ftdi_read_data_set_chunksize(%u)", chunksize);
    return context != nullptr ? 0 : -1;
}

FAKE_LIBFTDI_EXPORT int ftdi_write_data_set_chunksize(Context* context, unsigned int chunksize)
{
    Log("ftdi_write_data_set_chunksize(%u)", chunksize);
    return context != nullptr ? 0 : -1;
}

FAKE_LIBFTDI_EXPORT int ftdi_write_data(Context* context, const unsigned char* buffer, int size)
{
    Log("ftdi_write_data(%d)", size);
    Environment* env = Enter(context);
    if (env == nullptr)
        return -666;
    NoteTimeouts(*env, *context);
    if (env->options.failWrite || buffer == nullptr || size < 0)
        return Fail(context, -1, "usb bulk write failed");
    const auto count = static_cast<std::uint32_t>(size);
    const std::uint32_t taken = count - std::min(env->options.writeShortfall, count);
    env->counters.writeLengths.push_back(taken);
    chip.TakeStates(*env, buffer, taken);
    return static_cast<int>(taken);
}

FAKE_LIBFTDI_EXPORT int ftdi_read_data(Context* context, unsigned char* buffer, int size)
{
    Log("ftdi_read_data(%d)", size);
    Environment* env = Env();
    if (env != nullptr) {
        ++env->counters.exchanges;
        // A read takes its time whether or not the box answers.
        if (env->bus != nullptr)
            env->bus->AdvanceMicros(env->options.exchangeMicros);
    }
    env = Enter(context);
    if (env == nullptr)
        return -666;
    NoteTimeouts(*env, *context);
    if (env->options.failRead || buffer == nullptr || size < 0)
        return Fail(context, -1, "usb bulk read failed");
    auto given = std::min(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(chip.rxQueue.size()));
    given -= std::min(env->options.readShortfall, given);
    std::copy_n(chip.rxQueue.begin(), given, buffer);
    chip.rxQueue.erase(chip.rxQueue.begin(), chip.rxQueue.begin() + given);
    // Waiting for samples that will never come: the read time-out passes without anybody sleeping.
    if (chip.samplesOverdue && given < static_cast<std::uint32_t>(size) && env->bus != nullptr)
        env->bus->AdvanceMicros(env->options.queueStatusMicros);
    return static_cast<int>(given);
}
