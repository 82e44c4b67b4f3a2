#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zun::app {

// One field as RFC 4180 writes it: as it stands, or in double quotes (its own double quotes
// doubled) when it holds a comma, a double quote, a carriage return or a line feed.
std::string CsvField(std::string_view text);

// The fields joined by commas, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace zun::app
