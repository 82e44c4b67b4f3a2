/*
 * Takes the place of the C library's ioctl and decides for each call whether the system or the
 * shared FakeModem answers it. A recorded call is noted first. A line change then updates the
 * outputs and drives the bus if there is one, while a status request is answered by ModemStatus
 * from the same outputs.
 */
#include "modem_ioctl_fake.h"

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <sys/ioctl.h>

namespace zun::test {

FakeModem& Modem()
{
    // Built on first use, so an ioctl made during static initialisation already finds it.
    static FakeModem modem;
    return modem;
}

namespace {

using IoctlFunction = int (*)(int, unsigned long, ...);

int SystemIoctl(int fd, unsigned long request, void* argument)
{
    // RTLD_NEXT finds the definition behind this program's own. Calling ioctl by name here would
    // recurse without end.
    static const IoctlFunction next = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, "ioctl"));
    if (next == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, request, argument);
}

int ModemStatus(const FakeModem& modem)
{
    // An attached bus takes precedence over loopback, and loopback over the preset inputs. The
    // outputs are part of every answer, as TIOCMGET reports RTS and DTR too.
    if (modem.bus != nullptr) {
        const sim::BusLevels levels = modem.bus->Sense();
        return modem.outputs | (levels.sda != 0 ? TIOCM_CTS : 0) | (levels.scl != 0 ? TIOCM_DSR : 0);
    }
    if (!modem.loopback)
        return modem.outputs | modem.inputs;
    int status = modem.outputs;
    if ((modem.outputs & TIOCM_DTR) != 0)
        status |= TIOCM_CTS;
    if ((modem.outputs & TIOCM_RTS) != 0)
        status |= TIOCM_DSR;
    return status;
}

}  // namespace

}  // namespace zun::test

// Declared by <sys/ioctl.h> as noexcept (the C library's throw()), so the replacement must match.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    // Every request the engine makes takes at most one pointer argument.
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);

    zun::test::FakeModem& modem = zun::test::Modem();
    if (!modem.recording)
        return zun::test::SystemIoctl(fd, request, argument);

    const bool change = request == TIOCMBIS || request == TIOCMBIC;
    const int lines = change && argument != nullptr ? *static_cast<const int*>(argument) : 0;
    modem.calls.push_back({request, lines});
    // Time passes before the lines move or are sampled, so a change or a reading takes effect at
    // the end of its call.
    if (modem.bus != nullptr && (change || request == TIOCMGET))
        modem.bus->AdvanceMicros(modem.callMicros);
    if (change) {
        modem.outputs = request == TIOCMBIS ? modem.outputs | lines : modem.outputs & ~lines;
        if (modem.bus != nullptr)
            modem.bus->Drive((modem.outputs & TIOCM_RTS) != 0 ? 1 : 0,
                             (modem.outputs & TIOCM_DTR) != 0 ? 1 : 0);
        return 0;
    }
    if (request == TIOCMGET) {
        if (modem.failReadings || argument == nullptr) {
            errno = EIO;
            return -1;
        }
        *static_cast<int*>(argument) = zun::test::ModemStatus(modem);
        return 0;
    }
    return zun::test::SystemIoctl(fd, request, argument);
}
