#include "zun/engine/programmer_link.h"

#include "zun/engine/device_table.h"
#include "zun/engine/timing.h"

#include <algorithm>

namespace zun {

namespace {

constexpr std::uint8_t kReleased = 1;  // acknowledge clock with the data line left to the EEPROM
constexpr std::uint8_t kAcknowledge = 0;

// Sends one byte with the data line released for its acknowledge; true when it was acknowledged.
bool sendAcknowledged(ProgrammerLink& link, std::uint8_t value)
{
    std::uint8_t ack = kReleased;
    link.TransferByte(value, ack);
    return ack == kAcknowledge && !link.Failed();
}

}  // namespace

void ProgrammerLink::NotePoll(std::uint32_t attempts, bool acknowledged)
{
    poll_ = PollOutcome{attempts, acknowledged, pollTimer_.ElapsedMilliseconds()};
}

// The transaction forms below go byte by byte and stop at the first unacknowledged byte, so a
// refused address costs no more line calls than it must.

bool ProgrammerLink::SelectForWrite(std::uint32_t address, std::uint8_t mode)
{
    using Which = FailureDetail::Refusal;
    ClearRefusal();
    if (!isKnownMode(mode) || Failed())
        return false;
    if (!BusStart()) {
        NoteRefusal(Which::BusBusy, 0);
        return false;
    }
    const std::uint8_t control = controlByteForWrite(address, mode);
    if (!sendAcknowledged(*this, control)) {
        NoteRefusal(Which::ControlByte, control);
        return false;
    }
    const auto high = static_cast<std::uint8_t>((address >> 8) & 0xFFu);
    if (mode == 2 && !sendAcknowledged(*this, high)) {
        NoteRefusal(Which::WordAddress, high);
        return false;
    }
    const auto low = static_cast<std::uint8_t>(address & 0xFFu);
    if (mode != 0 && !sendAcknowledged(*this, low)) {
        NoteRefusal(Which::WordAddress, low);
        return false;
    }
    return true;
}

bool ProgrammerLink::SelectForRead(std::uint32_t address, std::uint8_t mode)
{
    ClearRefusal();
    if (!isKnownMode(mode) || Failed())
        return false;
    if (!BusStart()) {
        NoteRefusal(FailureDetail::Refusal::BusBusy, 0);
        return false;
    }
    const std::uint8_t control = controlByteForRead(address, mode);
    if (sendAcknowledged(*this, control))
        return true;
    NoteRefusal(FailureDetail::Refusal::ControlByte, control);
    return false;
}

bool ProgrammerLink::WriteBlock(const std::uint8_t* bytes, std::size_t count, bool final)
{
    ClearRefusal();
    for (std::size_t i = 0; i < count; ++i) {
        if (!sendAcknowledged(*this, bytes[i])) {
            NoteRefusal(FailureDetail::Refusal::DataByte, bytes[i], static_cast<std::uint32_t>(i));
            // The EEPROM refused the byte: end the transaction so that it neither latches the
            // rest nor waits for more.
            BusStop();
            return false;
        }
    }
    if (final)
        BusStop();
    return !Failed();
}

bool ProgrammerLink::ReadBlock(std::uint8_t* buffer, std::size_t count, bool final)
{
    std::size_t delivered = 0;
    for (; delivered < count && IsOpen() && !Failed(); ++delivered) {
        // 0xFF keeps the data line released so the EEPROM can drive it; the last byte of a final
        // block is not acknowledged, which tells the EEPROM to stop sending.
        std::uint8_t value = 0xFF;
        std::uint8_t ack = (final && delivered + 1 == count) ? kReleased : kAcknowledge;
        TransferByte(value, ack);
        buffer[delivered] = value;
    }
    // A byte read while the lines failed is no byte of the memory: it read as a released line.
    const bool ok = delivered == count && IsOpen() && !Failed();
    if (!ok) {
        const std::size_t kept = delivered == 0 ? 0 : delivered - 1;
        std::fill(buffer + kept, buffer + count, std::uint8_t{0xFF});
    }
    if (final)
        BusStop();
    return ok;
}

void ProgrammerLink::PollWriteCycle(std::uint32_t address, std::uint8_t mode)
{
    const std::uint8_t control = controlByteForPolling(address, mode);
    pollTimer_.Start(kPollWindowMs);
    std::uint8_t ack = kReleased;
    std::uint32_t attempts = 0;
    do {
        // A refused start still sends the attempt: the EEPROM judges the select, not the start.
        BusStart();
        ack = kReleased;
        std::uint8_t value = control;
        TransferByte(value, ack);
        BusStop();
        ++attempts;
    } while (ack != kAcknowledge && !Failed() && !pollTimer_.Expired());
    NotePoll(attempts, ack == kAcknowledge && !Failed());
}

std::uint8_t ProgrammerLink::AddressDevices(const std::uint8_t* controls, std::size_t count)
{
    std::uint8_t answered = 0;
    for (std::size_t k = 0; k < count && k < 8 && !Failed(); ++k) {
        // A start refused on a busy bus has already sent its stop: no byte follows it.
        if (!BusStart())
            continue;
        std::uint8_t ack = kReleased;
        std::uint8_t value = controls[k];
        TransferByte(value, ack);
        BusStop();
        if (ack == kAcknowledge)
            answered = static_cast<std::uint8_t>(answered | (1u << k));
    }
    return Failed() ? 0 : answered;
}

void ProgrammerLink::ReadFinalByte()
{
    std::uint8_t value = 0xFF;
    std::uint8_t ack = kReleased;
    TransferByte(value, ack);
    BusStop();
}

}  // namespace zun
