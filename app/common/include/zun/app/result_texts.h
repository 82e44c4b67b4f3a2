#pragma once

#include <string_view>
#include <vector>

// The catalogue of the texts the program's boxes show: every entry of a language file's
// [OTHER] section, with its built-in (Polish, UTF-8) text and the arguments it is filled with.
// The window's boxes, the language-file tests and zunprog read it; no Qt.
namespace zun::app {

// A programming cycle's result as the engine reports it.
enum class CycleResult {
    Success = 0,  // every page written and verified
    PortNotOpened = 1,
    NoAnswer = 2,  // the remote did not free the bus
    WriteFailed = 3,  // writing or verifying failed
};

// The named result of an engine's result code; a code past the known ones is a failed write.
CycleResult CycleResultOf(int code);

enum class ResultTextId {
    Version,
    MissingFile,
    UpdateOk,
    UpdatePort,
    UpdateInit,
    UpdateMemory,
    UnknownFormat,
    CaptionError,
    CaptionInfo,
    DocumentNotOpened,
    DocumentNotOpenedAdvice,
    ClosingAfterUpdate,
    Copyright,
    NoImageInPackage,
    // A failure's detail, built from the engine's record of it: the phase, then what was refused
    // or failed, the polling that ran out, the pages written before.
    DetailLinkOpen,
    DetailBusRecovery,
    DetailBusClockLow,
    DetailBusDataLow,
    DetailPageWrite,
    DetailReadSetup,
    DetailNotDelivered,
    DetailDiffers,
    DetailPagesDiffer,
    DetailNoPageTookHold,
    DetailBusBusy,
    DetailControlByte,
    DetailWordAddress,
    DetailDataByte,
    DetailFailedCall,
    DetailPolling,
    DetailPagesWritten,
    // Reading the remote's memory into a file, the backup before an update, saved files.
    ReadFailed,
    ReadSaved,
    BackupFailed,
    SaveFailed,
    UnusableName,
};

// A text that is no pattern is shown as it stands, a "%" included.
inline constexpr int kNotAPattern = -1;

struct ResultText {
    ResultTextId id;
    std::string_view key;  // in the language file's [OTHER] section
    std::string_view builtIn;
    int arguments;  // the texts a pattern's "%s" take in turn, or kNotAPattern
};

// Every text, in the order of the language files' [OTHER] section.
const std::vector<ResultText>& ResultTexts();
const ResultText& TextOf(ResultTextId id);
// The text of a cycle's result box.
const ResultText& TextOf(CycleResult result);

}  // namespace zun::app
