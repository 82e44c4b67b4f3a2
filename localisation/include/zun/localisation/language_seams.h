#pragma once

#include <QString>

#include <optional>

namespace zun {

// Asks the user for a language file (an open-file box).
class LanguageFileChooser {
public:
    virtual ~LanguageFileChooser() = default;
    // `filter` is in the Windows form "Description |*.ext". Returns the chosen path,
    // nullopt when the user cancels.
    virtual std::optional<QString> ChooseLanguageFile(const QString& initialFolder,
                                                      const QString& filter) = 0;
};

// Shows the user a fault found in a language file.
class LanguageErrorSink {
public:
    virtual ~LanguageErrorSink() = default;
    virtual void ReportLanguageError(const QString& message) = 0;
};

}  // namespace zun
