#pragma once

#include "zun/engine/sim/bus_endpoint.h"
#include "zun/engine/sim/simulated_clock.h"

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace zun::sim {

// One event of the bus traffic as the model saw it.
struct BusTraceEvent {
    enum class Kind : std::uint8_t {
        Start,
        RepeatedStart,
        Byte,
        Stop
    };
    // Who pulled the data line low during a byte's acknowledge clock.
    enum class Ack : std::uint8_t {
        None,
        Eeprom,
        Host,
        Nobody
    };
    Kind kind = Kind::Start;
    std::uint8_t value = 0;  // the byte as it went over the bus (Kind::Byte only)
    Ack ack = Ack::None;

    bool operator==(const BusTraceEvent& other) const
    {
        return kind == other.kind && value == other.value && ack == other.ack;
    }
};

// The members of the 24C16's family the model can stand in for, with their address pins tied low
// as a remote's board ties them: each answers only the device selects of its own blocks.
enum class EepromChip : std::uint8_t {
    C24C02,  // 256 bytes, 8-byte pages: select bits 1-3 are the pins A0-A2, so it answers 0xA0 only
    C24C04,  // 512 bytes: bit 1 is its block bit, bits 2-3 the pins A1-A2: 0xA0 and 0xA2
    C24C08,  // 1024 bytes: bits 1-2 block bits, bit 3 the pin A2: 0xA0 ... 0xA6
    C24C16,  // 2048 bytes: bits 1-3 all block bits, no address pins: 0xA0 ... 0xAE
    C24C32,  // 4096 bytes, 32-byte pages, a two-byte word address: bits 1-3 are the pins, 0xA0 only
};

// A bit-level model of a serial EEPROM of the 24C16's family (a 24C16 unless told otherwise: 2048
// bytes, 16-byte pages, device select 0xA0 with address bits 8-10 in bits 1-3) on an I2C bus. It
// follows SCL and SDA, detects START, repeated START and STOP, shifts bytes, acknowledges, writes
// pages with wrap-around inside the page, runs its internal write cycle (tWR) on the simulated clock
// and refuses to acknowledge during it, and reads randomly and sequentially with roll-over at the
// memory's end.
class SerialEepromModel final : public BusEndpoint {
public:
    // The 24C16's geometry, the chip a remote has and the model's default.
    static constexpr std::size_t kSize = 2048;
    static constexpr std::size_t kPageSize = 16;
    static constexpr std::uint64_t kNeverDisconnect = std::numeric_limits<std::uint64_t>::max();

    enum class Fault : std::uint8_t {
        None,
        Unpowered,  // both lines held low
        Absent,  // nothing on the bus acknowledges
        DataStuckLow,  // the data line reads low whatever drives it
    };

    explicit SerialEepromModel(SimulatedClock& clock, EepromChip chip = EepromChip::C24C16);

    EepromChip Chip() const { return chip_; }
    // Its bytes: as many as the chip holds.
    std::vector<std::uint8_t>& Memory() { return memory_; }
    const std::vector<std::uint8_t>& Memory() const { return memory_; }

    // tWR, the internal write cycle after a STOP that ends a page write (5 ms by default).
    void SetWriteCycleMicros(std::uint64_t micros) { writeCycleMicros_ = micros; }
    void SetFault(Fault fault) { fault_ = fault; }
    // A page that does not take hold: its bytes are acknowledged but not stored.
    void SetWriteProtectedPage(std::uint32_t page) { protectedPages_.insert(page); }
    // The write-protect pin held high: the whole memory is protected. Every byte is acknowledged,
    // nothing is stored and no write cycle starts, so the chip answers its next select at once.
    void SetWriteProtected(bool on) { writeProtected_ = on; }
    // The levels of the address pins A2-A0 (bit 2 = A2), tied low unless set: the device select's
    // bits that are pins, not block bits, must carry them.
    void SetAddressPins(std::uint8_t pins) { addressPins_ = static_cast<std::uint8_t>(pins & 0x07); }
    // A data byte written to this address is not acknowledged.
    void SetRefusedAddress(std::uint32_t address) { refusedAddresses_.insert(address); }
    // After this many operations the box is disconnected: every further operation fails.
    void SetDisconnectAfter(std::uint64_t operations) { disconnectAfter_ = operations; }
    // Back to a sound, connected chip; the memory, the bus state and the counters stay.
    void ClearFaults();

    std::uint64_t Operations() const { return operations_; }
    bool Disconnected() const { return operations_ >= disconnectAfter_; }
    bool InWriteCycle() const;

    // Counters of the host's activity.
    std::uint64_t HostClockPulses() const { return hostClockPulses_; }  // host SCL 0 -> 1
    std::uint64_t Starts() const { return starts_; }  // START and repeated START
    std::uint64_t Stops() const { return stops_; }
    std::uint64_t PageWrites() const { return pageWrites_; }  // write cycles started
    std::uint64_t RefusedSelects() const { return refusedSelects_; }  // selects NACKed while busy
    // Data bytes the chip latched for writing, whether a write cycle followed or not.
    std::uint64_t LatchedDataBytes() const { return latchedDataBytes_; }

    // Put on a bus whose host drives these levels: the chip starts idle, waiting for a start
    // condition, as after power-up; its memory and counters stay.
    void Attach(int hostScl, int hostSda);

    void SetTracing(bool on) { tracing_ = on; }
    const std::vector<BusTraceEvent>& Trace() const { return trace_; }
    void ClearTrace() { trace_.clear(); }

    BusLevels Drive(int hostScl, int hostSda) override;
    BusLevels Sense() override;
    bool ConsumeOperation() override;
    void AdvanceMicros(std::uint64_t micros) override { clock_.Advance(micros); }

    SimulatedClock& Clock() { return clock_; }

private:
    // Where the device is in a transaction.
    enum class Phase : std::uint8_t {
        Idle,  // waiting for a start condition
        Select,  // shifting in the device select
        WordAddressHigh,  // shifting in the high byte of a two-byte word address
        WordAddress,  // shifting in the (low byte of the) word address of a write
        WriteData,  // latching data bytes into the page buffer
        ReadData,  // sending bytes from the address counter
        Ignore,  // not addressed, refused, or done: only a start or stop brings it back
    };

    BusLevels Levels() const;
    int BusSda() const;
    void ChangeData(int hostSda);
    void ChangeClock(int hostScl);
    void OnStart();
    void OnStop();
    void OnClockRise();
    void OnClockFall();
    bool AcceptByte(std::uint8_t value);
    void SendNextByte();
    void CommitPage();
    void Record(BusTraceEvent::Kind kind, std::uint8_t value = 0,
                BusTraceEvent::Ack ack = BusTraceEvent::Ack::None);

    bool AnswersSelect(std::uint8_t value) const;

    // The largest page of the family (the 24C32's).
    static constexpr std::size_t kLargestPage = 32;

    SimulatedClock& clock_;
    EepromChip chip_;
    std::uint32_t size_;
    std::uint32_t pageSize_;
    int blockBits_;  // device-select bits 1.. that carry address bits; the rest are pins
    bool twoByteAddress_;
    std::vector<std::uint8_t> memory_;
    std::uint64_t writeCycleMicros_ = 5000;
    Fault fault_ = Fault::None;
    std::set<std::uint32_t> protectedPages_;
    std::set<std::uint32_t> refusedAddresses_;
    bool writeProtected_ = false;
    std::uint8_t addressPins_ = 0;
    std::uint64_t disconnectAfter_ = kNeverDisconnect;
    std::uint64_t operations_ = 0;
    std::uint64_t hostClockPulses_ = 0;
    std::uint64_t starts_ = 0;
    std::uint64_t stops_ = 0;
    std::uint64_t pageWrites_ = 0;
    std::uint64_t refusedSelects_ = 0;
    std::uint64_t latchedDataBytes_ = 0;
    bool tracing_ = false;
    std::vector<BusTraceEvent> trace_;

    // The host's outputs and the device's own output on SDA (1 = released).
    int hostScl_ = 1;
    int hostSda_ = 1;
    int deviceSda_ = 1;
    Phase phase_ = Phase::Idle;
    bool transactionOpen_ = false;  // a start seen and no stop since: the next start is a repeat
    bool readStarts_ = false;  // a read select was acknowledged; sending begins after its ack
    bool hostAcknowledged_ = false;
    int bitCount_ = 0;  // bits of the current byte clocked so far; 8 = acknowledge slot, 9 = after it
    std::uint8_t shift_ = 0;
    std::uint8_t outgoing_ = 0xFF;
    std::uint8_t block_ = 0;  // the address bits above the word address, from the device select
    std::uint8_t addressHigh_ = 0;  // the high word-address byte of a two-byte address
    std::uint32_t pointer_ = 0;  // the internal address counter
    std::uint32_t pageBase_ = 0;
    std::array<std::uint8_t, kLargestPage> pageLatch_{};
    std::uint32_t latchMask_ = 0;  // which bytes of the page buffer hold data to commit
    std::uint64_t writeCycleEnd_ = 0;
};

// The name the programming cycle's tests know the model by: its default chip is the 24C16.
using Eeprom24C16Model = SerialEepromModel;

}  // namespace zun::sim
