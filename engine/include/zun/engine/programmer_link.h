#pragma once

#include "zun/engine/failure_detail.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zun {

class BusTrace;
class TTiming;

// The programmer box as the programming cycle sees it: four line operations, the bus conditions,
// a byte with its acknowledge clock, and the transactions the cycle is built from.
// Levels are 0 or 1. Acknowledge values: 0 = acknowledged (data line pulled low), 1 = not.
//
// The transaction forms given here run byte by byte and stop at the first unacknowledged byte,
// as a link whose every line change is a system call wants. A link that can send a whole phase
// at once overrides them with batched forms that put the same traffic on the bus.
class ProgrammerLink {
public:
    virtual ~ProgrammerLink() = default;
    ProgrammerLink(const ProgrammerLink&) = delete;
    ProgrammerLink& operator=(const ProgrammerLink&) = delete;

    // Opens and prepares the link and leaves both bus lines high; false when it cannot be opened.
    virtual bool Open() = 0;
    // Leaves the lines idle and closes the link; nothing when it is not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Why the last Open failed, in the system's words (empty when it did not fail or none is known).
    const char* OpenError() const { return openError_.c_str(); }
    // A call on the lines failed since the link was opened. What the box did from then on is
    // unknown, so every transaction fails until the link is opened again: a dying port must not
    // read as a released line and pass for an erased memory or a finished read.
    bool Failed() const { return failed_; }
    // The first failed call since the link was opened ("SetRts", "FT_Write") and the system's words
    // for it; empty while none has failed.
    const std::string& FailedCall() const { return failedCall_; }
    const std::string& FailureText() const { return failureText_; }

    // The byte that the last transaction found refused (SelectForWrite, SelectForRead, WriteBlock):
    // which byte, its place in the block (WriteBlock) and its value.
    struct Refusal {
        FailureDetail::Refusal which = FailureDetail::Refusal::None;
        std::uint32_t index = 0;
        std::uint8_t value = 0;
    };
    const Refusal& LastRefusal() const { return refusal_; }

    // How the last acknowledge polling went: attempts made, whether the last was acknowledged, and
    // the milliseconds the poll timer measured.
    struct PollOutcome {
        std::uint32_t attempts = 0;
        bool acknowledged = false;
        std::uint32_t milliseconds = 0;
    };
    const PollOutcome& LastPoll() const { return poll_; }

    // Where the link records what it drives and reads; none by default.
    void SetTrace(BusTrace* trace) { trace_ = trace; }

    // Nothing when the link is not open.
    virtual void SetClockLine(int level) = 0;
    virtual void SetDataLine(int level) = 0;
    // 1 when the link is not open.
    virtual int ReadDataLine() = 0;
    virtual int ReadClockLine() = 0;

    // Start condition; true when the bus was found free. On false a stop condition has been sent.
    virtual bool BusStart() = 0;
    virtual void BusStop() = 0;
    // Clocks 8 bits out, most significant first, and reads the data line back into the byte; then
    // one acknowledge clock with the data line released when ack is 1 and driven low when 0,
    // leaving the level read during that clock in ack.
    virtual void TransferByte(std::uint8_t& byte, std::uint8_t& ack) = 0;

    // START, control byte for writing, the word-address bytes of the mode. True when the start was
    // accepted and every byte acknowledged. Never sends a stop of its own on failure.
    virtual bool SelectForWrite(std::uint32_t address, std::uint8_t mode);
    // START (repeated when a transaction is open), control byte for reading.
    virtual bool SelectForRead(std::uint32_t address, std::uint8_t mode);
    // Every byte with the data line released for the acknowledge; STOP after the last when final.
    // On a refusal the transaction has already been ended with STOP.
    virtual bool WriteBlock(const std::uint8_t* bytes, std::size_t count, bool final);
    // One byte into each position; every byte acknowledged except, when final, the last; STOP after
    // it when final. True when the link delivered every byte; positions it did not deliver read
    // 0xFF. Every transaction is false on a link that has failed.
    virtual bool ReadBlock(std::uint8_t* buffer, std::size_t count, bool final);
    // Repeats START, control byte for writing, STOP until the control byte is acknowledged or the
    // poll timer (10 ms) expires; at least one attempt.
    virtual void PollWriteCycle(std::uint32_t address, std::uint8_t mode);
    // One byte read and not acknowledged, then STOP.
    virtual void ReadFinalByte();
    // For each of 'count' control bytes (at most 8): START, the control byte with the data line
    // released for its acknowledge, STOP. Bit k of the result is set when a device acknowledged
    // controls[k]. A start that finds the bus busy is no answer; a link that has failed hears none.
    virtual std::uint8_t AddressDevices(const std::uint8_t* controls, std::size_t count);

protected:
    explicit ProgrammerLink(TTiming& pollTimer) : pollTimer_(pollTimer) {}

    // Keeps the first failure's call and text.
    void MarkFailed(const char* call = "", const std::string& text = std::string())
    {
        if (!failed_) {
            failedCall_ = call;
            failureText_ = text;
        }
        failed_ = true;
    }
    void ClearFailure()
    {
        failed_ = false;
        failedCall_.clear();
        failureText_.clear();
        refusal_ = Refusal{};
        poll_ = PollOutcome{};
    }
    void NoteRefusal(FailureDetail::Refusal which, std::uint8_t value, std::uint32_t index = 0)
    {
        refusal_ = Refusal{which, index, value};
    }
    void ClearRefusal() { refusal_ = Refusal{}; }
    // A polling's end: the attempts it made and whether the last was acknowledged.
    void NotePoll(std::uint32_t attempts, bool acknowledged);

    // The acknowledge polling after a page: the 24C16 finishes its internal write within tWR = 5 ms,
    // so 10 ms bounds the wait with room to spare.
    static constexpr std::uint32_t kPollWindowMs = 10;

    TTiming& pollTimer_;
    // Set by Open for OpenError.
    std::string openError_;
    BusTrace* trace_ = nullptr;

private:
    bool failed_ = false;
    std::string failedCall_;
    std::string failureText_;
    Refusal refusal_;
    PollOutcome poll_;
};

}  // namespace zun
