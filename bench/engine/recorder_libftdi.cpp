// A libftdi1 that the engine loads in place of the library, as recorder_ftd2xx.cpp stands in for the
// vendor's driver, with the same three behaviours (LibFtdiRecording::Mode): pass every call on to
// the fake libftdi1 (which runs the pins against the model), the same while writing every call
// down, or answer every call from the calls written down, without the fake or the model, so that
// the engine alone takes the recorded path. Built twice, as the fake is: with the asynchronous
// transfers, and without them (ZUN_RECORDER_LIBFTDI_WITHOUT_ASYNC).

#include "libftdi_api.h"
#include "libftdi_recording.h"
#include "zun/engine/dynamic_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#define RECORDER_LIBFTDI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using zun::bench::LibFtdiCall;
using zun::bench::LibFtdiRecording;
using zun::ftdi::LibFtdiContextHead;
using zun::ftdi::LibFtdiTransfer;
using Entry = zun::bench::LibFtdiEntry;
using Mode = LibFtdiRecording::Mode;

// The library's "usb device unavailable", for a call when the fake cannot be loaded or a
// played-back call that the recording does not have at that point.
constexpr int kUnavailable = -666;

class FakeLibFtdi {
public:
    void Bind()
    {
        if (tried_)
            return;
        tried_ = true;
        std::string error;
        std::string missing;
        // Without the fake every call fails, and the cycle with it: the benchmark reports that.
        if (library_.Load(ZUN_PASS_ON_LIBFTDI_PATH, error)) {
            zun::ftdi::BindLibFtdiApi(library_, api_, missing);
            zun::ftdi::BindLibFtdiAsyncApi(library_, async_, missing);
        }
    }
    const zun::ftdi::LibFtdiApi& Api()
    {
        Bind();
        return api_;
    }
    const zun::ftdi::LibFtdiAsyncApi& Async()
    {
        Bind();
        return async_;
    }

private:
    zun::DynamicLibrary library_;
    zun::ftdi::LibFtdiApi api_;
    zun::ftdi::LibFtdiAsyncApi async_;
    bool tried_ = false;
};

FakeLibFtdi fake;

// What a played-back ftdi_new hands out: the library's leading members, which the engine sets.
LibFtdiContextHead playbackContext{};

LibFtdiRecording* SharedRecording()
{
    using Lookup = LibFtdiRecording* (*)();
    static const Lookup lookup =
        reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, zun::bench::kLibFtdiRecordingSymbol));
    return lookup != nullptr ? lookup() : nullptr;
}

LibFtdiCall DepartedCall()
{
    LibFtdiCall call;
    call.status = kUnavailable;
    return call;
}
const LibFtdiCall departedCall = DepartedCall();

// Playing back: the recorded call that answers this one. Null when not playing back.
const LibFtdiCall* PlayBack(Entry entry)
{
    LibFtdiRecording* recording = SharedRecording();
    return recording != nullptr ? recording->PlayBackCall(entry, departedCall) : nullptr;
}

// One call passed on to the fake, written down with its answers when recording.
class PassedOn : public zun::bench::PassedOnCall<LibFtdiRecording> {
public:
    explicit PassedOn(Entry entry, int first = 0, int second = 0)
        : PassedOnCall(SharedRecording(), zun::bench::CallOf<LibFtdiCall>(entry, first, second))
    {}

    template <typename Object>
    Object* FinishObject(Object* object)
    {
        Finish(object != nullptr ? 1 : 0);
        return object;
    }
};

// A call that answers a status: played back, or passed on to the fake's 'function' with 'args',
// written down with the integer arguments 'first' and 'second'.
template <typename Function, typename... Args>
int PassStatusCall(Entry entry, int first, int second, Function function, Args... args)
{
    if (const LibFtdiCall* played = PlayBack(entry))
        return played->status;
    PassedOn call(entry, first, second);
    return call.Finish(function != nullptr ? function(args...) : kUnavailable);
}

// At most 'count' recorded bytes into 'buffer'.
void Give(const std::vector<std::uint8_t>& bytes, unsigned char* buffer, int count)
{
    if (buffer != nullptr && count > 0)
        std::copy_n(bytes.begin(), std::min(bytes.size(), static_cast<std::size_t>(count)), buffer);
}

void Keep(std::vector<std::uint8_t>& into, const void* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return;
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    into.assign(begin, begin + count);
}

#ifndef ZUN_RECORDER_LIBFTDI_WITHOUT_ASYNC

// The transfers under way: a read's destination, filled at its end.
struct Pending {
    bool read = false;
    unsigned char* buffer = nullptr;
    int size = 0;
};
// At most a read and a write are under way: looked for by their transfer, without allocating.
std::vector<std::pair<const void*, Pending>> pending;

void Remember(const void* transfer, const Pending& what)
{
    pending.emplace_back(transfer, what);
}

Pending Forget(const void* transfer)
{
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [transfer](const auto& entry) { return entry.first == transfer; });
    if (found == pending.end())
        return Pending{};
    const Pending what = found->second;
    pending.erase(found);
    return what;
}
// What a played-back submit hands out as its transfer.
unsigned char playbackTransfers[64];
unsigned playbackTransferNext = 0;

LibFtdiTransfer* Submit(Entry entry, LibFtdiContextHead* context, unsigned char* buffer, int size)
{
    const bool read = entry == Entry::ReadSubmit;
    if (const LibFtdiCall* played = PlayBack(entry)) {
        if (played->status == 0)
            return nullptr;
        auto* token = reinterpret_cast<LibFtdiTransfer*>(
            &playbackTransfers[playbackTransferNext++ % sizeof playbackTransfers]);
        Remember(token, {read, buffer, size});
        return token;
    }
    PassedOn call(entry, size);
    const auto submit = read ? fake.Async().ftdi_read_data_submit : fake.Async().ftdi_write_data_submit;
    LibFtdiTransfer* transfer = submit != nullptr ? submit(context, buffer, size) : nullptr;
    if (transfer != nullptr)
        Remember(transfer, {read, buffer, size});
    return call.FinishObject(transfer);
}

#endif

}  // namespace

RECORDER_LIBFTDI_EXPORT LibFtdiContextHead* ftdi_new()
{
    if (const LibFtdiCall* played = PlayBack(Entry::New))
        return played->status != 0 ? &playbackContext : nullptr;
    PassedOn call(Entry::New);
    const auto entry = fake.Api().ftdi_new;
    return call.FinishObject(entry != nullptr ? entry() : nullptr);
}

RECORDER_LIBFTDI_EXPORT void ftdi_free(LibFtdiContextHead* context)
{
    if (PlayBack(Entry::Free) != nullptr)
        return;
    PassedOn call(Entry::Free);
    if (const auto entry = fake.Api().ftdi_free)
        entry(context);
    call.Finish(0);
}

RECORDER_LIBFTDI_EXPORT const char* ftdi_get_error_string(LibFtdiContextHead* context)
{
    static std::string played;
    if (const LibFtdiCall* call = PlayBack(Entry::GetErrorString)) {
        played.assign(call->bytes.begin(), call->bytes.end());
        return played.c_str();
    }
    PassedOn call(Entry::GetErrorString);
    const auto entry = fake.Api().ftdi_get_error_string;
    const char* text = entry != nullptr ? entry(context) : "";
    if (text != nullptr)
        Keep(call.Written().bytes, text, static_cast<int>(std::strlen(text)));
    call.Finish(0);
    return text;
}

RECORDER_LIBFTDI_EXPORT int ftdi_usb_open_desc(LibFtdiContextHead* context, int vendor, int product,
                                               const char* description, const char* serial)
{
    return PassStatusCall(Entry::UsbOpenDesc, vendor, product, fake.Api().ftdi_usb_open_desc, context, vendor,
                          product, description, serial);
}

RECORDER_LIBFTDI_EXPORT int ftdi_usb_close(LibFtdiContextHead* context)
{
    return PassStatusCall(Entry::UsbClose, 0, 0, fake.Api().ftdi_usb_close, context);
}

RECORDER_LIBFTDI_EXPORT int ftdi_tciflush(LibFtdiContextHead* context)
{
    return PassStatusCall(Entry::Tciflush, 0, 0, fake.Api().ftdi_tciflush, context);
}

RECORDER_LIBFTDI_EXPORT int ftdi_tcoflush(LibFtdiContextHead* context)
{
    return PassStatusCall(Entry::Tcoflush, 0, 0, fake.Api().ftdi_tcoflush, context);
}

RECORDER_LIBFTDI_EXPORT int ftdi_set_bitmode(LibFtdiContextHead* context, unsigned char mask,
                                             unsigned char mode)
{
    return PassStatusCall(Entry::SetBitmode, mask, mode, fake.Api().ftdi_set_bitmode, context, mask, mode);
}

RECORDER_LIBFTDI_EXPORT int ftdi_set_baudrate(LibFtdiContextHead* context, int baudrate)
{
    return PassStatusCall(Entry::SetBaudrate, baudrate, 0, fake.Api().ftdi_set_baudrate, context, baudrate);
}

RECORDER_LIBFTDI_EXPORT int ftdi_set_latency_timer(LibFtdiContextHead* context, unsigned char milliseconds)
{
    return PassStatusCall(Entry::SetLatencyTimer, milliseconds, 0, fake.Api().ftdi_set_latency_timer, context,
                          milliseconds);
}

RECORDER_LIBFTDI_EXPORT int ftdi_read_data_set_chunksize(LibFtdiContextHead* context, unsigned int chunksize)
{
    return PassStatusCall(Entry::ReadChunksize, static_cast<int>(chunksize), 0,
                          fake.Api().ftdi_read_data_set_chunksize, context, chunksize);
}

RECORDER_LIBFTDI_EXPORT int ftdi_write_data_set_chunksize(LibFtdiContextHead* context, unsigned int chunksize)
{
    return PassStatusCall(Entry::WriteChunksize, static_cast<int>(chunksize), 0,
                          fake.Api().ftdi_write_data_set_chunksize, context, chunksize);
}

RECORDER_LIBFTDI_EXPORT int ftdi_write_data(LibFtdiContextHead* context, const unsigned char* buffer,
                                            int size)
{
    return PassStatusCall(Entry::WriteData, size, 0, fake.Api().ftdi_write_data, context, buffer, size);
}

RECORDER_LIBFTDI_EXPORT int ftdi_read_data(LibFtdiContextHead* context, unsigned char* buffer, int size)
{
    if (const LibFtdiCall* played = PlayBack(Entry::ReadData)) {
        Give(played->bytes, buffer, size);
        return played->status;
    }
    PassedOn call(Entry::ReadData, size);
    const auto entry = fake.Api().ftdi_read_data;
    const int result = entry != nullptr ? entry(context, buffer, size) : kUnavailable;
    Keep(call.Written().bytes, buffer, std::min(result, size));
    return call.Finish(result);
}

#ifndef ZUN_RECORDER_LIBFTDI_WITHOUT_ASYNC

RECORDER_LIBFTDI_EXPORT LibFtdiTransfer* ftdi_read_data_submit(LibFtdiContextHead* context,
                                                               unsigned char* buffer, int size)
{
    return Submit(Entry::ReadSubmit, context, buffer, size);
}

RECORDER_LIBFTDI_EXPORT LibFtdiTransfer* ftdi_write_data_submit(LibFtdiContextHead* context,
                                                                unsigned char* buffer, int size)
{
    return Submit(Entry::WriteSubmit, context, buffer, size);
}

RECORDER_LIBFTDI_EXPORT int ftdi_transfer_data_done(LibFtdiTransfer* transfer)
{
    const Pending ended = Forget(transfer);
    if (const LibFtdiCall* played = PlayBack(Entry::TransferDone)) {
        if (ended.read)
            Give(played->bytes, ended.buffer, ended.size);
        return played->status;
    }
    PassedOn call(Entry::TransferDone, ended.read ? 1 : 0);
    const auto entry = fake.Async().ftdi_transfer_data_done;
    const int result = entry != nullptr ? entry(transfer) : kUnavailable;
    if (ended.read)
        Keep(call.Written().bytes, ended.buffer, std::min(result, ended.size));
    return call.Finish(result);
}

#endif
