#include "zun/engine/usb_driver_route.h"

#include "zun/engine/libftdi_provider.h"
#include "zun/engine/vendor_driver_route.h"

namespace zun::ftdi {

// A machine that has the vendor's library installed keeps using it; libftdi1 serves the others.
DriverRoutes DefaultDriverRoutes()
{
    return {std::make_shared<VendorDriverRoute>(), std::make_shared<LibFtdiProvider>()};
}

}  // namespace zun::ftdi
