#include "zun/localisation/file_version.h"

#include <QStringList>

namespace zun {

namespace {

std::uint16_t WordAt(const QByteArray& block, qsizetype at)
{
    const auto low = static_cast<std::uint8_t>(block[at]);
    const auto high = static_cast<std::uint8_t>(block[at + 1]);
    return static_cast<std::uint16_t>(low | (high << 8));
}

std::uint32_t DwordAt(const QByteArray& block, qsizetype at)
{
    return WordAt(block, at) | (std::uint32_t{WordAt(block, at + 2)} << 16);
}

}  // namespace

QString FileVersionFromBlock(const QByteArray& block)
{
    if (block.size() < 56 || DwordAt(block, 40) != kFixedFileInfoSignature) {
        return QString();
    }
    const QStringList parts{QString::number(WordAt(block, 50)), QString::number(WordAt(block, 48)),
                            QString::number(WordAt(block, 54)), QString::number(WordAt(block, 52))};
    return parts.join(QLatin1Char('.'));
}

QString FileVersionString()
{
    return FileVersionFromBlock(ProgramVersionBlock());
}

}  // namespace zun
