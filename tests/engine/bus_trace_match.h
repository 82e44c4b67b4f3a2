#pragma once

// Matching a recorded bus trace against the tables of a programming cycle, for the tests of both
// links: they must put the same traffic on the bus.

#include "bus_tables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zun::test {

// Compares the next events of a trace with a table and moves past them.
inline ::testing::AssertionResult Consume(const Trace& trace, std::size_t& at, const Trace& table)
{
    if (trace.size() - at < table.size()) {
        return ::testing::AssertionFailure() << "trace ends at event " << trace.size();
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!(trace[at + i] == table[i])) {
            return ::testing::AssertionFailure() << "event " << at + i << " differs from the table";
        }
    }
    at += table.size();
    return ::testing::AssertionSuccess();
}

// A whole cycle on a 24C16 that ends in 0: the bus recovery; for every page its write, the polling
// attempts the chip refused while busy and the one it answered; then the verify read of 'memory'
// and nothing after its stop. The refused attempts of each page go to 'refusedPerPage'.
inline ::testing::AssertionResult MatchesCycleTables(const Trace& trace,
                                                     const std::vector<std::uint8_t>& memory,
                                                     std::vector<std::size_t>& refusedPerPage)
{
    refusedPerPage.clear();
    std::size_t at = 0;
    if (auto r = Consume(trace, at, RecoveryTable()); !r)
        return r << " (bus recovery)";
    for (std::uint32_t address = 0; address < 2048; address += 16) {
        if (auto r = Consume(trace, at, PageWriteTable(address, memory.data() + address)); !r) {
            return r << " (page write at " << address << ")";
        }
        std::size_t refused = 0;
        while (Consume(trace, at, PollAttemptTable(address, false)))
            ++refused;
        if (auto r = Consume(trace, at, PollAttemptTable(address, true)); !r) {
            return r << " (answered polling attempt at " << address << ")";
        }
        refusedPerPage.push_back(refused);
    }
    if (auto r = Consume(trace, at, VerifyReadTable(memory.data(), 2048)); !r) {
        return r << " (verify read)";
    }
    if (at != trace.size()) {
        return ::testing::AssertionFailure() << trace.size() - at << " events after the verify read";
    }
    return ::testing::AssertionSuccess();
}

// A whole-memory read: the bus recovery, then exactly the verify read of 'memory'.
inline Trace MemoryReadTable(const std::vector<std::uint8_t>& memory)
{
    Trace table = RecoveryTable();
    const Trace read = VerifyReadTable(memory.data(), memory.size());
    table.insert(table.end(), read.begin(), read.end());
    return table;
}

}  // namespace zun::test
