#include "update_messages.h"

#include "text_pattern.h"

namespace zun::app {

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The translated pattern filled in, or the built-in one when the translation does not fit.
QString FilledPattern(const QString& key, const QString& builtIn, const QStringList& arguments,
                      const TextLookup& lookup)
{
    if (auto text = FormatTextPattern(lookup(key, builtIn), arguments)) {
        return *text;
    }
    return FormatTextPattern(builtIn, arguments).value_or(builtIn);
}

}  // namespace

QString LookedUpText(ResultTextId id, const TextLookup& lookup)
{
    const ResultText& text = TextOf(id);
    return lookup(FromView(text.key), FromView(text.builtIn));
}

QString BoxTitle(MessageKind kind, const TextLookup& lookup)
{
    return LookedUpText(kind == MessageKind::Error ? ResultTextId::CaptionError : ResultTextId::CaptionInfo,
                        lookup);
}

UserMessage UpdateResultMessage(int result, const QString& portText, const TextLookup& lookup)
{
    const CycleResult named = CycleResultOf(result);
    const ResultText& text = TextOf(named);
    const MessageKind kind = named == CycleResult::Success ? MessageKind::Information : MessageKind::Error;
    if (text.arguments == kNotAPattern) {
        return {kind, LookedUpText(text.id, lookup)};
    }
    // Every argument of a result's pattern is the port's name.
    QStringList arguments;
    for (int i = 0; i < text.arguments; ++i) {
        arguments.append(portText);
    }
    return {kind, FilledPattern(FromView(text.key), FromView(text.builtIn), arguments, lookup)};
}

UserMessage MissingFileMessage(const QString& fileName, const TextLookup& lookup)
{
    return {MessageKind::Information, LookedUpText(ResultTextId::MissingFile, lookup) + fileName};
}

UserMessage UnknownModelMessage(const TextLookup& lookup)
{
    return {MessageKind::Information, LookedUpText(ResultTextId::UnknownFormat, lookup)};
}

}  // namespace zun::app
