#include "libftdi_api.h"

#include "bind_by_name.h"

namespace zun::ftdi {

namespace {

template <typename Visit>
void ForEachLibFtdiFunction(LibFtdiApi& api, Visit&& visit)
{
    visit("ftdi_new", api.ftdi_new);
    visit("ftdi_free", api.ftdi_free);
    visit("ftdi_usb_open_desc", api.ftdi_usb_open_desc);
    visit("ftdi_usb_close", api.ftdi_usb_close);
    visit("ftdi_set_bitmode", api.ftdi_set_bitmode);
    visit("ftdi_set_baudrate", api.ftdi_set_baudrate);
    visit("ftdi_set_latency_timer", api.ftdi_set_latency_timer);
    visit("ftdi_tciflush", api.ftdi_tciflush);
    visit("ftdi_tcoflush", api.ftdi_tcoflush);
    visit("ftdi_read_data", api.ftdi_read_data);
    visit("ftdi_write_data", api.ftdi_write_data);
    visit("ftdi_read_data_set_chunksize", api.ftdi_read_data_set_chunksize);
    visit("ftdi_write_data_set_chunksize", api.ftdi_write_data_set_chunksize);
    visit("ftdi_get_error_string", api.ftdi_get_error_string);
}

template <typename Visit>
void ForEachLibFtdiAsyncFunction(LibFtdiAsyncApi& api, Visit&& visit)
{
    visit("ftdi_read_data_submit", api.ftdi_read_data_submit);
    visit("ftdi_write_data_submit", api.ftdi_write_data_submit);
    visit("ftdi_transfer_data_done", api.ftdi_transfer_data_done);
}

}  // namespace

bool BindLibFtdiApi(const DynamicLibrary& library, LibFtdiApi& api, std::string& missing)
{
    return BindByName(library, api, missing,
                      [](LibFtdiApi& entries, auto&& visit) { ForEachLibFtdiFunction(entries, visit); });
}

bool BindLibFtdiAsyncApi(const DynamicLibrary& library, LibFtdiAsyncApi& api, std::string& missing)
{
    return BindByName(library, api, missing, [](LibFtdiAsyncApi& entries, auto&& visit) {
        ForEachLibFtdiAsyncFunction(entries, visit);
    });
}

}  // namespace zun::ftdi
