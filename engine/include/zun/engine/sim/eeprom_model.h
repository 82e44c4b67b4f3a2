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

// A bit-level model of a 24C16 serial EEPROM (2048 bytes, 16-byte pages, device select 0xA0 with
// address bits 8-10 in bits 1-3) on an I2C bus. It follows SCL and SDA, detects START, repeated
// START and STOP, shifts bytes, acknowledges, writes pages with wrap-around inside the page, runs its
// internal write cycle (tWR) on the simulated clock and refuses to acknowledge during it, and reads
// randomly and sequentially with roll-over at 2048.
class Eeprom24C16Model final : public BusEndpoint {
public:
    static constexpr std::size_t kSize = 2048;
    static constexpr std::size_t kPageSize = 16;
    static constexpr std::uint64_t kNeverDisconnect = std::numeric_limits<std::uint64_t>::max();

    enum class Fault : std::uint8_t {
        None,
        Unpowered,  // both lines held low
        Absent,  // nothing on the bus acknowledges
        DataStuckLow,  // the data line reads low whatever drives it
    };

    explicit Eeprom24C16Model(SimulatedClock& clock);

    std::array<std::uint8_t, kSize>& Memory() { return memory_; }
    const std::array<std::uint8_t, kSize>& Memory() const { return memory_; }

    // tWR, the internal write cycle after a STOP that ends a page write (5 ms by default).
    void SetWriteCycleMicros(std::uint64_t micros) { writeCycleMicros_ = micros; }
    void SetFault(Fault fault) { fault_ = fault; }
    // A page that does not take hold: its bytes are acknowledged but not stored.
    void SetWriteProtectedPage(std::uint32_t page) { protectedPages_.insert(page); }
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
        WordAddress,  // shifting in the word address of a write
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

    SimulatedClock& clock_;
    std::array<std::uint8_t, kSize> memory_;
    std::uint64_t writeCycleMicros_ = 5000;
    Fault fault_ = Fault::None;
    std::set<std::uint32_t> protectedPages_;
    std::set<std::uint32_t> refusedAddresses_;
    std::uint64_t disconnectAfter_ = kNeverDisconnect;
    std::uint64_t operations_ = 0;
    std::uint64_t hostClockPulses_ = 0;
    std::uint64_t starts_ = 0;
    std::uint64_t stops_ = 0;
    std::uint64_t pageWrites_ = 0;
    std::uint64_t refusedSelects_ = 0;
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
    std::uint8_t block_ = 0;  // address bits 8-10 from the device select
    std::uint32_t pointer_ = 0;  // the internal address counter
    std::uint32_t pageBase_ = 0;
    std::array<std::uint8_t, kPageSize> pageLatch_{};
    std::uint16_t latchMask_ = 0;  // which bytes of the page buffer hold data to commit
    std::uint64_t writeCycleEnd_ = 0;
};

}  // namespace zun::sim
