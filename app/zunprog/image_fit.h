#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace zun::cli {

// The memory the commands write and compare: the engine's device, a 24C16 of 2048 bytes.
std::size_t MemorySize();

// Before the port is touched: an image longer than the memory is refused unless longer images
// are allowed (--allow-longer-image). The refusal goes to err, naming the image and both sizes,
// and the exit status returned is exit_status::kDataError (65); 0 when the command may go on.
// 'command' is the command's name for the message ("write", "verify", "series").
int RefuseLongerImage(const std::string& command, const std::string& image, std::size_t imageSize,
                      bool allowLonger, std::ostream& err);

// For the result line of a cycle with an image longer than the memory (allowed): "; the image's
// last N bytes do not fit the 2048-byte memory and were not written" (or "compared" when
// written is false). Empty when the image fits, so a longer image never ends in a plain success.
std::string LongerImageNote(std::size_t imageSize, bool written);

}  // namespace zun::cli
