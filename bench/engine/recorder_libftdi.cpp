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

std::uint64_t Now(const LibFtdiRecording* recording)
{
    return recording != nullptr && recording->clock != nullptr ? recording->clock->Micros() : 0;
}

LibFtdiCall DepartedCall()
{
    LibFtdiCall call;
    call.result = kUnavailable;
    return call;
}
const LibFtdiCall departedCall = DepartedCall();

// Playing back: the recorded call that answers this one, after its time has passed on the engine's
// clock. Null when not playing back.
const LibFtdiCall* PlayBack(Entry entry)
{
    LibFtdiRecording* recording = SharedRecording();
    if (recording == nullptr || recording->mode != Mode::PlayBack)
        return nullptr;
    if (recording->next >= recording->calls.size() || recording->calls[recording->next].entry != entry) {
        recording->departed = true;
        return &departedCall;
    }
    const LibFtdiCall& call = recording->calls[recording->next++];
    if (recording->clock != nullptr)
        recording->clock->Advance(call.micros);
    return &call;
}

// One call passed on to the fake, written down with its answers when recording.
class PassedOn {
public:
    explicit PassedOn(Entry entry, int first = 0, int second = 0)
    {
        LibFtdiRecording* recording = SharedRecording();
        if (recording != nullptr && recording->mode == Mode::Record)
            recording_ = recording;
        call_.entry = entry;
        call_.first = first;
        call_.second = second;
        started_ = Now(recording_);
    }
    PassedOn(const PassedOn&) = delete;
    PassedOn& operator=(const PassedOn&) = delete;

    LibFtdiCall& Call() { return call_; }

    int Finish(int result)
    {
        if (recording_ != nullptr) {
            call_.result = result;
            call_.micros = Now(recording_) - started_;
            recording_->calls.push_back(std::move(call_));
        }
        return result;
    }
    template <typename Object>
    Object* FinishObject(Object* object)
    {
        Finish(object != nullptr ? 1 : 0);
        return object;
    }

private:
    LibFtdiRecording* recording_ = nullptr;
    LibFtdiCall call_;
    std::uint64_t started_ = 0;
};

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

// A call that takes the context alone and answers a status.
template <typename Function>
int PassContextCall(Entry entry, Function function, LibFtdiContextHead* context)
{
    if (const LibFtdiCall* played = PlayBack(entry))
        return played->result;
    PassedOn call(entry);
    return call.Finish(function != nullptr ? function(context) : kUnavailable);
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
        if (played->result == 0)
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
        return played->result != 0 ? &playbackContext : nullptr;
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
        Keep(call.Call().bytes, text, static_cast<int>(std::strlen(text)));
    call.Finish(0);
    return text;
}

RECORDER_LIBFTDI_EXPORT int ftdi_usb_open_desc(LibFtdiContextHead* context, int vendor, int product,
                                               const char* description, const char* serial)
{
    if (const LibFtdiCall* played = PlayBack(Entry::UsbOpenDesc))
        return played->result;
    PassedOn call(Entry::UsbOpenDesc, vendor, product);
    const auto entry = fake.Api().ftdi_usb_open_desc;
    return call.Finish(entry != nullptr ? entry(context, vendor, product, description, serial)
                                        : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_usb_close(LibFtdiContextHead* context)
{
    return PassContextCall(Entry::UsbClose, fake.Api().ftdi_usb_close, context);
}

RECORDER_LIBFTDI_EXPORT int ftdi_tciflush(LibFtdiContextHead* context)
{
    return PassContextCall(Entry::Tciflush, fake.Api().ftdi_tciflush, context);
}

RECORDER_LIBFTDI_EXPORT int ftdi_tcoflush(LibFtdiContextHead* context)
{
    return PassContextCall(Entry::Tcoflush, fake.Api().ftdi_tcoflush, context);
}

RECORDER_LIBFTDI_EXPORT int ftdi_set_bitmode(LibFtdiContextHead* context, unsigned char mask,
                                             unsigned char mode)
{
    if (const LibFtdiCall* played = PlayBack(Entry::SetBitmode))
        return played->result;
    PassedOn call(Entry::SetBitmode, mask, mode);
    const auto entry = fake.Api().ftdi_set_bitmode;
    return call.Finish(entry != nullptr ? entry(context, mask, mode) : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_set_baudrate(LibFtdiContextHead* context, int baudrate)
{
    if (const LibFtdiCall* played = PlayBack(Entry::SetBaudrate))
        return played->result;
    PassedOn call(Entry::SetBaudrate, baudrate);
    const auto entry = fake.Api().ftdi_set_baudrate;
    return call.Finish(entry != nullptr ? entry(context, baudrate) : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_set_latency_timer(LibFtdiContextHead* context, unsigned char milliseconds)
{
    if (const LibFtdiCall* played = PlayBack(Entry::SetLatencyTimer))
        return played->result;
    PassedOn call(Entry::SetLatencyTimer, milliseconds);
    const auto entry = fake.Api().ftdi_set_latency_timer;
    return call.Finish(entry != nullptr ? entry(context, milliseconds) : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_read_data_set_chunksize(LibFtdiContextHead* context, unsigned int chunksize)
{
    if (const LibFtdiCall* played = PlayBack(Entry::ReadChunksize))
        return played->result;
    PassedOn call(Entry::ReadChunksize, static_cast<int>(chunksize));
    const auto entry = fake.Api().ftdi_read_data_set_chunksize;
    return call.Finish(entry != nullptr ? entry(context, chunksize) : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_write_data_set_chunksize(LibFtdiContextHead* context, unsigned int chunksize)
{
    if (const LibFtdiCall* played = PlayBack(Entry::WriteChunksize))
        return played->result;
    PassedOn call(Entry::WriteChunksize, static_cast<int>(chunksize));
    const auto entry = fake.Api().ftdi_write_data_set_chunksize;
    return call.Finish(entry != nullptr ? entry(context, chunksize) : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_write_data(LibFtdiContextHead* context, const unsigned char* buffer,
                                            int size)
{
    if (const LibFtdiCall* played = PlayBack(Entry::WriteData))
        return played->result;
    PassedOn call(Entry::WriteData, size);
    const auto entry = fake.Api().ftdi_write_data;
    return call.Finish(entry != nullptr ? entry(context, buffer, size) : kUnavailable);
}

RECORDER_LIBFTDI_EXPORT int ftdi_read_data(LibFtdiContextHead* context, unsigned char* buffer, int size)
{
    if (const LibFtdiCall* played = PlayBack(Entry::ReadData)) {
        Give(played->bytes, buffer, size);
        return played->result;
    }
    PassedOn call(Entry::ReadData, size);
    const auto entry = fake.Api().ftdi_read_data;
    const int result = entry != nullptr ? entry(context, buffer, size) : kUnavailable;
    Keep(call.Call().bytes, buffer, std::min(result, size));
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
        return played->result;
    }
    PassedOn call(Entry::TransferDone, ended.read ? 1 : 0);
    const auto entry = fake.Async().ftdi_transfer_data_done;
    const int result = entry != nullptr ? entry(transfer) : kUnavailable;
    if (ended.read)
        Keep(call.Call().bytes, ended.buffer, std::min(result, ended.size));
    return call.Finish(result);
}

#endif
