#pragma once

// The bus traffic of a programming cycle on a 24C16 (mode 1, 16-byte pages), as the model's trace
// records it. Link-independent: the COM and the USB link must put the same traffic on the bus.

#include "zun/engine/sim/eeprom_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zun::test {

using Trace = std::vector<sim::BusTraceEvent>;

inline sim::BusTraceEvent StartEvent()
{
    return {sim::BusTraceEvent::Kind::Start, 0, sim::BusTraceEvent::Ack::None};
}
inline sim::BusTraceEvent RepeatedStartEvent()
{
    return {sim::BusTraceEvent::Kind::RepeatedStart, 0, sim::BusTraceEvent::Ack::None};
}
inline sim::BusTraceEvent StopEvent()
{
    return {sim::BusTraceEvent::Kind::Stop, 0, sim::BusTraceEvent::Ack::None};
}
inline sim::BusTraceEvent ByteEvent(std::uint8_t value, sim::BusTraceEvent::Ack ack)
{
    return {sim::BusTraceEvent::Kind::Byte, value, ack};
}

inline std::uint8_t WriteControl(std::uint32_t address)
{
    return static_cast<std::uint8_t>(0xA0 | ((address >> 7) & 0x0E));
}

// The bus recovery's start condition followed at once by a stop condition.
inline Trace RecoveryTable()
{
    return {StartEvent(), StopEvent()};
}

// START, control byte, word address, the page's bytes, STOP; the EEPROM acknowledges each byte.
inline Trace PageWriteTable(std::uint32_t address, const std::uint8_t* page, std::size_t pageSize = 16)
{
    using Ack = sim::BusTraceEvent::Ack;
    Trace table{StartEvent(), ByteEvent(WriteControl(address), Ack::Eeprom),
                ByteEvent(static_cast<std::uint8_t>(address & 0xFF), Ack::Eeprom)};
    for (std::size_t i = 0; i < pageSize; ++i)
        table.push_back(ByteEvent(page[i], Ack::Eeprom));
    table.push_back(StopEvent());
    return table;
}

// One attempt of the acknowledge polling: acknowledged once the write cycle has ended.
inline Trace PollAttemptTable(std::uint32_t address, bool answered)
{
    using Ack = sim::BusTraceEvent::Ack;
    return {StartEvent(), ByteEvent(WriteControl(address), answered ? Ack::Eeprom : Ack::Nobody),
            StopEvent()};
}

// The verify read: set-up at address 0, then 'count' bytes of 'memory' acknowledged by the engine,
// the last one not, then STOP.
inline Trace VerifyReadTable(const std::uint8_t* memory, std::size_t count)
{
    using Ack = sim::BusTraceEvent::Ack;
    Trace table{StartEvent(), ByteEvent(0xA0, Ack::Eeprom), ByteEvent(0x00, Ack::Eeprom),
                RepeatedStartEvent(), ByteEvent(0xA1, Ack::Eeprom)};
    for (std::size_t i = 0; i < count; ++i) {
        table.push_back(ByteEvent(memory[i], i + 1 == count ? Ack::Nobody : Ack::Host));
    }
    table.push_back(StopEvent());
    return table;
}

}  // namespace zun::test
