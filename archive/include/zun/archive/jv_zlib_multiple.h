#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "zun/archive/byte_stream.h"
#include "zun/archive/skipped_records.h"

namespace zun {

class RecordSink;
class TJvZlibMultiple;

using TFileBeforeWriteEvent =
    std::function<void(TJvZlibMultiple& Sender, const std::string& FileName, bool& WriteFile)>;
using TFileAfterWriteEvent =
    std::function<void(TJvZlibMultiple& Sender, const std::string& FileName, std::uint32_t FileSize)>;
using TProgressEvent =
    std::function<void(TJvZlibMultiple& Sender, std::int32_t Position, std::int32_t Total)>;
using TFileEvent = std::function<void(TJvZlibMultiple& Sender, const std::string& FileName)>;
using TNotifyEvent = std::function<void(TJvZlibMultiple& Sender)>;
// Shows the one message the archiver raises itself, modally, as an error with one OK button.
using TMessageSeam = std::function<void(const std::string& Text)>;

// Shown when a folder was packed without a package name and held no image to name it after.
inline constexpr std::string_view kNothingToPackMessage =
    "W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!";

// The package archiver: packs the images (.eep) and instruction documents (.pdf) of a folder
// into one package (.eez) and unpacks packages. Every failure raises ArchiveError with the text
// for the user; every file it opens is closed before an operation returns. Paths are host
// texts (UTF-8 with "/"); names inside a package are stored in CodePage with "\".
class TJvZlibMultiple {
public:
    TJvZlibMultiple();
    TJvZlibMultiple(const TJvZlibMultiple&) = delete;
    TJvZlibMultiple& operator=(const TJvZlibMultiple&) = delete;
    virtual ~TJvZlibMultiple() = default;

    // Packing keeps each file's folder relative to the packed folder.
    bool StorePaths = true;
    // Packing opens source files without denying writers (see ReadOnlyFileStream for POSIX).
    bool IgnoreExclusive = false;
    // Packing: the package written, or empty when nothing was written. Unpacking: the target
    // path of the last image record met, also when its file was skipped or withheld.
    std::string ResultFileName;
    // Packing: the folder a package without a given name goes into; set by the first image met
    // when empty.
    std::string OutputFolder;
    // Unpacking: the records of the last unpacking that were passed over because their folder or
    // name could not be used safely, by reason (SkippedRecordsText words them).
    SkippedRecords Skipped;
    // iconv's name for the single-byte code page of stored names: Windows' ANSI code page of the
    // program's Polish home, so packages made there unpack here with the right names.
    std::string CodePage = "CP1250";

    // Raised before a stored file is unpacked; WriteFile false decompresses without a file.
    TFileBeforeWriteEvent OnDecompressingFile;
    // Raised after a stored file is decompressed, with the number of bytes its stream held.
    TFileAfterWriteEvent OnDecompressedFile;
    // Raised through NotifyProgress after every take of 1024 bytes and the final empty take.
    TProgressEvent OnProgress;
    // Raised before a source file is compressed, once it is open.
    TFileEvent OnCompressingFile;
    // Raised after a source file is compressed, before its record's sizes are filled in.
    TFileEvent OnCompressedFile;
    // Raised once after UnpackFile has unpacked a whole package.
    TNotifyEvent OnCompletedAction;
    // Where the empty-folder message goes; writes to standard error until the caller sets it.
    TMessageSeam ShowErrorMessage;

    // Returns the whole package, positioned at its first byte.
    MemoryStream PackFolderToStream(const std::string& Folder, bool Recursive);
    // Packs and writes the package, each record into the package's temporary file as it is made
    // (the memory needed does not grow with the package); a former package of that name stays
    // until the new one is complete and is untouched when packing fails.
    void PackFolderToFile(const std::string& Folder, bool Recursive, const std::string& FileName);
    // Unpacks the records from the stream's position to its end into Folder.
    void UnpackStream(ByteStream& Stream, const std::string& Folder, bool Overwrite, bool UseStoredPaths);
    // Unpacks a package file, then raises OnCompletedAction.
    void UnpackFile(const std::string& FileName, const std::string& Folder, bool Overwrite,
                    bool UseStoredPaths);

    // Every progress report passes through here; raises OnProgress when it is set.
    virtual void NotifyProgress(std::int32_t Position, std::int32_t Total);

private:
    // The folder scan with the naming rule, every taken file's record going into package.
    void PackFolderInto(const std::string& Folder, bool Recursive, RecordSink& package);
};

}  // namespace zun
