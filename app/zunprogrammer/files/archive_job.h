#pragma once

#include "zun/archive/archive_error.h"
#include "zun/archive/skipped_records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zun {
class TJvZlibMultiple;
}

namespace zun::files {

// What shows a run of the archiver while it works: the window's status bar and progress bar, the
// batch line's stand-ins. Each event shows nothing unless the view says otherwise.
class ArchiveView {
public:
    virtual ~ArchiveView() = default;

    // The work begins: the hourglass, status panel 1 emptied, the progress bar emptied.
    virtual void ArchiveStarted() {}
    // The archiver's events (OnCompressingFile, OnDecompressingFile, OnProgress): the file about
    // to be packed or unpacked, named as the job's caller shows names, and how far the work has
    // come. Every file is unpacked: WriteFile is left as the archiver set it.
    virtual void ShowCompressingFile(const std::string& /*FileName*/) {}
    virtual void ShowDecompressingFile(const std::string& /*FileName*/, bool& /*WriteFile*/) {}
    virtual void ShowProgress(std::int32_t /*Position*/, std::int32_t /*Total*/) {}
    // The work has ended, done or failed: the hourglass goes.
    virtual void ArchiveEnded() {}
};

// Why a run failed: what the caller decides on (the archive's kind of error; none for any other
// error, a fault of the program) and the text the user is shown.
struct ArchiveFailure {
    std::optional<ArchiveError::Kind> kind;
    std::string text;
};

// How a run ended.
struct ArchiveOutcome {
    // Packing: the package written. Unpacking: the last image the package held. Empty: none.
    std::string resultFileName;
    // The archiver's own message when a folder held nothing to pack: the caller shows it as an
    // error.
    std::string notice;
    // Unpacking: the records passed over as unsafe, by reason (none while packing).
    SkippedRecords skipped;
    std::optional<ArchiveFailure> failure;
};

// One run of the package archiver for the compression tab, the batch line and loading a
// package: its events reach the view from the start of the work to its end (also when the work
// fails), and a failure comes back with its kind and its text; nothing is thrown.
class ArchiveJob {
public:
    explicit ArchiveJob(ArchiveView& view);
    virtual ~ArchiveJob() = default;

    // How the view is given the names of the files the archiver reports (by default as the
    // archiver has them).
    void SetShownName(std::function<std::string(const std::string&)> shownName);

    // Packs the images and documents of `folder` (with its sub-folders when `recursive`) into
    // `package`; a package without a name is named after the first image and goes into
    // `outputFolder`, or beside that image when that is empty too.
    ArchiveOutcome Pack(const std::string& folder, bool recursive, const std::string& package,
                        const std::string& outputFolder = {});
    // Unpacks `package` into `folder` with its stored folders, replacing files of the same names.
    // (Virtual for the tests' stand-ins of what an unpacking may end in.)
    virtual ArchiveOutcome Unpack(const std::string& package, const std::string& folder);

private:
    ArchiveOutcome Run(TJvZlibMultiple& archiver, const std::function<void()>& work);

    ArchiveView& view_;
    std::function<std::string(const std::string&)> shownName_;
};

}  // namespace zun::files
