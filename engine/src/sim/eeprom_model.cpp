#include "zun/engine/sim/eeprom_model.h"

#include "zun/engine/device_table.h"

#include <algorithm>

namespace zun::sim {

namespace {

constexpr std::uint8_t kSelectMask = 0xF0;
constexpr std::uint8_t kSelectCode = 0xA0;  // 1010xxxR: the serial EEPROM family code
constexpr std::uint8_t kReadBit = 0x01;
constexpr int kAckSlot = 8;
constexpr int kAfterAck = 9;

// The chip's row of the engine's device table: its size, page size and addressing mode.
const DeviceRow& RowOf(EepromChip chip)
{
    switch (chip) {
    case EepromChip::C24C02:
        return kDeviceTable[2];
    case EepromChip::C24C04:
        return kDeviceTable[3];
    case EepromChip::C24C08:
        return kDeviceTable[4];
    case EepromChip::C24C32:
        return kDeviceTable[6];
    case EepromChip::C24C16:
        break;
    }
    return kDeviceTable[5];
}

// A chip with a one-byte word address takes the address bits above it (one per 256-byte block)
// from device-select bits 1-3; a two-byte address leaves all three to the pins.
int BlockBitsOf(const DeviceRow& row)
{
    int bits = 0;
    if (row.mode == 1) {
        while ((256u << bits) < row.size)
            ++bits;
    }
    return bits;
}

}  // namespace

SerialEepromModel::SerialEepromModel(SimulatedClock& clock, EepromChip chip)
    : clock_(clock), chip_(chip), size_(RowOf(chip).size), pageSize_(RowOf(chip).pageSize),
      blockBits_(BlockBitsOf(RowOf(chip))), twoByteAddress_(RowOf(chip).mode == 2),
      // An erased EEPROM reads 0xFF everywhere.
      memory_(RowOf(chip).size, 0xFF)
{}

void SerialEepromModel::Attach(int hostScl, int hostSda)
{
    hostScl_ = hostScl != 0 ? 1 : 0;
    hostSda_ = hostSda != 0 ? 1 : 0;
    deviceSda_ = 1;
    phase_ = Phase::Idle;
    transactionOpen_ = false;
    readStarts_ = false;
    latchMask_ = 0;
    bitCount_ = 0;
    shift_ = 0;
}

void SerialEepromModel::ClearFaults()
{
    fault_ = Fault::None;
    writeProtected_ = false;
    protectedPages_.clear();
    refusedAddresses_.clear();
    disconnectAfter_ = kNeverDisconnect;
}

bool SerialEepromModel::InWriteCycle() const
{
    return clock_.Micros() < writeCycleEnd_;
}

bool SerialEepromModel::ConsumeOperation()
{
    if (operations_ >= disconnectAfter_)
        return false;
    ++operations_;
    return true;
}

BusLevels SerialEepromModel::Sense()
{
    return Levels();
}

BusLevels SerialEepromModel::Drive(int hostScl, int hostSda)
{
    const int scl = hostScl != 0 ? 1 : 0;
    const int sda = hostSda != 0 ? 1 : 0;
    if (hostScl_ == 0 && scl == 1)
        ++hostClockPulses_;
    if (fault_ == Fault::Unpowered) {
        // An unpowered chip clamps both lines through its protection diodes: nothing is detected.
        hostScl_ = scl;
        hostSda_ = sda;
        return Levels();
    }
    // Two changes at once are taken in the order that keeps data stable while the clock is high:
    // a falling clock before the data, a rising clock after it.
    if (scl == 0) {
        ChangeClock(scl);
        ChangeData(sda);
    } else {
        ChangeData(sda);
        ChangeClock(scl);
    }
    return Levels();
}

BusLevels SerialEepromModel::Levels() const
{
    if (fault_ == Fault::Unpowered)
        return {0, 0};
    // The device never stretches the clock, so SCL is the host's alone.
    return {hostScl_, BusSda()};
}

int SerialEepromModel::BusSda() const
{
    if (fault_ == Fault::DataStuckLow)
        return 0;
    return hostSda_ & deviceSda_;
}

void SerialEepromModel::ChangeData(int hostSda)
{
    if (hostSda == hostSda_)
        return;
    const int before = BusSda();
    hostSda_ = hostSda;
    const int after = BusSda();
    // SDA may change only while SCL is low; a change while it is high is a start or a stop.
    if (hostScl_ == 1 && before != after) {
        if (after == 0) {
            OnStart();
        } else {
            OnStop();
        }
    }
}

void SerialEepromModel::ChangeClock(int hostScl)
{
    if (hostScl == hostScl_)
        return;
    hostScl_ = hostScl;
    if (hostScl == 1) {
        OnClockRise();
    } else {
        OnClockFall();
    }
}

void SerialEepromModel::OnStart()
{
    ++starts_;
    Record(transactionOpen_ ? BusTraceEvent::Kind::RepeatedStart : BusTraceEvent::Kind::Start);
    // A start abandons whatever was going on, including data latched without a stop.
    transactionOpen_ = true;
    phase_ = Phase::Select;
    readStarts_ = false;
    latchMask_ = 0;
    bitCount_ = 0;
    shift_ = 0;
    deviceSda_ = 1;
}

void SerialEepromModel::OnStop()
{
    ++stops_;
    Record(BusTraceEvent::Kind::Stop);
    // The stop that ends a page write starts the internal write cycle.
    if (phase_ == Phase::WriteData && latchMask_ != 0)
        CommitPage();
    transactionOpen_ = false;
    phase_ = Phase::Idle;
    readStarts_ = false;
    latchMask_ = 0;
    bitCount_ = 0;
    deviceSda_ = 1;
}

// The receiver takes each bit while the clock is high.
void SerialEepromModel::OnClockRise()
{
    if (phase_ == Phase::Idle)
        return;
    const int sda = BusSda();
    if (bitCount_ < kAckSlot) {
        shift_ = static_cast<std::uint8_t>((shift_ << 1) | sda);
        ++bitCount_;
    } else if (bitCount_ == kAckSlot) {
        BusTraceEvent::Ack ack = BusTraceEvent::Ack::Nobody;
        if (sda == 0)
            ack = deviceSda_ == 0 ? BusTraceEvent::Ack::Eeprom : BusTraceEvent::Ack::Host;
        Record(BusTraceEvent::Kind::Byte, shift_, ack);
        hostAcknowledged_ = sda == 0;
        bitCount_ = kAfterAck;
    }
}

// The device changes its own output only while the clock is low.
void SerialEepromModel::OnClockFall()
{
    if (phase_ == Phase::Idle)
        return;
    if (bitCount_ == kAckSlot) {
        if (phase_ == Phase::ReadData) {
            deviceSda_ = 1;  // the host acknowledges what it read
        } else {
            deviceSda_ = AcceptByte(shift_) ? 0 : 1;
        }
    } else if (bitCount_ == kAfterAck) {
        deviceSda_ = 1;
        bitCount_ = 0;
        shift_ = 0;
        if (readStarts_) {
            readStarts_ = false;
            phase_ = Phase::ReadData;
            SendNextByte();
        } else if (phase_ == Phase::ReadData) {
            // Without the host's acknowledge the device stops sending and waits for a stop.
            if (hostAcknowledged_) {
                SendNextByte();
            } else {
                phase_ = Phase::Ignore;
            }
        }
    } else if (phase_ == Phase::ReadData && bitCount_ > 0) {
        deviceSda_ = (outgoing_ >> (7 - bitCount_)) & 1;
    }
}

// Decides the acknowledge of a byte the host has sent.
bool SerialEepromModel::AcceptByte(std::uint8_t value)
{
    switch (phase_) {
    case Phase::Select:
        if (!AnswersSelect(value)) {
            phase_ = Phase::Ignore;
            return false;
        }
        if (InWriteCycle()) {
            // During tWR the chip does not answer its select: the host polls for the end.
            ++refusedSelects_;
            phase_ = Phase::Ignore;
            return false;
        }
        if ((value & kReadBit) != 0) {
            readStarts_ = true;  // reads continue from the address counter
        } else {
            block_ = static_cast<std::uint8_t>((value >> 1) & ((1u << blockBits_) - 1));
            phase_ = twoByteAddress_ ? Phase::WordAddressHigh : Phase::WordAddress;
        }
        return true;
    case Phase::WordAddressHigh:
        addressHigh_ = value;
        phase_ = Phase::WordAddress;
        return true;
    case Phase::WordAddress: {
        // Address bits above the chip's size are not looked at.
        const std::uint32_t high = twoByteAddress_ ? addressHigh_ : block_;
        pointer_ = ((high << 8) | value) & (size_ - 1);
        pageBase_ = pointer_ & ~(pageSize_ - 1);
        latchMask_ = 0;
        phase_ = Phase::WriteData;
        return true;
    }
    case Phase::WriteData: {
        if (!refusedAddresses_.empty() && refusedAddresses_.count(pointer_) != 0) {
            latchMask_ = 0;
            phase_ = Phase::Ignore;
            return false;
        }
        const std::uint32_t offset = pointer_ & (pageSize_ - 1);
        pageLatch_[offset] = value;
        latchMask_ |= 1u << offset;
        ++latchedDataBytes_;
        // Past the page's end the counter wraps to the page's start: the chip never writes
        // across a page boundary in one cycle.
        pointer_ = pageBase_ | ((offset + 1) & (pageSize_ - 1));
        return true;
    }
    default:
        return false;
    }
}

// The family code 1010, then the select bits that are pins must match the pins' levels; the
// others are block bits, which every block of the chip answers.
bool SerialEepromModel::AnswersSelect(std::uint8_t value) const
{
    if ((value & kSelectMask) != kSelectCode || fault_ == Fault::Absent)
        return false;
    const unsigned pinBits = (static_cast<unsigned>(value) >> 1) & 0x07u;
    return (pinBits >> blockBits_) == (static_cast<unsigned>(addressPins_) >> blockBits_);
}

void SerialEepromModel::SendNextByte()
{
    outgoing_ = memory_[pointer_];
    pointer_ = (pointer_ + 1) % size_;  // a sequential read rolls over from the last byte to 0
    deviceSda_ = (outgoing_ >> 7) & 1;
}

void SerialEepromModel::CommitPage()
{
    if (writeProtected_) {
        // With the write-protect pin high the chip takes the page and forgets it: no write cycle.
        latchMask_ = 0;
        return;
    }
    const bool stored = protectedPages_.empty() || protectedPages_.count(pageBase_ / pageSize_) == 0;
    if (stored) {
        for (std::uint32_t i = 0; i < pageSize_; ++i) {
            if ((latchMask_ & (1u << i)) != 0)
                memory_[pageBase_ + i] = pageLatch_[i];
        }
    }
    latchMask_ = 0;
    writeCycleEnd_ = clock_.Micros() + writeCycleMicros_;
    ++pageWrites_;
}

void SerialEepromModel::Record(BusTraceEvent::Kind kind, std::uint8_t value, BusTraceEvent::Ack ack)
{
    if (tracing_)
        trace_.push_back(BusTraceEvent{kind, value, ack});
}

}  // namespace zun::sim
