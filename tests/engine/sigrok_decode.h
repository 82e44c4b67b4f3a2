#pragma once

// A cycle's bus trace decoded by sigrok-cli's I2C decoder, as PulseView decodes it, and walked
// against the image: the page writes carry the image, every page is followed by acknowledge
// polling, and the read-back is one sequential read of the whole memory. For the tests of every
// link; POSIX only (sigrok-cli runs through a pipe).

#include "zun/engine/bus_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zun::test {

inline bool SigrokPresent()
{
    return std::system("sigrok-cli --version > /dev/null 2>&1") == 0;
}

// The decoder's address and data lines, in order.
inline std::vector<std::string> Decode(const std::string& vcdPath, const char* scl, const char* sda)
{
    const std::string command = "sigrok-cli -I vcd -i '" + vcdPath + "' -P i2c:scl=" + scl + ":sda=" + sda
        + " -A i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const std::string prefix = "i2c-1: ";
        // The decoder's direction notes ("Write", "Read") repeat the address lines.
        if (line.rfind(prefix, 0) == 0 && line != prefix + "Write" && line != prefix + "Read")
            lines.push_back(line.substr(prefix.size()));
    }
    ::pclose(pipe);
    return lines;
}

// The trace written to a temporary file named after 'name', decoded on the pair 'scl'/'sda'.
inline std::vector<std::string> DecodeTrace(const BusTrace& trace, const std::string& name, const char* scl,
                                            const char* sda)
{
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("zun-trace-" + name + "-" + std::to_string(::getpid()) + ".vcd"))
                                 .string();
    {
        std::ofstream out(path, std::ios::binary);
        out << trace.Vcd();
    }
    std::vector<std::string> lines = Decode(path, scl, sda);
    std::filesystem::remove(path);
    return lines;
}

inline std::string Hex(std::uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

// Walks the decoded lines; the acknowledges are judged only when 'acks' is set.
class DecodedTraffic {
public:
    DecodedTraffic(std::vector<std::string> lines, bool acks) : lines_(std::move(lines)), acks_(acks) {}

    bool Next(const std::string& expected)
    {
        if (at_ < lines_.size() && lines_[at_] == expected) {
            ++at_;
            return true;
        }
        ADD_FAILURE() << "line " << at_ << ": expected \"" << expected << "\", decoded \""
                      << (at_ < lines_.size() ? lines_[at_] : "(end)") << "\"";
        return false;
    }
    // An acknowledge: judged, or skipped whichever it is.
    bool Ack(bool expected)
    {
        if (acks_)
            return Next(expected ? "ACK" : "NACK");
        if (at_ < lines_.size() && (lines_[at_] == "ACK" || lines_[at_] == "NACK")) {
            ++at_;
            return true;
        }
        return Next("ACK or NACK");
    }
    bool Byte(const std::string& kind, std::uint32_t value, bool ack)
    {
        return Next(kind + Hex(value)) && Ack(ack);
    }
    std::string Peek(std::size_t ahead) const
    {
        return at_ + ahead < lines_.size() ? lines_[at_ + ahead] : "";
    }
    // A polling attempt: START, the select, its acknowledge, STOP.
    bool AtPoll(const std::string& select) const
    {
        return Peek(0) == "Start" && Peek(1) == select && (Peek(2) == "ACK" || Peek(2) == "NACK")
            && Peek(3) == "Stop";
    }
    bool AtEnd() const { return at_ == lines_.size(); }

private:
    std::vector<std::string> lines_;
    bool acks_;
    std::size_t at_ = 0;
};

// What a decoded pair shows of the bus: the remote's side too (its acknowledges and its bytes), or
// the programmer's side alone; and whether the cycle's final STOP is in it.
struct DecodedSide {
    bool remoteSeen = false;
    bool finalStop = false;
};

// The whole cycle of a 24C16 that ends in 0: for every page its write and its polling, then the
// read-back of the whole memory from address 0.
inline void ExpectDecodedCycle(DecodedTraffic& traffic, const std::vector<std::uint8_t>& image,
                               DecodedSide side)
{
    for (std::uint32_t address = 0; address < 2048; address += 16) {
        const std::uint32_t select = 0x50 | ((address >> 8) & 0x07);
        ASSERT_TRUE(traffic.Next("Start") && traffic.Byte("Address write: ", select, true)
                    && traffic.Byte("Data write: ", address & 0xFF, true))
            << "page at " << address;
        for (std::uint32_t i = 0; i < 16; ++i)
            ASSERT_TRUE(traffic.Byte("Data write: ", image[address + i], true)) << address + i;
        ASSERT_TRUE(traffic.Next("Stop"));
        // Polling: START, the select, STOP, refused while the write cycle runs, until acknowledged.
        int polls = 0;
        bool acknowledged = false;
        while (traffic.AtPoll("Address write: " + Hex(select))) {
            acknowledged = traffic.Peek(2) == "ACK";
            traffic.Next("Start");
            traffic.Next("Address write: " + Hex(select));
            traffic.Ack(acknowledged);
            traffic.Next("Stop");
            ++polls;
        }
        // Where the remote's side is seen, the last poll was the one acknowledged.
        if (side.remoteSeen) {
            EXPECT_TRUE(acknowledged) << "page at " << address;
        }
        ASSERT_GE(polls, 1) << "page at " << address;
    }
    // The read-back: a dummy write of address 0, a repeated start, the whole memory, STOP.
    ASSERT_TRUE(traffic.Next("Start") && traffic.Byte("Address write: ", 0x50, true)
                && traffic.Byte("Data write: ", 0x00, true) && traffic.Next("Start repeat")
                && traffic.Byte("Address read: ", 0x50, true));
    for (std::uint32_t address = 0; address < 2048; ++address) {
        // The programmer's side alone: the data line released for the remote's bits.
        const std::uint32_t expected = side.remoteSeen ? image[address] : 0xFF;
        ASSERT_TRUE(traffic.Byte("Data read: ", expected, address + 1 < 2048)) << address;
    }
    if (side.finalStop) {
        EXPECT_TRUE(traffic.Next("Stop"));
    }
    EXPECT_TRUE(traffic.AtEnd());
}

}  // namespace zun::test
