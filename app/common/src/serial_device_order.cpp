/*
 * Orders serial devices by path so that numbers within the paths count by value. SerialDeviceOrder
 * walks both paths in step and has Number cut out the digits wherever both have a run at the same
 * point.
 */
#include "zun/app/serial_devices.h"

#include <algorithm>

namespace zun::app {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits at the front of text, without its leading zeros.
std::string_view Number(std::string_view text, std::size_t& length)
{
    length = 0;
    while (length < text.size() && IsDigit(text[length])) {
        ++length;
    }
    std::string_view digits = text.substr(0, length);
    // The last digit stays, so "000" gives "0"; length still counts the zeros, for the caller to
    // skip.
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits;
}

}  // namespace

bool SerialDeviceOrder(std::string_view a, std::string_view b)
{
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            std::size_t aLength = 0;
            std::size_t bLength = 0;
            const std::string_view aNumber = Number(a, aLength);
            const std::string_view bNumber = Number(b, bLength);
            // Without leading zeros the longer run is the larger number, so 9 precedes 10 with no
            // conversion that could overflow.
            if (aNumber.size() != bNumber.size()) {
                return aNumber.size() < bNumber.size();
            }
            if (aNumber != bNumber) {
                return aNumber < bNumber;
            }
            a.remove_prefix(aLength);
            b.remove_prefix(bLength);
            continue;
        }
        if (a.front() != b.front()) {
            return a.front() < b.front();
        }
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // One path is used up: the shorter remainder goes first, and equal remainders give false, as a
    // strict order needs.
    return a.size() < b.size();
}

void SortSerialDevices(std::vector<SystemSerialDevice>& devices)
{
    std::stable_sort(devices.begin(), devices.end(),
                     [](const SystemSerialDevice& a, const SystemSerialDevice& b) {
                         return SerialDeviceOrder(a.path, b.path);
                     });
}

}  // namespace zun::app
