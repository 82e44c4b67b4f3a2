#include "outcome_messages.h"

#include "failure_detail_text.h"
#include "programmer_session.h"

#include <QDir>

namespace zun::app {

namespace {

using session::Command;
using session::Outcome;
using session::Result;

bool EngineFailed(const Outcome& outcome)
{
    return outcome.result == Result::PortNotOpened || outcome.result == Result::NoAnswer
        || outcome.result == Result::MemoryFailed;
}

// A port that exists but would not open: the system's reason helps the user more than any advice
// (a missing permission names the group to join). A remote that did not answer or take its
// image: where on the bus it stopped and what it saw there.
QString FailureDetail(const Outcome& outcome, const TextLookup& lookup)
{
    if (outcome.result == Result::PortNotOpened) {
        return outcome.portError;
    }
    return FailureDetailText(outcome.failure, lookup);
}

// A read's box: the port's and the unanswered bus's are the update's own; a read that failed
// later says so.
QString ReadFailureText(const Outcome& outcome, const TextLookup& lookup)
{
    if (outcome.result == Result::MemoryFailed) {
        return LookedUpText(ResultTextId::ReadFailed, lookup);
    }
    return UpdateResultMessage(outcome.EngineCode(), outcome.port.shownName, lookup).text;
}

OutcomeBox SaveFailed(const Outcome& outcome, const TextLookup& lookup)
{
    return {MessageKind::Error, LookedUpText(ResultTextId::SaveFailed, lookup) + outcome.savedFile,
            outcome.saveError};
}

}  // namespace

std::optional<OutcomeBox> OutcomeMessage(const Outcome& outcome, const TextLookup& lookup)
{
    if (outcome.result == Result::Busy || outcome.result == Result::NothingToSave
        || outcome.result == Result::Stopped) {
        return std::nullopt;
    }
    switch (outcome.command) {
    case Command::Update: {
        if (outcome.result == Result::NoImage) {
            const UserMessage missing = MissingFileMessage(outcome.image, lookup);
            return OutcomeBox{missing.kind, missing.text, QString()};
        }
        const UserMessage message = UpdateResultMessage(outcome.EngineCode(), outcome.port.shownName, lookup);
        return OutcomeBox{message.kind, message.text,
                          outcome.result == Result::Success ? QString() : FailureDetail(outcome, lookup)};
    }
    case Command::Backup: {
        const QString backupFailed =
            LookedUpText(ResultTextId::BackupFailed, lookup) + QLatin1String("\r\n\r\n");
        if (EngineFailed(outcome)) {
            return OutcomeBox{MessageKind::Error, backupFailed + ReadFailureText(outcome, lookup),
                              FailureDetail(outcome, lookup)};
        }
        if (outcome.result == Result::SaveFailed) {
            OutcomeBox box = SaveFailed(outcome, lookup);
            box.text.prepend(backupFailed);
            return box;
        }
        return std::nullopt;
    }
    case Command::Read:
        if (EngineFailed(outcome)) {
            return OutcomeBox{MessageKind::Error, ReadFailureText(outcome, lookup),
                              FailureDetail(outcome, lookup)};
        }
        return std::nullopt;
    case Command::SaveMemory:
        if (outcome.result == Result::SaveFailed) {
            return SaveFailed(outcome, lookup);
        }
        return OutcomeBox{MessageKind::Information,
                          LookedUpText(ResultTextId::ReadSaved, lookup) + outcome.savedFile, QString()};
    case Command::SaveTrace:
        if (outcome.result == Result::SaveFailed) {
            return SaveFailed(outcome, lookup);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<OutcomeBox> LoadMessage(const files::LoadedFile& loaded, const QString& fileName,
                                      const TextLookup& lookup)
{
    switch (loaded.stop) {
    case files::LoadStop::UnpackFailed:
        return OutcomeBox{MessageKind::Error,
                          QDir::toNativeSeparators(fileName) + QLatin1String("\r\n") + loaded.reason,
                          QString()};
    case files::LoadStop::ImageMissing:
    case files::LoadStop::ReadFailed:
        return OutcomeBox{MessageKind::Error, loaded.reason, QString()};
    case files::LoadStop::NoImageInPackage:
        return OutcomeBox{MessageKind::Error,
                          LookedUpText(ResultTextId::NoImageInPackage, lookup)
                              + QDir::toNativeSeparators(loaded.fileName),
                          QString()};
    case files::LoadStop::UnknownModel: {
        const UserMessage unknown = UnknownModelMessage(lookup);
        return OutcomeBox{unknown.kind, unknown.text, QString()};
    }
    case files::LoadStop::None:
    case files::LoadStop::Busy:
        break;
    }
    return std::nullopt;
}

}  // namespace zun::app
