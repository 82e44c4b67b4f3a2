#include "search_address.h"

#include <QByteArray>
#include <QUrl>

namespace zun::app {

QString SearchBaseAddress(const QString& setting)
{
    return setting.isEmpty() ? QString::fromLatin1(kDefaultSearchAddress) : setting;
}

QString SearchAddress(const QString& baseAddress, const QString& abbreviation)
{
    // Only the unreserved characters (letters, digits, "-", ".", "_", "~") stay as they are.
    const QByteArray encoded = QUrl::toPercentEncoding(abbreviation);
    return baseAddress + QString::fromLatin1(encoded);
}

}  // namespace zun::app
