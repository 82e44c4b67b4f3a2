#pragma once

#include <cstdint>
#include <string>

// The eleven entry points of the USB interface chip's vendor driver library (D2XX) that the USB
// link binds by name at run time. Declared here from the library's documented calling rules:
// every function returns a status, 0 meaning success; DWORD and ULONG arguments are 32 bits wide
// on every platform the library exists for.
#if defined(_WIN32)
#define ZUN_FTAPI __stdcall
#else
#define ZUN_FTAPI
#endif

namespace zun::ftdi {

using Handle = void*;
using Status = std::uint32_t;

constexpr Status kOk = 0;
constexpr std::uint32_t kOpenByDescription = 2;
constexpr std::uint8_t kBitModeReset = 0x00;
constexpr std::uint8_t kBitModeSyncBitBang = 0x04;

// The FT232R clocks synchronous bit-bang states at 16 times the baud rate its divisor sets:
// 16 x 3 MHz / divisor, 500 000 states per second at divisor 96.
constexpr double kBitBangStateClockHz = 48'000'000.0;

using OpenExFn = Status(ZUN_FTAPI*)(void* arg, std::uint32_t flags, Handle* handle);
using CloseFn = Status(ZUN_FTAPI*)(Handle handle);
using ReadFn = Status(ZUN_FTAPI*)(Handle handle, void* buffer, std::uint32_t bytesToRead,
                                  std::uint32_t* bytesRead);
using WriteFn = Status(ZUN_FTAPI*)(Handle handle, void* buffer, std::uint32_t bytesToWrite,
                                   std::uint32_t* bytesWritten);
using SetDivisorFn = Status(ZUN_FTAPI*)(Handle handle, std::uint16_t divisor);
using PurgeFn = Status(ZUN_FTAPI*)(Handle handle, std::uint32_t mask);
using SetTimeoutsFn = Status(ZUN_FTAPI*)(Handle handle, std::uint32_t readTimeoutMs,
                                         std::uint32_t writeTimeoutMs);
using GetQueueStatusFn = Status(ZUN_FTAPI*)(Handle handle, std::uint32_t* bytesInRxQueue);
using SetLatencyTimerFn = Status(ZUN_FTAPI*)(Handle handle, std::uint8_t milliseconds);
using SetBitModeFn = Status(ZUN_FTAPI*)(Handle handle, std::uint8_t mask, std::uint8_t mode);
using SetUsbParametersFn = Status(ZUN_FTAPI*)(Handle handle, std::uint32_t inTransferSize,
                                              std::uint32_t outTransferSize);

// One table of typed entry points, bound in one place and cleared in one place.
struct FunctionTable {
    OpenExFn FT_OpenEx = nullptr;
    CloseFn FT_Close = nullptr;
    ReadFn FT_Read = nullptr;
    WriteFn FT_Write = nullptr;
    SetDivisorFn FT_SetDivisor = nullptr;
    PurgeFn FT_Purge = nullptr;
    SetTimeoutsFn FT_SetTimeouts = nullptr;
    GetQueueStatusFn FT_GetQueueStatus = nullptr;
    SetLatencyTimerFn FT_SetLatencyTimer = nullptr;
    SetBitModeFn FT_SetBitMode = nullptr;
    SetUsbParametersFn FT_SetUSBParameters = nullptr;
};

// A status as the driver's documentation names it ("FT_IO_ERROR"), "status N" for others.
std::string StatusText(Status status);

// The library's file name on this platform ("FTD2XX.DLL" on Windows, libftd2xx.so elsewhere).
const char* DefaultLibraryName();

}  // namespace zun::ftdi
