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
#include <deque>
#include <vector>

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
// The samples the chip keeps for the host while nobody takes them.
constexpr std::uint32_t kChipSampleBuffer = 256;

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

// A transfer under way, as the library's ftdi_transfer_control holds it.
struct Transfer {
    Context* context = nullptr;
    bool read = false;
    unsigned char* buffer = nullptr;  // a read's destination, filled at its end
    std::uint32_t size = 0;
    std::vector<std::uint8_t> samples;  // a read's samples so far
    std::vector<std::uint8_t> states;  // a write's states the chip has not taken yet
    std::uint64_t endsAtMicros = 0;  // a read's end, once its last sample came
};

zun::fake_ftdi::BitBangChip chip;
// The reads under way, which take the chip's samples in their order, and the writes whose states
// wait for room.
std::deque<Transfer*> reads;
std::deque<Transfer*> stalledWrites;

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

bool Timed(const Environment& env)
{
    return env.bus != nullptr && env.clock != nullptr;
}

// The chip's samples go to the reads under way, in their order; what none wants stays in its
// buffer. A read that has all it asked for ends an exchange's time later.
void Deliver(Environment& env)
{
    while (!reads.empty() && !chip.rxQueue.empty()) {
        Transfer& read = *reads.front();
        const auto wanted = static_cast<std::size_t>(read.size) - read.samples.size();
        const auto given = static_cast<std::ptrdiff_t>(std::min(wanted, chip.rxQueue.size()));
        read.samples.insert(read.samples.end(), chip.rxQueue.begin(), chip.rxQueue.begin() + given);
        chip.rxQueue.erase(chip.rxQueue.begin(), chip.rxQueue.begin() + given);
        if (read.samples.size() < read.size)
            break;
        read.endsAtMicros =
            (Timed(env) ? env.clock->Micros() : 0) + zun::fake_ftdi::ExchangeMicros(env, read.size);
        reads.pop_front();
    }
}

// The chip takes as many of 'count' states as it has room for their samples: the reads' wants,
// then its own buffer. The number taken.
std::uint32_t Feed(Environment& env, const std::uint8_t* states, std::uint32_t count)
{
    Deliver(env);
    std::size_t room = kChipSampleBuffer - std::min<std::size_t>(chip.rxQueue.size(), kChipSampleBuffer);
    for (const Transfer* read : reads)
        room += read->size - read->samples.size();
    const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(count, room));
    chip.TakeStates(env, states, taken);
    Deliver(env);
    return taken;
}

// States that waited for room go on as the host takes samples.
void Pump(Environment& env)
{
    Deliver(env);
    while (!stalledWrites.empty()) {
        Transfer& write = *stalledWrites.front();
        const std::uint32_t taken =
            Feed(env, write.states.data(), static_cast<std::uint32_t>(write.states.size()));
        write.states.erase(write.states.begin(), write.states.begin() + taken);
        if (!write.states.empty())
            break;
        stalledWrites.pop_front();
    }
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
    reads.clear();
    stalledWrites.clear();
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
    Environment* env = Enter(context);
    if (env == nullptr)
        return -1;
    chip.rxQueue.clear();
    Pump(*env);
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
    if (Feed(*env, buffer, taken) < taken) {
        // The chip's buffer is full and nobody reads: the write waits for its time-out.
        if (env->bus != nullptr)
            env->bus->AdvanceMicros(static_cast<std::uint64_t>(std::max(context->usbWriteTimeoutMs, 0))
                                    * 1000);
        return Fail(context, -1, "usb bulk write failed");
    }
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
    Pump(*env);
    // Waiting for samples that will never come: the read time-out passes without anybody sleeping.
    if (chip.samplesOverdue && given < static_cast<std::uint32_t>(size) && env->bus != nullptr)
        env->bus->AdvanceMicros(env->options.queueStatusMicros);
    return static_cast<int>(given);
}

#ifndef ZUN_FAKE_LIBFTDI_WITHOUT_ASYNC

FAKE_LIBFTDI_EXPORT Transfer* ftdi_read_data_submit(Context* context, unsigned char* buffer, int size)
{
    Log("ftdi_read_data_submit(%d)", size);
    Environment* env = Enter(context);
    if (env == nullptr || env->options.failReadSubmit || buffer == nullptr || size <= 0)
        return nullptr;
    ++env->counters.exchanges;
    NoteTimeouts(*env, *context);
    auto* read = new Transfer;
    read->context = context;
    read->read = true;
    read->buffer = buffer;
    read->size = static_cast<std::uint32_t>(size);
    read->samples.reserve(read->size);
    reads.push_back(read);
    ++env->counters.transfersPending;
    Pump(*env);
    return read;
}

FAKE_LIBFTDI_EXPORT Transfer* ftdi_write_data_submit(Context* context, unsigned char* buffer, int size)
{
    Log("ftdi_write_data_submit(%d)", size);
    Environment* env = Enter(context);
    if (env == nullptr || env->options.failWriteSubmit || buffer == nullptr || size < 0)
        return nullptr;
    NoteTimeouts(*env, *context);
    auto* write = new Transfer;
    write->context = context;
    write->size = static_cast<std::uint32_t>(size);
    env->counters.writeLengths.push_back(write->size);
    ++env->counters.transfersPending;
    const std::uint32_t taken = Feed(*env, buffer, write->size);
    if (taken < write->size) {
        write->states.assign(buffer + taken, buffer + write->size);
        stalledWrites.push_back(write);
    }
    return write;
}

namespace {

// Time passes while the library polls the USB for a transfer's end.
void Spin(Environment& env, std::uint64_t micros)
{
    if (env.bus == nullptr)
        return;
    env.bus->AdvanceMicros(micros);
    env.counters.spinMicros += micros;
}

int EndWrite(Environment& env, Transfer& write)
{
    Pump(env);
    if (write.states.empty())
        return static_cast<int>(write.size);
    // The chip waits for room that nobody makes: the library polls until the write's time-out.
    Spin(env, static_cast<std::uint64_t>(std::max(write.context->usbWriteTimeoutMs, 0)) * 1000);
    stalledWrites.erase(std::find(stalledWrites.begin(), stalledWrites.end(), &write));
    return Fail(write.context, -1, "usb bulk write failed");
}

int EndRead(Environment& env, Transfer& read)
{
    Pump(env);
    if (read.samples.size() < read.size) {
        reads.erase(std::find(reads.begin(), reads.end(), &read));
        // A box that is gone ends the transfer at once; one that keeps samples back would keep the
        // library waiting.
        if (env.bus != nullptr && !env.bus->ConsumeOperation())
            return Fail(read.context, -4, "usb bulk read failed");
        ++env.counters.unendingReads;
        Spin(env, static_cast<std::uint64_t>(std::max(read.context->usbReadTimeoutMs, 0)) * 1000);
        return Fail(read.context, -1, "usb bulk read failed");
    }
    if (Timed(env) && env.clock->Micros() < read.endsAtMicros)
        Spin(env, read.endsAtMicros - env.clock->Micros());
    else if (!Timed(env) && env.bus != nullptr)
        env.bus->AdvanceMicros(read.endsAtMicros);  // no clock to tell how long the caller waited
    std::copy(read.samples.begin(), read.samples.end(), read.buffer);
    if (env.options.failTransferDone)
        return Fail(read.context, -1, "usb bulk read failed");
    return static_cast<int>(read.size);
}

}  // namespace

FAKE_LIBFTDI_EXPORT int ftdi_transfer_data_done(Transfer* transfer)
{
    if (transfer == nullptr)
        return -1;
    Log("ftdi_transfer_data_done(%s)", transfer->read ? "read" : "write");
    Environment* env = Env();
    int result = -1;
    if (env != nullptr) {
        --env->counters.transfersPending;
        result = transfer->read ? EndRead(*env, *transfer) : EndWrite(*env, *transfer);
    }
    delete transfer;
    return result;
}

#endif
