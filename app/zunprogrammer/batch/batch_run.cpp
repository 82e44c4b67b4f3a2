#include "batch_run.h"

#include <exception>

#include "batch_messages.h"
#include "refused_name.h"
#include "working_folder_paths.h"
#include "zun/app/archive_exit_status.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/jv_zlib_multiple.h"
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

// Runs one archiver operation the way the window's start-up does: an error ends the batch run
// with its text in an error box and the window staying, the cursor restored. Returns the exit
// status of the failure, or exit_status::kSuccess when the operation returned.
template <class Operation>
int RunArchiverOperation(BatchHost& host, Operation&& operation)
{
    try {
        operation();
        return exit_status::kSuccess;
    } catch (const ArchiveError& error) {
        host.SetBusyCursor(false);
        host.ShowMessage(MessageKind::Error, error.what());
        return exit_status::ForArchiveError(error);
    } catch (const std::exception& error) {
        host.SetBusyCursor(false);
        host.ShowMessage(MessageKind::Error, error.what());
        return exit_status::kSoftware;
    }
}

void StartArchiverWork(BatchHost& host)
{
    host.SetBusyCursor(true);
    host.SetStatusPanel1Text({});
    host.ResetProgressBar();
}

void InstallProgress(TJvZlibMultiple& archiver, BatchHost& host)
{
    archiver.OnProgress = [&host](TJvZlibMultiple&, std::int32_t position, std::int32_t total) {
        host.ShowProgress(position, total);
    };
}

BatchOutcome Closing(BatchSwitch ran, BatchHost& host, int exitStatus)
{
    host.RequestClose();
    return BatchOutcome{ran, exitStatus, true};
}

// A name the run would write under that no file may have ("*", "a?.eez"): an error box naming
// it, before anything is written.
bool RefusesName(BatchHost& host, const std::string& name)
{
    const std::optional<std::string> refusal =
        app::RefusedNameMessage(name, host.Text(app::ResultTextId::UnusableName));
    if (refusal)
        host.ShowMessage(MessageKind::Error, *refusal);
    return refusal.has_value();
}

BatchOutcome RunPacking(const BatchRequest& request, BatchHost& host, const WorkingFolderPaths& paths)
{
    host.SetSrcFolderText(request.sourceFolder);
    host.SetFilenameText(request.packageName);
    host.SetDestFolderText(request.destinationFolder);
    if (RefusesName(host, host.FilenameText()))
        return Closing(request.kind, host, exit_status::kUsage);
    const std::string source = host.SrcFolderText();
    // Packing a folder that is not there would report an empty package as done.
    if (!fs::FolderExists(paths.OnDisk(source))) {
        host.ShowMessage(MessageKind::Error, std::string(kNoSourceFolderPrefix) + source);
        return Closing(request.kind, host, exit_status::kNoInput);
    }

    TJvZlibMultiple archiver;
    const std::string destination = host.DestFolderText();
    archiver.OutputFolder = paths.OnDisk(destination);

    std::string name = host.FilenameText();
    if (MayResolve(name) && fs::FileExists(paths.OnDisk(Joined(source, name)))) {
        name = Joined(source, name);
        host.SetFilenameText(name);
    }
    if (!name.empty() && !path_text::HasExtension(name, path_text::kPackageExtension)) {
        name = path_text::ChangeFileExt(name, path_text::kPackageExtension);
        host.SetFilenameText(name);
    }
    // The archiver names a package without a given name inside the destination folder.
    const bool resultFromRelative =
        name.empty() ? WorkingFolderPaths::IsRelative(destination) : WorkingFolderPaths::IsRelative(name);
    const bool sourceRelative = WorkingFolderPaths::IsRelative(source);

    StartArchiverWork(host);
    InstallProgress(archiver, host);
    archiver.OnCompressingFile = [&host, &paths, sourceRelative](TJvZlibMultiple&, const std::string& file) {
        host.ShowCompressingFile(paths.Shown(file, sourceRelative));
    };
    archiver.ShowErrorMessage = [&host](const std::string& text) { host.ShowPackerMessage(text); };

    const bool recursive = request.kind == BatchSwitch::PackRecursive;
    const int failure = RunArchiverOperation(
        host, [&] { archiver.PackFolderToFile(paths.OnDisk(source), recursive, paths.OnDisk(name)); });
    if (failure != exit_status::kSuccess)
        return BatchOutcome{request.kind, failure, false};

    name = paths.Shown(archiver.ResultFileName, resultFromRelative);
    host.SetFilenameText(name);
    host.SetBusyCursor(false);
    host.ResetProgressBar();
    host.SetStatusPanel1Text(name);
    // Without a package the archiver has shown its empty-folder message already.
    if (name.empty())
        return Closing(request.kind, host, exit_status::kNoInput);
    host.ShowMessage(MessageKind::Information, PackingDoneMessage(source, name));
    return Closing(request.kind, host, exit_status::kSuccess);
}

BatchOutcome RunUnpacking(const BatchRequest& request, BatchHost& host, const WorkingFolderPaths& paths)
{
    host.SetFilenameText(request.packageName);
    std::string package = host.FilenameText();
    if (MayResolve(package) && fs::FileExists(paths.OnDisk(Joined(request.programFolder, package)))) {
        package = Joined(request.programFolder, package);
        host.SetFilenameText(package);
    }
    if (!path_text::HasExtension(package, path_text::kPackageExtension)) {
        host.ShowMessage(MessageKind::Error, std::string(kOnlyPackagesMessage));
        return Closing(request.kind, host, exit_status::kUsage);
    }
    if (!fs::FileExists(paths.OnDisk(package))) {
        host.ShowMessage(MessageKind::Error, std::string(kNoFileMessage));
        return Closing(request.kind, host, exit_status::kNoInput);
    }
    host.SetDestFolderText(request.destinationFolder);
    const std::string destination = host.DestFolderText();
    const bool destinationRelative = WorkingFolderPaths::IsRelative(destination);

    TJvZlibMultiple archiver;
    StartArchiverWork(host);
    InstallProgress(archiver, host);
    archiver.OnDecompressingFile =
        [&host, &paths, destinationRelative](TJvZlibMultiple&, const std::string& file, bool& writeFile) {
            host.ShowDecompressingFile(paths.Shown(file, destinationRelative), writeFile);
        };

    const int failure = RunArchiverOperation(
        host, [&] { archiver.UnpackFile(paths.OnDisk(package), paths.OnDisk(destination), true, true); });
    if (failure != exit_status::kSuccess)
        return BatchOutcome{request.kind, failure, false};

    const std::string image = paths.Shown(archiver.ResultFileName, destinationRelative);
    host.SetFilenameText(image);
    host.SetBusyCursor(false);
    host.ResetProgressBar();
    host.SetStatusPanel1Text(image);
    if (!archiver.ResultFileName.empty() && fs::FileExists(archiver.ResultFileName)) {
        host.ShowMessage(MessageKind::Information, UnpackingDoneMessage(package, destination));
        return Closing(request.kind, host, exit_status::kSuccess);
    }
    host.ShowMessage(MessageKind::Error, std::string(kNoFileMessage));
    return Closing(request.kind, host, exit_status::kNoInput);
}

}  // namespace

BatchOutcome RunBatch(const BatchRequest& request, BatchHost& host, const std::string& workingFolder)
{
    const WorkingFolderPaths paths(workingFolder);
    switch (request.kind) {
    case BatchSwitch::Pack:
    case BatchSwitch::PackRecursive:
        return RunPacking(request, host, paths);
    case BatchSwitch::Unpack:
        return RunUnpacking(request, host, paths);
    case BatchSwitch::CompressionMode:
        host.ShowCompressionMode();
        break;
    case BatchSwitch::Help:
        host.ShowHelpWindow();
        break;
    case BatchSwitch::None:
    case BatchSwitch::Other:
        break;
    }
    return BatchOutcome{request.kind, exit_status::kSuccess, false};
}

BatchOutcome RunBatchCommandLine(const std::vector<std::string>& args, const std::string& programFolder,
                                 BatchHost& host, const std::string& workingFolder)
{
    return RunBatch(ParseBatchCommandLine(args, programFolder), host, workingFolder);
}

}  // namespace zun::batch
