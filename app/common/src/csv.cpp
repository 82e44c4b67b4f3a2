/*
 * Builds CSV text in one direction only: CsvLine runs each field through CsvField, so callers pass
 * raw values.
 */
#include "zun/app/csv.h"

namespace zun::app {

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // A quote inside is written twice: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(fields[i]);
    }
    line += "\r\n";
    return line;
}

}  // namespace zun::app
