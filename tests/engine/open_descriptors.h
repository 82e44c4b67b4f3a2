#pragma once

namespace zun::test {

// How many files and handles the process holds now (one file per system): a failed open must
// leave none behind.
int OpenDescriptorCount();

}  // namespace zun::test
