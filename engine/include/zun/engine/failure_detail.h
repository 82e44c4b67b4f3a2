#pragma once

#include <cstdint>
#include <string>

namespace zun {

// Why a cycle or a read ended without success, as far as the engine can tell: where on the bus it
// stopped and what it saw there. A small value, kept by the engine until the next cycle; a window
// builds its own translated sentence from the fields, and FailureText gives a plain English one.
struct FailureDetail {
    enum class Phase : std::uint8_t {
        None,  // no failure (the last cycle succeeded, or none has run)
        LinkOpen,  // the link did not open (linkError says why)
        BusRecovery,  // the bus did not come free
        PageWrite,  // the write of a page was not accepted
        RandomReadSetup,  // the dummy write or the read select before the read-back
        ReadBack,  // the sequential read: not delivered, or different from the image
    };

    // Which byte of a transaction the EEPROM did not acknowledge.
    enum class Refusal : std::uint8_t {
        None,
        BusBusy,  // the start condition found the data line held low
        ControlByte,
        WordAddress,
        DataByte,
    };

    Phase phase = Phase::None;

    // BusRecovery: the clock pulses given, and which line read low at the end.
    std::uint32_t clockPulses = 0;
    bool dataLineLow = false;
    bool clockLineLow = false;

    // PageWrite: the page and its first address; the refused byte and, for a data byte, its
    // address and value. RandomReadSetup: the refused byte.
    std::uint32_t page = 0;
    std::uint32_t address = 0;
    Refusal refusal = Refusal::None;
    std::uint32_t refusedAddress = 0;
    std::uint8_t refusedValue = 0;

    // ReadBack: whether the link delivered every byte, the first differing address with the byte
    // written there (the image's, 0xFF past its end) and the byte read, how many bytes and 16-byte
    // pages of those compared differ (a cycle's read-back stops after the first differing page).
    bool delivered = true;
    std::uint32_t firstDifference = 0;
    std::uint8_t written = 0;
    std::uint8_t read = 0;
    std::uint32_t differingBytes = 0;
    std::uint32_t comparedBytes = 0;
    std::uint32_t differingPages = 0;
    std::uint32_t comparedPages = 0;
    // In a programming cycle: no page read back holds the bytes just written to it. The memory
    // acknowledged every byte and kept its former contents, as one does with its write-protect
    // pin held high or on a supply too weak for its internal write; a loose contact refuses bytes
    // instead.
    bool noPageTookHold = false;

    // The first acknowledge polling of the cycle that ran out without an acknowledge: after which
    // page, how many attempts and how long. The cycle goes on after it; it explains what follows.
    bool pollingRanOut = false;
    std::uint32_t pollingPage = 0;
    std::uint32_t pollingAttempts = 0;
    std::uint32_t pollingMilliseconds = 0;

    // A line call or driver call that failed, and the system's words for it.
    std::string failedCall;
    std::string systemText;

    // Whether the failure came in a programming cycle (rather than a read or a verification), and
    // the pages it had written and polled before.
    bool writing = false;
    std::uint32_t pagesWritten = 0;

    // LinkOpen: the link's reason.
    std::string linkError;
};

// One line of plain English, e.g. "writing page 37 (address 0x250): the data byte 0x41 for 0x25A
// was not acknowledged; 37 pages written before" (the pages only in a programming cycle, after the
// bus came free). Empty for Phase::None.
std::string FailureText(const FailureDetail& detail);

}  // namespace zun
