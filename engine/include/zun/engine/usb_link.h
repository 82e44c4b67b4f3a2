#pragma once

#include "zun/engine/ftdi_driver.h"
#include "zun/engine/pin_state_batch.h"
#include "zun/engine/programmer_link.h"
#include "zun/engine/usb_driver_route.h"

#include <cstdint>
#include <string>

namespace zun {

// The USB programmer box: an FTDI chip in synchronous bit-bang mode, reached through the first of
// its driver routes whose library loads (by default the vendor's library, then libftdi1); the
// choice is made at each opening. Each transaction phase is one batch of pin
// states, written in one exchange and judged from its samples afterwards.
class UsbLink final : public ProgrammerLink {
public:
    static constexpr std::uint8_t kOutputMask = 0xB7;
    // The chip's state clock: 500 000 states per second at the link's divisor 96.
    static constexpr double kStateClockHz = ftdi::kBitBangStateClockHz;
    static constexpr const char* kDeviceDescription = "USB ZUN-Programmer [v.1.0]";

    UsbLink(ftdi::DriverRoutes routes, TTiming& pollTimer, TTiming& readBackTimer);
    ~UsbLink() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return handle_ != nullptr; }

    void SetClockLine(int level) override;
    void SetDataLine(int level) override;
    int ReadDataLine() override;
    int ReadClockLine() override;

    bool BusStart() override;
    void BusStop() override;
    void TransferByte(std::uint8_t& byte, std::uint8_t& ack) override;

    bool SelectForWrite(std::uint32_t address, std::uint8_t mode) override;
    bool SelectForRead(std::uint32_t address, std::uint8_t mode) override;
    bool WriteBlock(const std::uint8_t* bytes, std::size_t count, bool final) override;
    bool ReadBlock(std::uint8_t* buffer, std::size_t count, bool final) override;
    void PollWriteCycle(std::uint32_t address, std::uint8_t mode) override;
    std::uint8_t AddressDevices(const std::uint8_t* controls, std::size_t count) override;

    bool DriverBound() const;
    // The driver the last opening chose ("D2XX (libftd2xx.so)", "libftdi1 (libftdi1.so.2),
    // asynchronous transfers"), as the link left it when it closed; empty when neither library
    // loaded.
    const std::string& DriverName() const { return driverName_; }
    // The pin states and the samples of the last exchange.
    const PinStateBatch& Batch() const { return batch_; }

    // (f x 48 / 24, rounded half to even) x 24, never 0: the bit-bang clock divisor for a rate
    // factor f. Values that do not fit the driver's 16-bit divisor are limited to it.
    static std::uint16_t ClockDivisor(double f);

private:
    bool BindDriver();
    void ReleaseDriver();
    // Exchanges the queued batch; false when not every sample came or the link has failed.
    bool Flush();
    // START, the control byte, STOP, queued; and the control byte's acknowledge as the samples of
    // the attempt that began 'distance' samples before the end show it (0 = acknowledged; 1 when the
    // start found the bus busy).
    void QueueSelectAndStop(std::uint8_t control);
    std::uint8_t SelectAndStopAck(std::uint32_t distance);

    ftdi::DriverRoutes routes_;
    ftdi::DriverRoute* route_ = nullptr;  // the route the open link runs on
    TTiming& readBackTimer_;
    ftdi::Handle handle_ = nullptr;
    std::string driverName_;
    PinStateBatch batch_;
    ftdi::FunctionTable driver_;
};

}  // namespace zun
