#include <windows.h>

#include <bcrypt.h>

#include "random_bits.h"

namespace zun {

bool SystemRandomBytes(unsigned char* bytes, std::size_t count)
{
    // The system's preferred generator needs no algorithm handle of its own.
    return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

}  // namespace zun
