#pragma once

#include "zun/localisation/language_context.h"
#include "zun/localisation/te_language.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zun::test {

// Answers the open-file box from a script, and remembers what it was asked.
class ScriptedChooser final : public LanguageFileChooser {
public:
    QStringList answers;  // taken from the front; an empty answer or none: the user cancels
    QStringList askedFolders;
    QStringList askedFilters;

    std::optional<QString> ChooseLanguageFile(const QString& initialFolder, const QString& filter) override
    {
        askedFolders.append(initialFolder);
        askedFilters.append(filter);
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
};

class RecordingErrorSink final : public LanguageErrorSink {
public:
    QStringList messages;
    void ReportLanguageError(const QString& message) override { messages.append(message); }
};

// A program in a fresh temporary folder: <tmp>/prog/ZUNProgrammer with its lang/ folder,
// and a user configuration folder <tmp>/config. Resets the process-wide language values.
class LangSandbox {
public:
    LangSandbox();

    QString ProgramFolder() const;  // with trailing "/"
    QString LangFolder() const;  // with trailing "/"
    QString BesideSettingsPath() const;
    QString ConfigFolder() const;

    // Writes lang/<name> with exactly these bytes; returns its path.
    QString WriteLanguageFile(const QString& name, const QByteArray& bytes) const;
    QString WriteFile(const QString& path, const QByteArray& bytes) const;
    static QByteArray ReadFile(const QString& path);

    LanguageContext Context() const;
    std::unique_ptr<TELanguage> MakeLanguage() const;

    bool programFolderWritable = true;
    std::shared_ptr<ScriptedChooser> chooser = std::make_shared<ScriptedChooser>();
    std::shared_ptr<RecordingErrorSink> errors = std::make_shared<RecordingErrorSink>();

private:
    QTemporaryDir dir_;
    QString programPath_;
};

// Dates the file back, so that any later rewrite shows in its modification time (a write
// replaces the file and gives it the current time). False when the time cannot be set.
bool BackdateFile(const QString& path, const QDateTime& time);

// The body with "CharSet=<charset>" in its [Font] section (a [Font] section is added in
// front when the body has none).
QByteArray LanguageFileBytes(const char* charset, const QByteArray& body);

}  // namespace zun::test
