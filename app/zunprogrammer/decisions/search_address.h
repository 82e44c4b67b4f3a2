#pragma once

#include <QString>

namespace zun::app {

// The settings file's entry of the search page's base address: [Config] SearchAddress. The
// path index2.php and the query key jezyk are the page's; the host may move.
inline constexpr const char* kSearchAddressSection = "Config";
inline constexpr const char* kSearchAddressKey = "SearchAddress";
inline constexpr const char* kDefaultSearchAddress = "http://www.zun.com.pl/index2.php?jezyk=";

// The base address to use: the setting, or the default when the setting is empty.
QString SearchBaseAddress(const QString& setting);

// The search page's address: the base followed by the language abbreviation (CurrentAbbr).
// The abbreviation comes from a language file, so it is percent-encoded: whatever it holds
// ("&", "#", "/", "?", "=", spaces) stays the value of jezyk and cannot change the address's
// path, add a query key or a fragment.
QString SearchAddress(const QString& baseAddress, const QString& abbreviation);

}  // namespace zun::app
