// Ctrl+C in a series of the installed command: the remote in progress gets its result and its line,
// then the series ends with its summary and exit status, instead of the program dying mid-write.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zun::test {
namespace {

// Runs the installed command as a child process, interrupts it once its first remote is reported,
// and checks how it winds down. The child's standard output goes into a pipe that the parent reads
// line by line until the child closes it. The line for remote 1 triggers a single SIGINT, and the
// lines collected before and after it are then checked as one run. With 300 remotes asked for,
// fewer remote lines than that show that the series was cut short.
constexpr const char* kZunprog = ZUNPROG_PATH;
constexpr int kRemotes = 300;

// Reads one line from the descriptor; false at its end.
bool ReadLine(int fd, std::string& line)
{
    line.clear();
    char c = 0;
    // Reading a byte at a time hands over a line as soon as its newline arrives, so the caller can
    // react while the child still runs. An empty line returns true, and text left without a
    // newline at the end still counts as a line.
    while (read(fd, &c, 1) == 1) {
        if (c == '\n')
            return true;
        line += c;
    }
    return !line.empty();
}

TEST(ZunprogSeriesSignal, CtrlCLetsTheRemoteInProgressFinishAndEndsTheSeries)
{
    const std::filesystem::path image = std::filesystem::temp_directory_path() / "zunprog_series_signal.eep";
    std::ofstream(image, std::ios::binary) << std::string(2048, '\x3C');
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(channel[0]);
        close(channel[1]);
        execl(kZunprog, "zunprog", "series", "--port", "SIM", "--sim-remotes",
              std::to_string(kRemotes).c_str(), image.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    // The parent's copy of the write end must go, or the read loop would wait for ever after the
    // child has exited.
    close(channel[1]);
    std::vector<std::string> lines;
    std::string line;
    bool interrupted = false;
    while (ReadLine(channel[0], line)) {
        lines.push_back(line);
        if (!interrupted && line.rfind("zunprog: remote 1: ", 0) == 0) {
            // Waiting for this line proves that the series is already running when the signal
            // lands.
            kill(child, SIGINT);
            interrupted = true;
        }
    }
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::remove(image);

    ASSERT_TRUE(interrupted);
    ASSERT_TRUE(WIFEXITED(status)) << "the signal did not end the program";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GE(lines.size(), 2u);
    // The last line is the summary, so 5 lines mean 4 remotes, numbered 1 to 4 without a gap.
    const std::size_t remotes = lines.size() - 1;
    EXPECT_LT(remotes, static_cast<std::size_t>(kRemotes)) << "the series stopped";
    for (std::size_t i = 0; i < remotes; ++i)
        EXPECT_EQ(lines[i].rfind("zunprog: remote " + std::to_string(i + 1) + ": passed", 0), 0u) << lines[i];
    EXPECT_EQ(lines.back(),
              "zunprog: " + std::to_string(remotes) + (remotes == 1 ? " remote: " : " remotes: ")
                  + std::to_string(remotes) + " passed, 0 failed, 0 wrong memory");
}

}  // namespace
}  // namespace zun::test
