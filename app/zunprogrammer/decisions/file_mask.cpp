#include "file_mask.h"

#include <QStringList>

namespace zun::app {

namespace {

QRegularExpression PatternExpression(const QString& pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*')) {
            expression += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    // "*.*" also lists names without a full stop, as Windows listings do.
    if (pattern == QLatin1String("*.*")) {
        expression = QStringLiteral(".*");
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

FileMask::FileMask(const QString& mask)
{
    const QStringList patterns = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& pattern : patterns) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty()) {
            patterns_.push_back(PatternExpression(trimmed));
        }
    }
}

bool FileMask::Matches(const QString& fileName) const
{
    for (const QRegularExpression& pattern : patterns_) {
        if (pattern.match(fileName).hasMatch()) {
            return true;
        }
    }
    return false;
}

}  // namespace zun::app
