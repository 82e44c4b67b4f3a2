#pragma once

// Work done by an ordinary user, for tests of permissions: the tests run as the superuser here,
// who reads a folder of mode 000 and may give files away, so such work runs in a child process
// that has dropped the superuser's rights first. Run as a user already, the child keeps them.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zun::test {

// The user and group "nobody" of Debian.
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

// Runs work in a child process as kOrdinaryUser (group kOrdinaryGroup, and the supplementary
// groups given) when this process is the superuser, else as this process's user, and returns what
// work returned; nothing when the child could not be made or did not end normally.
inline std::optional<std::string> RunAsOrdinaryUser(const std::function<std::string()>& work,
                                                    const std::vector<gid_t>& groups = {})
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0
            && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOrdinaryGroup) != 0
                || ::setuid(kOrdinaryUser) != 0))
            ::_exit(126);
        std::string outcome;
        try {
            outcome = work();
        } catch (const std::exception& e) {
            outcome = std::string("exception: ") + e.what();
        }
        for (std::size_t done = 0; done < outcome.size();) {
            const ssize_t written = ::write(channel[1], outcome.data() + done, outcome.size() - done);
            if (written <= 0)
                ::_exit(125);
            done += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string outcome;
    char chunk[256];
    for (ssize_t count; (count = ::read(channel[0], chunk, sizeof chunk)) != 0;) {
        if (count < 0)
            break;
        outcome.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return outcome;
}

}  // namespace zun::test
