// zunprog series: remote after remote, each written with the same image as it is connected, one line
// and one log row per remote, until stopped (Ctrl+C), a count is done or the virtual remotes run out.
#include "commands.h"
#include "file_bytes.h"
#include "image_fit.h"
#include "port_error.h"
#include "series_options.h"
#include "stop_requests.h"
#include "terminal_progress.h"

#include "zun/app/backup_name.h"
#include "zun/app/exit_status.h"
#include "zun/app/local_time.h"
#include "zun/app/series_log.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/pending_file.h"
#include "zun/engine/memprog.h"
#include "zun/engine/series_run.h"
#include "zun/engine/sim/simulated_series_waiter.h"
#include "zun/engine/system_series_waiter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace zun::cli {

namespace {

using app::BackupFileName;
using app::ImageCrc32;
using app::LocalTime;
using app::LocalTimeOf;
using app::RemoteDetail;
using app::RemoteResultWords;
using app::SeriesLog;
using app::SeriesLogContext;
using app::SeriesLogRowOf;

// How often a wait on the system's clock looks for a Ctrl+C: a signal handler may not wake it.
constexpr std::uint32_t kStopCheckMs = 100;

// Waits through the series' own waiter and, as time passes, turns a Ctrl+C (or whatever else
// 'stopNow' tells) into the series' Stop.
class StopAwareWaiter final : public SeriesWaiter {
public:
    StopAwareWaiter(SeriesWaiter& inner, bool inSlices, std::function<bool()> stopNow)
        : inner_(inner), inSlices_(inSlices), stopNow_(std::move(stopNow))
    {}

    void SetRun(SeriesRun& run) { run_ = &run; }
    void Wait(std::uint32_t milliseconds) override
    {
        std::uint32_t left = milliseconds;
        do {
            const std::uint32_t part = inSlices_ ? std::min(left, kStopCheckMs) : left;
            inner_.Wait(part);
            left -= part;
            if (run_ != nullptr && stopNow_())
                run_->Stop();
        } while (left > 0 && !(run_ != nullptr && run_->StopRequested()));
    }
    void Wake() override { inner_.Wake(); }

private:
    SeriesWaiter& inner_;
    bool inSlices_;
    std::function<bool()> stopNow_;
    SeriesRun* run_ = nullptr;
};

// The backups of a series: one file per remote in the folder, named by time and image.
class BackupFolder {
public:
    BackupFolder(std::string folder, std::string image) : folder_(std::move(folder)), image_(std::move(image))
    {}

    SavedBackup Save(const std::vector<std::uint8_t>& memory) const
    {
        const LocalTime now = LocalTimeOf(std::chrono::system_clock::now());
        const std::string name = BackupFileName(now.fields, image_);
        const std::string stem = folder_ + "/" + name.substr(0, name.size() - 4);
        // A name already taken gets a number: no earlier copy is replaced.
        std::string path = stem + ".eep";
        for (int number = 2; fs::FileExists(path) || fs::FolderExists(path); ++number)
            path = stem + "-" + std::to_string(number) + ".eep";
        try {
            PendingFile file(path);
            file.Write(memory.data(), memory.size());
            file.Commit();
        } catch (const ArchiveError& error) {
            return {"", ShownText(error.what())};
        }
        return {path, ""};
    }

private:
    std::string folder_;
    std::string image_;
};

// One line per remote on standard output, each row in the log, the steps on a terminal.
class SeriesReport final : public SeriesObserver {
public:
    SeriesReport(CommandIo& io, TerminalProgress& progress, const SeriesLog* log, SeriesLogContext context,
                 VirtualProgrammer* virtualBox)
        : io_(io), progress_(progress), log_(log), context_(std::move(context)), virtualBox_(virtualBox)
    {}

    void SetRun(SeriesRun& run) { run_ = &run; }
    const std::string& LogError() const { return logError_; }

    void OnStep(SeriesStep step) override
    {
        if (!io_.errIsTerminal)
            return;
        static constexpr const char* kSteps[] = {"connect a remote...", "programming...",
                                                 "remove the remote..."};
        io_.err << "zunprog: " << kSteps[static_cast<int>(step)] << '\n';
    }

    void OnRemote(const RemoteOutcome& outcome, const SeriesCounts&) override
    {
        progress_.Finish();
        const std::string detail = RemoteDetail(outcome);
        io_.out << "zunprog: remote " << outcome.number << ": " << RemoteResultWords(outcome.result);
        if (!detail.empty())
            io_.out << ": " << ShownText(detail);
        io_.out << " (" << outcome.pagesWritten << " pages written, " << outcome.durationMs << " ms";
        if (!outcome.backupFile.empty())
            io_.out << ", backup " << ShownText(outcome.backupFile);
        io_.out << ")" << std::endl;  // at once: a script may watch the lines as they come
        if (log_ != nullptr
            && !log_->Append(SeriesLogRowOf(outcome, context_, LocalTimeOf(outcome.finishedAt)), logError_))
            run_->Stop();  // a series whose rows are lost is not run on
        if (virtualBox_ != nullptr)
            virtualBox_->CycleEnded();
        if (StopRequests::Requested())
            run_->Stop();
    }

private:
    CommandIo& io_;
    TerminalProgress& progress_;
    const SeriesLog* log_;
    SeriesLogContext context_;
    VirtualProgrammer* virtualBox_;
    SeriesRun* run_ = nullptr;
    std::string logError_;
};

// The files a series writes before it starts: the log (its header, when new) and the backup folder.
int PrepareFiles(const SeriesOptions& options, std::optional<SeriesLog>& log, CommandIo& io)
{
    if (!options.log.empty()) {
        log.emplace(options.log);
        std::string error;
        if (!log->Prepare(error)) {
            io.err << "zunprog series: " << ShownText(error) << '\n';
            return exit_status::kCannotCreate;
        }
    }
    if (!options.backupFolder.empty() && !fs::ForceDirectories(options.backupFolder)) {
        io.err << "zunprog series: cannot create the backup folder \"" << ShownText(options.backupFolder)
               << "\": " << std::strerror(errno) << '\n';
        return exit_status::kCannotCreate;
    }
    return 0;
}

}  // namespace

int RunSeriesCommand(const std::vector<std::string>& args, CommandIo& io)
{
    SeriesOptions options;
    std::string error;
    if (!ParseSeriesOptions(args, true, options, error)) {
        io.err << "zunprog series: " << ShownText(error)
               << "\nusage: zunprog series --port PORT [--count N] [--log FILE] [--backup-folder DIR] "
                  "[--allow-longer-image] [--sim-chip CHIP] [--sim-fault FAULT] [--sim-remotes N] IMAGE\n";
        return exit_status::kUsage;
    }
    std::vector<std::uint8_t> image;
    const int readError = ReadFileBytes(options.image, image);
    if (readError != 0) {
        io.err << "zunprog series: " << (readError == ENOENT ? "cannot open" : "cannot read")
               << " the image \"" << ShownText(options.image) << "\": " << std::strerror(readError) << '\n';
        return exit_status::kNoInput;
    }
    const std::size_t imageSize = image.size();
    if (const int refused =
            RefuseLongerImage("series", options.image, imageSize, options.allowLongerImage, io.err);
        refused != 0)
        return refused;
    std::optional<SeriesLog> log;
    if (const int failed = PrepareFiles(options, log, io); failed != 0)
        return failed;

    TerminalProgress progress(io.err, io.errIsTerminal);
    TMemProg engine(&progress);
    engine.SetPortName(options.port);
    int status = 0;
    const auto virtualBox = AttachVirtualProgrammer(options, engine, io, status);
    if (status != 0)
        return status;
    if (virtualBox)
        virtualBox->UseRemotes(std::max<std::uint32_t>(options.simRemotes, 1));
    const std::uint32_t imageCrc = ImageCrc32(image);
    engine.Image() = std::move(image);

    SeriesSettings settings;
    settings.count = options.count;
    const BackupFolder backups(options.backupFolder, options.image);
    if (!options.backupFolder.empty())
        settings.backup = [&backups](const std::vector<std::uint8_t>& memory, std::uint32_t) {
            return backups.Save(memory);
        };
    // On the virtual programmer time is simulated: the series ends once every remote has been and
    // gone, as fast as it can be simulated.
    SystemSeriesWaiter systemWaiter;
    std::unique_ptr<sim::SimulatedSeriesWaiter> simulatedWaiter;
    if (virtualBox)
        simulatedWaiter = std::make_unique<sim::SimulatedSeriesWaiter>(
            virtualBox->Clock(), [&virtualBox] { virtualBox->TimePassed(); });
    StopAwareWaiter waiter(
        simulatedWaiter ? static_cast<SeriesWaiter&>(*simulatedWaiter) : systemWaiter, !virtualBox,
        [&virtualBox] { return StopRequests::Requested() || (virtualBox && virtualBox->OutOfRemotes()); });
    SeriesReport report(io, progress, log ? &*log : nullptr, {options.image, imageCrc, options.port},
                        virtualBox.get());
    SeriesRun run(engine, report, waiter, settings);
    waiter.SetRun(run);
    report.SetRun(run);

    const StopRequests stopRequests;
    const SeriesEnd end = run.Run();
    progress.Finish();

    const SeriesCounts& counts = run.Counts();
    if (StopRequests::Requested())
        io.err << "zunprog: stopped\n";
    io.out << "zunprog: " << counts.Remotes() << (counts.Remotes() == 1 ? " remote: " : " remotes: ")
           << counts.passed << " passed, " << counts.failed << " failed, " << counts.wrongMemory
           << " wrong memory" << LongerImageNote(imageSize, true) << '\n';
    if (!report.LogError().empty()) {
        io.err << "zunprog series: " << ShownText(report.LogError()) << '\n';
        return exit_status::kCannotCreate;
    }
    if (end == SeriesEnd::PortNotOpened) {
        ReportPortError(options.port, run.LastProbe().failure.linkError, io.err);
        return ResultPortError;
    }
    // Success only when remotes were written and every one passed: nothing connected is no success.
    const bool allPassed = counts.Remotes() > 0 && counts.passed == counts.Remotes();
    return allPassed ? ResultOk : ResultMemoryError;
}

}  // namespace zun::cli
