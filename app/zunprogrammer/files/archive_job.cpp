#include "archive_job.h"

#include "zun/archive/jv_zlib_multiple.h"

#include <exception>

namespace zun::files {

namespace {

// The view's end of the work, on every way out of it.
class WorkShown {
public:
    explicit WorkShown(ArchiveView& view) : view_(view) { view_.ArchiveStarted(); }
    WorkShown(const WorkShown&) = delete;
    WorkShown& operator=(const WorkShown&) = delete;
    ~WorkShown() { view_.ArchiveEnded(); }

private:
    ArchiveView& view_;
};

}  // namespace

ArchiveJob::ArchiveJob(ArchiveView& view) : view_(view) {}

void ArchiveJob::SetShownName(std::function<std::string(const std::string&)> shownName)
{
    shownName_ = std::move(shownName);
}

ArchiveOutcome ArchiveJob::Pack(const std::string& folder, bool recursive, const std::string& package,
                                const std::string& outputFolder)
{
    TJvZlibMultiple archiver;
    archiver.OutputFolder = outputFolder;
    return Run(archiver, [&] { archiver.PackFolderToFile(folder, recursive, package); });
}

ArchiveOutcome ArchiveJob::Unpack(const std::string& package, const std::string& folder)
{
    TJvZlibMultiple archiver;
    return Run(archiver, [&] { archiver.UnpackFile(package, folder, true, true); });
}

// A packing raises no unpacking events and the other way round, so every run carries all of
// them.
ArchiveOutcome ArchiveJob::Run(TJvZlibMultiple& archiver, const std::function<void()>& work)
{
    ArchiveOutcome outcome;
    const auto shown = [this](const std::string& name) { return shownName_ ? shownName_(name) : name; };
    archiver.OnProgress = [this](TJvZlibMultiple&, std::int32_t position, std::int32_t total) {
        view_.ShowProgress(position, total);
    };
    archiver.OnCompressingFile = [this, shown](TJvZlibMultiple&, const std::string& name) {
        view_.ShowCompressingFile(shown(name));
    };
    archiver.OnDecompressingFile = [this, shown](TJvZlibMultiple&, const std::string& name, bool& writeFile) {
        view_.ShowDecompressingFile(shown(name), writeFile);
    };
    archiver.ShowErrorMessage = [&outcome](const std::string& text) { outcome.notice = text; };
    try {
        const WorkShown workShown(view_);
        work();
        outcome.resultFileName = archiver.ResultFileName;
        outcome.skipped = archiver.Skipped;
    } catch (const ArchiveError& error) {
        outcome.failure = ArchiveFailure{error.ErrorKind(), error.what()};
    } catch (const std::exception& error) {
        outcome.failure = ArchiveFailure{std::nullopt, error.what()};
    }
    return outcome;
}

}  // namespace zun::files
