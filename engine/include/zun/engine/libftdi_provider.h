#pragma once

#include "zun/engine/dynamic_library.h"
#include "zun/engine/ftdi_driver.h"
#include "zun/engine/usb_driver_route.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zun::ftdi {

struct LibFtdiApi;
struct LibFtdiAsyncApi;
struct LibFtdiTransfers;

// libftdi1's file name on this platform: as Linux distributions install it (Debian: libftdi1-2),
// and as MSYS2 and the library's own Windows builds ship it.
const char* DefaultLibFtdiLibraryName();

// The USB link's eleven driver operations on libftdi1, the free FTDI library, for machines without
// the vendor's driver. libftdi1 is loaded by name at run time like the vendor's library, so the
// program starts without it. The table it hands out has the vendor's signatures; its handles are
// this provider's devices, each holding a libftdi1 context, so the link never sees the difference.
//
// Operations, each with the same effect on the chip as the vendor's:
// - open by description: the programmer's description on the FTDI vendor id and each usual product
//   id in turn (Open; the table's open entry refuses, it has no library to open with);
// - bit mode, latency timer and purge: libftdi1's calls of the same effect (purge bit 1 the receive
//   side, bit 2 the transmit side, other bits nothing);
// - divisor: the baud rate of RateForDivisor, which makes libftdi1 load the chip with that divisor;
// - time-outs: the context's USB read and write time-outs; transfer sizes: the chunk sizes;
// - write, on the library's asynchronous transfers: the read of the batch's samples submitted
//   first, then the write of its states, so that the chip never waits on a full buffer of samples
//   and a batch is one exchange, as on the vendor's driver; queue status: a sleep until the
//   exchange can have ended (the library's wait for a transfer polls the USB without a pause), then
//   both transfers ended;
// - write, by synchronous reads, where the library lacks those transfers or one of them fails
//   (from then on): at most kSampleWindow states owed by the chip at a time, collecting the
//   samples that have come in between, since nothing reads the chip in the background as the
//   vendor's driver does and a chip whose buffer of samples is full takes no more states; queue
//   status: one collection of what has arrived while samples are owed;
// - read: what has been collected, collecting more while samples are owed and still coming;
// - close: the context closed and freed (the link resets the bit mode first, as on every route).
class LibFtdiProvider final : public DriverRoute {
public:
    static constexpr int kVendorId = 0x0403;
    static constexpr int kProductIds[] = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};
    // Samples the chip may owe before a write waits for them: the smallest receive buffer of the
    // chips above (256 bytes on the FT232R/FT245R), so that a write never stalls on a full chip.
    static constexpr std::uint32_t kSampleWindow = 256;

    explicit LibFtdiProvider(std::string libraryName = DefaultLibFtdiLibraryName());
    ~LibFtdiProvider() override;

    // While loaded, with how it exchanges states for samples: "libftdi1 (libftdi1.so.2),
    // asynchronous transfers", "..., synchronous reads (ftdi_read_data_submit missing)".
    std::string Name() const override;
    // Loads and binds the library, its asynchronous transfers where it has them.
    LoadResult Load(std::string& error) override;
    bool IsLoaded() const override { return library_.IsLoaded(); }
    // The cause of a failure is one the user can act on: no such device, permission denied on the
    // USB device, held by another program. The exchanges' waits run on 'clock'.
    Handle Open(const char* description, const MillisecondClock& clock, std::string& error) override;
    const FunctionTable& Table() const override { return table_; }
    void Unload() override;

    // The baud rate that makes libftdi1 set the chip's divisor to 'divisor' in bit-bang mode.
    // libftdi1 multiplies a rate by 4 while bit-bang is on and divides the chip's 3 MHz baud
    // clock by the result, to the chip's eighths; the vendor's divisor d thus is the rate
    // 3 000 000 / (4 d), rounded to the nearest whole number (96 -> 7 813 -> divisor 96.000). Up to
    // d = 240 every whole divisor comes back exactly; above, a whole-number rate cannot reach every
    // eighth and the chip gets the nearest divisor libftdi1 can set (the link uses 96).
    static int RateForDivisor(std::uint16_t divisor);

private:
    std::string libraryName_;
    DynamicLibrary library_;
    std::unique_ptr<LibFtdiApi> api_;
    std::unique_ptr<LibFtdiAsyncApi> asyncApi_;  // null without the asynchronous transfers
    std::unique_ptr<LibFtdiTransfers> transfers_;  // as the last loading and its devices left them
    FunctionTable table_;
};

}  // namespace zun::ftdi
