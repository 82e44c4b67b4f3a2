#pragma once

// A programmer's chip opened through libftdi1, as the USB link's libftdi1 route keeps it, and the
// table of the vendor's eleven operations that the route hands the link for it.

#include "libftdi_api.h"
#include "zun/engine/ftdi_driver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zun {
class MillisecondClock;
}

namespace zun::ftdi {

// How the route exchanges pin states for samples: on the library's asynchronous transfers, or by
// synchronous reads, and why. Kept by the route, so that it outlives the device for the user's
// report.
struct LibFtdiTransfers {
    bool asynchronous = false;
    std::string whySynchronous;  // "ftdi_read_data_submit missing", "... failed"

    // Synchronous reads from now on, for the rest of the route's loading; the first reason stays.
    void FallBack(const char* reason)
    {
        if (asynchronous) {
            asynchronous = false;
            whySynchronous = reason;
        }
    }
    std::string Description() const
    {
        return asynchronous ? "asynchronous transfers" : "synchronous reads (" + whySynchronous + ")";
    }
};

// A device opened through libftdi1: its context, and the samples collected from the chip that the
// link has not read yet (the vendor's driver keeps these in its receive queue).
struct LibFtdiDevice {
    const LibFtdiApi* api = nullptr;
    const LibFtdiAsyncApi* async = nullptr;  // null: the library has no asynchronous transfers
    LibFtdiTransfers* transfers = nullptr;  // the route's
    const MillisecondClock* clock = nullptr;  // what the route's waits for the chip run on
    LibFtdiContextHead* context = nullptr;
    std::vector<std::uint8_t> arrived;
    std::uint32_t owed = 0;  // synchronous reads: samples of states written not yet collected
    // The chip's pace once the link has set it: its state clock's divisor and its latency timer.
    std::uint16_t divisor = 0;
    std::uint8_t latencyMs = 0;
    // An exchange on asynchronous transfers between the write of its states and the query that
    // ends it: the read of its samples (into 'samples'), the write, and when they were submitted.
    LibFtdiTransfer* pendingRead = nullptr;
    LibFtdiTransfer* pendingWrite = nullptr;
    std::uint32_t pendingStates = 0;
    std::uint64_t submittedNs = 0;
    std::vector<std::uint8_t> samples;
};

// The vendor's operations on LibFtdiDevice handles; the open entry refuses (the route opens).
FunctionTable LibFtdiAdapterTable();

}  // namespace zun::ftdi
