#include "failure_detail_text.h"

#include "text_pattern.h"

#include "zun/engine/failure_detail.h"

namespace zun::app {

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Filled(ResultTextId id, const QStringList& arguments, const TextLookup& lookup)
{
    const ResultText& text = TextOf(id);
    const QString builtIn = FromView(text.builtIn);
    if (auto filled = FormatTextPattern(lookup(FromView(text.key), builtIn), arguments)) {
        return *filled;
    }
    return FormatTextPattern(builtIn, arguments).value_or(builtIn);
}

QString Number(std::uint32_t value)
{
    return QString::number(value);
}

// Addresses as the 24C16's eleven bits, "0x25A"; bytes as "0x41".
QString Hex(std::uint32_t value, int digits)
{
    return QLatin1String("0x")
        + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString Address(std::uint32_t address)
{
    return Hex(address, 3);
}

QString Byte(std::uint8_t value)
{
    return Hex(value, 2);
}

// The pages of a read-back difference, and what it means when none of them took the bytes written.
QString PagesText(const FailureDetail& detail, const TextLookup& lookup)
{
    QString text;
    if (detail.differingPages != 0) {
        text = QLatin1String("; ")
            + Filled(ResultTextId::DetailPagesDiffer,
                     {Number(detail.differingPages), Number(detail.comparedPages)}, lookup);
    }
    if (detail.noPageTookHold) {
        text += QLatin1String("; ") + Filled(ResultTextId::DetailNoPageTookHold, {}, lookup);
    }
    return text;
}

QString PhaseText(const FailureDetail& detail, const TextLookup& lookup)
{
    using Phase = FailureDetail::Phase;
    switch (detail.phase) {
    case Phase::None:
        return {};
    case Phase::LinkOpen:
        return Filled(ResultTextId::DetailLinkOpen, {QString::fromStdString(detail.linkError)}, lookup);
    case Phase::BusRecovery:
        if (detail.clockLineLow) {
            return Filled(ResultTextId::DetailBusClockLow, {}, lookup);
        }
        if (detail.dataLineLow) {
            return Filled(ResultTextId::DetailBusDataLow, {Number(detail.clockPulses)}, lookup);
        }
        return Filled(ResultTextId::DetailBusRecovery, {}, lookup);
    case Phase::PageWrite:
        return Filled(ResultTextId::DetailPageWrite, {Number(detail.page), Address(detail.address)}, lookup);
    case Phase::RandomReadSetup:
        return Filled(ResultTextId::DetailReadSetup, {Address(detail.address)}, lookup);
    case Phase::ReadBack:
        if (!detail.delivered) {
            return Filled(ResultTextId::DetailNotDelivered, {Number(detail.page), Address(detail.address)},
                          lookup);
        }
        return Filled(ResultTextId::DetailDiffers,
                      {Number(detail.differingBytes), Number(detail.comparedBytes),
                       Address(detail.firstDifference), Byte(detail.written), Byte(detail.read)},
                      lookup)
            + PagesText(detail, lookup);
    }
    return {};
}

QString RefusalText(const FailureDetail& detail, const TextLookup& lookup)
{
    using Refusal = FailureDetail::Refusal;
    switch (detail.refusal) {
    case Refusal::None:
        return {};
    case Refusal::BusBusy:
        return Filled(ResultTextId::DetailBusBusy, {}, lookup);
    case Refusal::ControlByte:
        return Filled(ResultTextId::DetailControlByte, {Byte(detail.refusedValue)}, lookup);
    case Refusal::WordAddress:
        return Filled(ResultTextId::DetailWordAddress, {Byte(detail.refusedValue)}, lookup);
    case Refusal::DataByte:
        return Filled(ResultTextId::DetailDataByte,
                      {Byte(detail.refusedValue), Address(detail.refusedAddress)}, lookup);
    }
    return {};
}

}  // namespace

// The parts are joined as the engine's English line joins them: the refusal after a colon, the
// rest after semicolons.
QString FailureDetailText(const FailureDetail& detail, const TextLookup& lookup)
{
    if (detail.phase == FailureDetail::Phase::None) {
        return {};
    }
    QString text = PhaseText(detail, lookup);
    const QString refusal = RefusalText(detail, lookup);
    if (!refusal.isEmpty()) {
        text += QLatin1String(": ") + refusal;
    }
    if (!detail.failedCall.empty()) {
        const bool afterColon = refusal.isEmpty() && detail.phase != FailureDetail::Phase::ReadBack;
        text += QLatin1String(afterColon ? ": " : "; ")
            + Filled(ResultTextId::DetailFailedCall, {QString::fromStdString(detail.failedCall)}, lookup);
        if (!detail.systemText.empty()) {
            text += QLatin1String(" (") + QString::fromStdString(detail.systemText) + QLatin1Char(')');
        }
    }
    if (detail.pollingRanOut) {
        text += QLatin1String("; ")
            + Filled(ResultTextId::DetailPolling,
                     {Number(detail.pollingPage), Number(detail.pollingAttempts),
                      Number(detail.pollingMilliseconds)},
                     lookup);
    }
    if (detail.writing && detail.phase != FailureDetail::Phase::BusRecovery) {
        text += QLatin1String("; ")
            + Filled(ResultTextId::DetailPagesWritten, {Number(detail.pagesWritten)}, lookup);
    }
    return text;
}

}  // namespace zun::app
