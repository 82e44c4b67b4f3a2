/*
 * Checks an image's length against the engine's memory and words the result. RefuseLongerImage
 * stops a command before it starts, and LongerImageNote supplies the remark for one that was
 * allowed to go on. Both take the limit from MemorySize, so they agree on what fits.
 */
#include "image_fit.h"

#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"
#include "zun/engine/device_table.h"
#include "zun/engine/memprog.h"

#include <ostream>

namespace zun::cli {

std::size_t MemorySize()
{
    // The engine writes the device its table names for a fresh engine; the commands never change
    // it.
    static const std::size_t size = kDeviceTable[TMemProg(nullptr).DeviceIndex()].size;
    return size;
}

int RefuseLongerImage(const std::string& command, const std::string& image, std::size_t imageSize,
                      bool allowLonger, std::ostream& err)
{
    const std::size_t memory = MemorySize();
    // An image of exactly the memory's size fits. With a memory of 2048 bytes, 2049 are refused
    // unless longer images are allowed.
    if (imageSize <= memory || allowLonger)
        return 0;
    // Only "verify" is worded as comparing; any other command name is worded as writing.
    const bool verifying = command == "verify";
    err << "zunprog " << command << ": \"" << ShownText(image) << "\": the image holds " << imageSize
        << " bytes, more than the " << memory << "-byte memory; nothing was "
        << (verifying ? "compared" : "written") << " (--allow-longer-image "
        << (verifying ? "compares" : "writes") << " its first " << memory << " bytes)\n";
    return exit_status::kDataError;
}

std::string LongerImageNote(std::size_t imageSize, bool written)
{
    const std::size_t memory = MemorySize();
    // This also keeps the subtraction below from wrapping. An image of 2050 bytes for a memory of
    // 2048 is reported with its last 2 left out.
    if (imageSize <= memory)
        return {};
    return "; the image's last " + std::to_string(imageSize - memory) + " bytes do not fit the "
        + std::to_string(memory) + "-byte memory and were not " + (written ? "written" : "compared");
}

}  // namespace zun::cli
