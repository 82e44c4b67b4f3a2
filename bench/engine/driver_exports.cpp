// Exported from the benchmark program (ENABLE_EXPORTS): the fake driver library finds its
// environment, and the recorder driver library its recording, by name in the running program.

#include "driver_recording.h"
#include "fake_ftd2xx/fake_ftdi_environment.h"

extern "C" zun::fake_ftdi::Environment* zun_fake_ftdi_environment()
{
    static zun::fake_ftdi::Environment environment;
    return &environment;
}

extern "C" zun::bench::DriverRecording* zun_bench_driver_recording()
{
    static zun::bench::DriverRecording recording;
    return &recording;
}
