#pragma once

#include "zun/engine/ftdi_driver.h"

#include <memory>
#include <string>
#include <vector>

namespace zun {
class MillisecondClock;
}

namespace zun::ftdi {

// One way from the USB link to the programmer's chip: a driver library loaded by name at run time
// that hands the link the eleven driver operations. The link tries its routes in order at each
// opening and takes the first whose library loads.
class DriverRoute {
public:
    // What loading came to: the route is ready; its library is not there (the next route is tried);
    // its library is there but unusable (the link stops: a machine that has a library means it).
    enum class LoadResult {
        Loaded,
        Absent,
        Unusable,
    };

    virtual ~DriverRoute() = default;
    DriverRoute(const DriverRoute&) = delete;
    DriverRoute& operator=(const DriverRoute&) = delete;

    // The route and its library's file, as the user is told it: "D2XX (libftd2xx.so)".
    virtual std::string Name() const = 0;
    // Loads and binds the library; the reason in 'error' unless Loaded.
    virtual LoadResult Load(std::string& error) = 0;
    virtual bool IsLoaded() const = 0;
    // Opens the first device with the description; null, with a reason the user can act on in
    // 'error', when none opens. Only while loaded. A route that waits for the chip on its own waits
    // on 'clock', which outlives the device.
    virtual Handle Open(const char* description, const MillisecondClock& clock, std::string& error) = 0;
    // The driver operations, valid while loaded; their handles are this route's.
    virtual const FunctionTable& Table() const = 0;
    // Every device opened through the table must have been closed before.
    virtual void Unload() = 0;

protected:
    DriverRoute() = default;
};

using DriverRoutes = std::vector<std::shared_ptr<DriverRoute>>;

// The system's routes in the order the link tries them: the vendor's library, then libftdi1.
DriverRoutes DefaultDriverRoutes();

}  // namespace zun::ftdi
