#pragma once

// The few functions of libftdi1 (the free FTDI library that Linux distributions ship) that the USB
// link's second driver route uses, declared from the library's public calling rules and bound by
// name at run time. Every function returns 0 or a count on success and a negative code on failure.

#include <string>

namespace zun {
class DynamicLibrary;
}

namespace zun::ftdi {

// The leading members of libftdi1's context. The context is only ever made by ftdi_new and freed by
// ftdi_free, so this program reads and writes these members through the library's pointer and
// never needs the rest of the structure.
struct LibFtdiContextHead {
    void* usbContext;
    void* usbDeviceHandle;
    int usbReadTimeoutMs;
    int usbWriteTimeoutMs;
};

struct LibFtdiApi {
    using NewFn = LibFtdiContextHead* (*)();
    using FreeFn = void (*)(LibFtdiContextHead* context);
    using UsbOpenDescFn = int (*)(LibFtdiContextHead* context, int vendor, int product,
                                  const char* description, const char* serial);
    using UsbCloseFn = int (*)(LibFtdiContextHead* context);
    using SetBitmodeFn = int (*)(LibFtdiContextHead* context, unsigned char mask, unsigned char mode);
    using SetBaudrateFn = int (*)(LibFtdiContextHead* context, int baudrate);
    using SetLatencyTimerFn = int (*)(LibFtdiContextHead* context, unsigned char milliseconds);
    using FlushFn = int (*)(LibFtdiContextHead* context);
    using ReadDataFn = int (*)(LibFtdiContextHead* context, unsigned char* buffer, int size);
    using WriteDataFn = int (*)(LibFtdiContextHead* context, const unsigned char* buffer, int size);
    using SetChunksizeFn = int (*)(LibFtdiContextHead* context, unsigned int chunksize);
    using GetErrorStringFn = const char* (*)(LibFtdiContextHead* context);

    NewFn ftdi_new = nullptr;
    FreeFn ftdi_free = nullptr;
    UsbOpenDescFn ftdi_usb_open_desc = nullptr;
    UsbCloseFn ftdi_usb_close = nullptr;
    SetBitmodeFn ftdi_set_bitmode = nullptr;
    SetBaudrateFn ftdi_set_baudrate = nullptr;
    SetLatencyTimerFn ftdi_set_latency_timer = nullptr;
    FlushFn ftdi_tciflush = nullptr;  // the chip's and the library's receive side
    FlushFn ftdi_tcoflush = nullptr;  // the chip's transmit side
    ReadDataFn ftdi_read_data = nullptr;
    WriteDataFn ftdi_write_data = nullptr;
    SetChunksizeFn ftdi_read_data_set_chunksize = nullptr;
    SetChunksizeFn ftdi_write_data_set_chunksize = nullptr;
    GetErrorStringFn ftdi_get_error_string = nullptr;
};

// A transfer handed to libftdi1 without waiting for it (the library's ftdi_transfer_control): made
// by a submitting call, ended and freed by ftdi_transfer_data_done, never looked into here.
struct LibFtdiTransfer;

// The library's transfers that run while the caller does something else. A submitted read takes
// the chip's data as it comes, for as long as it wants more; ftdi_transfer_data_done waits for a
// transfer's end (polling the USB without a pause until then) and gives the bytes it moved, or a
// negative code. Not in every build of the library, so bound on their own.
struct LibFtdiAsyncApi {
    using SubmitFn = LibFtdiTransfer* (*)(LibFtdiContextHead* context, unsigned char* buffer, int size);
    using DoneFn = int (*)(LibFtdiTransfer* transfer);

    SubmitFn ftdi_read_data_submit = nullptr;
    SubmitFn ftdi_write_data_submit = nullptr;
    DoneFn ftdi_transfer_data_done = nullptr;
};

// Binds every function of a loaded libftdi1 by name. When one is missing the table is left empty,
// its name is given in 'missing', and the result is false.
bool BindLibFtdiApi(const DynamicLibrary& library, LibFtdiApi& api, std::string& missing);
// The same for the transfers that run on their own: all three, or none and the first one missing.
bool BindLibFtdiAsyncApi(const DynamicLibrary& library, LibFtdiAsyncApi& api, std::string& missing);

}  // namespace zun::ftdi
