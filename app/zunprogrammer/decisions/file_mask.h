#pragma once

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace zun::app {

// A file mask as the file lists take it: one or more patterns separated by ";", where "*"
// stands for any run of characters and "?" for one; every other character is itself, and
// letter case does not matter (the lists show what a Windows folder listing shows).
class FileMask {
public:
    explicit FileMask(const QString& mask = QStringLiteral("*.*"));
    bool Matches(const QString& fileName) const;

private:
    std::vector<QRegularExpression> patterns_;
};

}  // namespace zun::app
