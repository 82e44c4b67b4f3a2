// Exported from the benchmark program (ENABLE_EXPORTS): the fake driver library finds its
// environment, and the recorder driver libraries (the vendor's and libftdi1) their recordings, by
// name in the running program.

#include "driver_recording.h"
#include "fake_ftd2xx/fake_ftdi_environment.h"
#include "libftdi_recording.h"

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

extern "C" zun::bench::LibFtdiRecording* zun_bench_libftdi_recording()
{
    static zun::bench::LibFtdiRecording recording;
    return &recording;
}
