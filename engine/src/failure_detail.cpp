#include "zun/engine/failure_detail.h"

#include <cstdio>

namespace zun {

namespace {

std::string Hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

std::string Address(std::uint32_t address)
{
    return Hex(address, 3);
}

std::string Byte(std::uint8_t value)
{
    return Hex(value, 2);
}

std::string Plural(std::uint32_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string RefusalText(const FailureDetail& detail)
{
    switch (detail.refusal) {
    case FailureDetail::Refusal::None:
        return {};
    case FailureDetail::Refusal::BusBusy:
        return "the bus was not free for the start condition (data line low)";
    case FailureDetail::Refusal::ControlByte:
        return "the control byte " + Byte(detail.refusedValue) + " was not acknowledged";
    case FailureDetail::Refusal::WordAddress:
        return "the word address " + Byte(detail.refusedValue) + " was not acknowledged";
    case FailureDetail::Refusal::DataByte:
        return "the data byte " + Byte(detail.refusedValue) + " for " + Address(detail.refusedAddress)
            + " was not acknowledged";
    }
    return {};
}

// The pages of a read-back difference, and what it means when none of them took the bytes written.
std::string PagesText(const FailureDetail& detail)
{
    std::string text;
    if (detail.differingPages != 0)
        text = "; " + std::to_string(detail.differingPages) + " of "
            + Plural(detail.comparedPages, "page differs", "pages differ");
    if (detail.noPageTookHold)
        text += "; no page read back holds the bytes written: the memory kept its former contents, so "
                "check its write-protect pin (WP) and the batteries (a weak supply does not write)";
    return text;
}

std::string PhaseText(const FailureDetail& detail)
{
    using Phase = FailureDetail::Phase;
    switch (detail.phase) {
    case Phase::None:
        return {};
    case Phase::LinkOpen:
        return "opening the link: "
            + (detail.linkError.empty() ? std::string("it did not open") : detail.linkError);
    case Phase::BusRecovery:
        if (detail.clockLineLow)
            return "bus recovery: the clock line read low";
        if (detail.dataLineLow)
            return "bus recovery: the data line still read low after "
                + Plural(detail.clockPulses, "clock pulse", "clock pulses");
        return "bus recovery";
    case Phase::PageWrite:
        return "writing page " + std::to_string(detail.page) + " (address " + Address(detail.address) + ")";
    case Phase::RandomReadSetup:
        return "setting up the read-back at address " + Address(detail.address);
    case Phase::ReadBack:
        if (!detail.delivered)
            return "reading back page " + std::to_string(detail.page) + " (address " + Address(detail.address)
                + "): the bytes were not delivered";
        return "read-back: " + std::to_string(detail.differingBytes) + " of "
            + Plural(detail.comparedBytes, "byte differs", "bytes differ") + ", the first at "
            + Address(detail.firstDifference) + " (written " + Byte(detail.written) + ", read "
            + Byte(detail.read) + ")" + PagesText(detail);
    }
    return {};
}

}  // namespace

std::string FailureText(const FailureDetail& detail)
{
    if (detail.phase == FailureDetail::Phase::None)
        return {};
    std::string text = PhaseText(detail);
    const std::string refusal = RefusalText(detail);
    if (!refusal.empty())
        text += ": " + refusal;
    if (!detail.failedCall.empty()) {
        text += (refusal.empty() && detail.phase != FailureDetail::Phase::ReadBack ? ": " : "; ");
        text += "the call " + detail.failedCall + " failed";
        if (!detail.systemText.empty())
            text += " (" + detail.systemText + ")";
    }
    if (detail.pollingRanOut) {
        text += "; acknowledge polling after page " + std::to_string(detail.pollingPage) + " ran out after "
            + Plural(detail.pollingAttempts, "attempt", "attempts") + " in "
            + std::to_string(detail.pollingMilliseconds) + " ms";
    }
    if (detail.writing && detail.phase != FailureDetail::Phase::BusRecovery)
        text += "; " + Plural(detail.pagesWritten, "page", "pages") + " written before";
    return text;
}

}  // namespace zun
