#include "device_floor.h"

namespace zun::bench {

DeviceFloor FloorOf(const DeviceRow& device, std::uint64_t writeCycleMicros)
{
    DeviceFloor floor;
    floor.writeCycleMicros = writeCycleMicros;
    if (device.pageSize == 0)
        return floor;
    floor.pages = (device.size + device.pageSize - 1u) / device.pageSize;
    // Mode 0 carries the address in the select and reads without a dummy write; modes 1 and 2
    // send one or two word-address bytes after the select.
    const std::uint64_t addressBytes = device.mode;
    const std::uint64_t pageWrite = 1 + addressBytes + device.pageSize;
    const std::uint64_t readSetUp = device.mode == 0 ? 1 : 1 + addressBytes + 1;
    floor.bytes = floor.pages * pageWrite + readSetUp + device.size;
    floor.conditions = 2ull * floor.pages + (device.mode == 0 ? 2 : 3);
    return floor;
}

}  // namespace zun::bench
