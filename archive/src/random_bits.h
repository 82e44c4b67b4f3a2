#pragma once

#include <cstddef>
#include <cstdint>

namespace zun {

// 64 bits from the system's source of unpredictable numbers (the one cryptographic keys come
// from), for names nobody can plant in advance.
std::uint64_t RandomBits();

// The system's source: fills count bytes, or false when the source cannot be used.
bool SystemRandomBytes(unsigned char* bytes, std::size_t count);

}  // namespace zun
