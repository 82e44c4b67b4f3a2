#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zun::app {

// Fills a printf-style pattern whose only conversions are "%s" (the next argument as text) and
// "%%" (a percent sign); surplus arguments are ignored. A pattern that asks for more arguments
// than given, or holds any other conversion ("%d", "%5s", a lone "%"), does not fit: nothing.
// Language files supply these patterns, so a faulty one must never read a missing argument.
std::optional<QString> FormatTextPattern(const QString& pattern, const QStringList& arguments);

}  // namespace zun::app
