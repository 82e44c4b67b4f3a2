#include "batch_run.h"

#include "archive_job.h"
#include "batch_messages.h"
#include "refused_name.h"
#include "working_folder_paths.h"
#include "zun/app/archive_exit_status.h"
#include "zun/archive/file_system.h"
#include "zun/archive/path_text.h"

namespace zun::batch {

namespace {

// A name is looked for in a folder only when it names no drive.
bool MayResolve(const std::string& name)
{
    return !name.empty() && !path_text::StartsWithDriveLetter(name);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder + fs::kPathDelimiter + name;
}

void Request(const std::function<void()>& request)
{
    if (request)
        request();
}

void ShowBox(const BatchRequests& window, MessageKind kind, const std::string& text)
{
    if (window.showMessage)
        window.showMessage(kind, text);
}

BatchOutcome Closing(BatchSwitch ran, const BatchParts& parts, int exitStatus)
{
    Request(parts.window.requestClose);
    return BatchOutcome{ran, exitStatus, true};
}

// A failed archiver run ends the batch run with its text in an error box and the window staying.
BatchOutcome Failed(BatchSwitch ran, const BatchParts& parts, const files::ArchiveFailure& failure)
{
    ShowBox(parts.window, MessageKind::Error, failure.text);
    const int status = failure.kind ? exit_status::ForArchiveError(ArchiveError(*failure.kind, failure.text))
                                    : exit_status::kSoftware;
    return BatchOutcome{ran, status, false};
}

// A name the run would write under that no file may have ("*", "a?.eez"): an error box naming
// it, before anything is written.
bool RefusesName(const BatchParts& parts, const std::string& name)
{
    const std::optional<std::string> refusal =
        app::RefusedNameMessage(name, parts.window.Text(app::ResultTextId::UnusableName));
    if (refusal)
        ShowBox(parts.window, MessageKind::Error, *refusal);
    return refusal.has_value();
}

BatchOutcome RunPacking(const BatchRequest& request, const BatchParts& parts, const WorkingFolderPaths& paths)
{
    const std::string& source = request.sourceFolder;
    std::string name = request.packageName;
    const std::string& destination = request.destinationFolder;
    parts.view.ShowSrcFolder(source);
    parts.view.ShowFileName(name);
    parts.view.ShowDestFolder(destination);
    if (RefusesName(parts, name))
        return Closing(request.kind, parts, exit_status::kUsage);
    // Packing a folder that is not there would report an empty package as done.
    if (!fs::FolderExists(paths.OnDisk(source))) {
        ShowBox(parts.window, MessageKind::Error, std::string(kNoSourceFolderPrefix) + source);
        return Closing(request.kind, parts, exit_status::kNoInput);
    }

    if (MayResolve(name) && fs::FileExists(paths.OnDisk(Joined(source, name)))) {
        name = Joined(source, name);
        parts.view.ShowFileName(name);
    }
    if (!name.empty() && !path_text::HasExtension(name, path_text::kPackageExtension)) {
        name = path_text::ChangeFileExt(name, path_text::kPackageExtension);
        parts.view.ShowFileName(name);
    }
    // The archiver names a package without a given name inside the destination folder.
    const bool resultFromRelative =
        name.empty() ? WorkingFolderPaths::IsRelative(destination) : WorkingFolderPaths::IsRelative(name);
    const bool sourceRelative = WorkingFolderPaths::IsRelative(source);

    files::ArchiveJob job(parts.progress);
    job.SetShownName(
        [&paths, sourceRelative](const std::string& file) { return paths.Shown(file, sourceRelative); });
    const bool recursive = request.kind == BatchSwitch::PackRecursive;
    const files::ArchiveOutcome packed =
        job.Pack(paths.OnDisk(source), recursive, paths.OnDisk(name), paths.OnDisk(destination));
    if (packed.failure)
        return Failed(request.kind, parts, *packed.failure);
    if (!packed.notice.empty())
        ShowBox(parts.window, MessageKind::Error, packed.notice);

    name = paths.Shown(packed.resultFileName, resultFromRelative);
    parts.view.ShowFileName(name);
    parts.view.ShowResult(name);
    // Without a package the archiver's empty-folder message has said why.
    if (name.empty())
        return Closing(request.kind, parts, exit_status::kNoInput);
    ShowBox(parts.window, MessageKind::Information, PackingDoneMessage(source, name));
    return Closing(request.kind, parts, exit_status::kSuccess);
}

BatchOutcome RunUnpacking(const BatchRequest& request, const BatchParts& parts,
                          const WorkingFolderPaths& paths)
{
    std::string package = request.packageName;
    parts.view.ShowFileName(package);
    if (MayResolve(package) && fs::FileExists(paths.OnDisk(Joined(request.programFolder, package)))) {
        package = Joined(request.programFolder, package);
        parts.view.ShowFileName(package);
    }
    if (!path_text::HasExtension(package, path_text::kPackageExtension)) {
        ShowBox(parts.window, MessageKind::Error, std::string(kOnlyPackagesMessage));
        return Closing(request.kind, parts, exit_status::kUsage);
    }
    if (!fs::FileExists(paths.OnDisk(package))) {
        ShowBox(parts.window, MessageKind::Error, std::string(kNoFileMessage));
        return Closing(request.kind, parts, exit_status::kNoInput);
    }
    const std::string& destination = request.destinationFolder;
    parts.view.ShowDestFolder(destination);
    const bool destinationRelative = WorkingFolderPaths::IsRelative(destination);

    files::ArchiveJob job(parts.progress);
    job.SetShownName([&paths, destinationRelative](const std::string& file) {
        return paths.Shown(file, destinationRelative);
    });
    const files::ArchiveOutcome unpacked = job.Unpack(paths.OnDisk(package), paths.OnDisk(destination));
    if (unpacked.failure)
        return Failed(request.kind, parts, *unpacked.failure);

    const std::string image = paths.Shown(unpacked.resultFileName, destinationRelative);
    parts.view.ShowFileName(image);
    parts.view.ShowResult(image);
    // Records the archiver passed over as unsafe are named under the message, never kept silent.
    const std::string skipped = SkippedRecordsText(unpacked.skipped);
    const std::string skippedLine = skipped.empty() ? skipped : std::string(kLineBreak) + skipped;
    if (!unpacked.resultFileName.empty() && fs::FileExists(unpacked.resultFileName)) {
        ShowBox(parts.window, MessageKind::Information,
                UnpackingDoneMessage(package, destination) + skippedLine);
        return Closing(request.kind, parts, exit_status::kSuccess);
    }
    ShowBox(parts.window, MessageKind::Error, std::string(kNoFileMessage) + skippedLine);
    return Closing(request.kind, parts, exit_status::kNoInput);
}

}  // namespace

BatchOutcome RunBatch(const BatchRequest& request, const BatchParts& parts, const std::string& workingFolder)
{
    const WorkingFolderPaths paths(workingFolder);
    switch (request.kind) {
    case BatchSwitch::Pack:
    case BatchSwitch::PackRecursive:
        return RunPacking(request, parts, paths);
    case BatchSwitch::Unpack:
        return RunUnpacking(request, parts, paths);
    case BatchSwitch::CompressionMode:
        Request(parts.window.showCompressionMode);
        break;
    case BatchSwitch::Help:
        Request(parts.window.showHelpWindow);
        break;
    case BatchSwitch::None:
    case BatchSwitch::Other:
        break;
    }
    return BatchOutcome{request.kind, exit_status::kSuccess, false};
}

BatchOutcome RunBatchCommandLine(const std::vector<std::string>& args, const std::string& programFolder,
                                 const BatchParts& parts, const std::string& workingFolder)
{
    return RunBatch(ParseBatchCommandLine(args, programFolder), parts, workingFolder);
}

}  // namespace zun::batch
