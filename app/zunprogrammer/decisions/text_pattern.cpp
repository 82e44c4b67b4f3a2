#include "text_pattern.h"

namespace zun::app {

std::optional<QString> FormatTextPattern(const QString& pattern, const QStringList& arguments)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype nextArgument = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%')) {
            result.append(c);
            continue;
        }
        if (i + 1 >= pattern.size()) {
            return std::nullopt;
        }
        const QChar conversion = pattern.at(++i);
        if (conversion == QLatin1Char('%')) {
            result.append(QLatin1Char('%'));
        } else if (conversion == QLatin1Char('s') && nextArgument < arguments.size()) {
            result.append(arguments.at(nextArgument++));
        } else {
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace zun::app
