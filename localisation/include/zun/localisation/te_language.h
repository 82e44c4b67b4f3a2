#pragma once

#include "zun/localisation/language_context.h"
#include "zun/localisation/language_entry.h"
#include "zun/localisation/translatable_window.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QObject;

namespace zun {

class LanguageFileReader;

// Current language values, process-wide: they always describe the language file that any
// window applied last. The search command sends CurrentAbbr.
extern QString CurrentLanguage;  // initially "english"
extern QString CurrentAbbr;  // initially "en"
extern int CurrentCharset;  // initially 1 (DEFAULT_CHARSET)

// What the application knows about a hint that is about to be shown.
struct HintInfo {
    QObject* control = nullptr;
    QPoint cursorPos;
};

// The character set last given to the font of the application's hint windows by
// TELanguage::HintShowHandler; -1 before the first hint.
int HintWindowCharset();

// The language component: one per translated window (main window, language dialog, about
// window). It translates its window from a language file in the "lang" folder beside the
// program, keeps the "OTHER" texts of the file it applied last for LookupText, and records
// the current language file in the settings file ([Language] Lang). Every translation also
// switches Qt's own texts to the language the file names ([Language] Abbr, see
// qt_translations.h).
//
// Operations that write the settings file throw IniWriteError ("Unable to write to <path>");
// Qt cannot carry exceptions through its event loop, so creation handlers catch it, and paint
// and show handlers use ReapplyCurrentLanguage, which reports it once instead.
// Faults inside a language file never throw: translating stops there and the fault is shown
// once per file through the context's error sink.
class TELanguage {
public:
    static constexpr int kOtherCapacity = 101;  // "OTHER" entries kept, indices 0 to 100

    TELanguage();  // LanguageContext::ForThisProgram()
    explicit TELanguage(LanguageContext context);

    QString LanguageFolder() const;
    QString SettingsFileName() const;
    // Appends one language name per "*.lng" file in the language folder, by name.
    void ListLanguages(QStringList& list) const;

    void SelectLanguage(TranslatableWindow& window, const QString& name);
    // The re-application rule: SelectLanguage with CurrentLanguage, called by the main window
    // and the language dialog on every paint and by the about window on every showing. Qt
    // cannot carry an error out of a paint handler, and a settings file that cannot be written
    // would fail at every repaint, so that error is shown once through the error sink instead
    // of being thrown (the window keeps its texts: SelectLanguage stops before translating).
    void ReapplyCurrentLanguage(TranslatableWindow& window);
    void ChooseLanguageFile(TranslatableWindow& window);
    void LoadLanguageSetting(TranslatableWindow& window);
    void TranslateForm(TranslatableWindow& window, const QString& file);

    static LanguageEntry SplitEntry(const QString& line) { return SplitLanguageEntry(line); }
    void SetComponentCharset(TranslatableComponent& component) const;
    QString LookupText(const QString& key, const QString& defaultText) const;
    // The application's show-hint handler. It reads only CurrentCharset, so it stays valid
    // after the window that installed it is gone.
    static void HintShowHandler(QString& hintText, bool& canShow, HintInfo& hintInfo);

    // The creation rule of every window with a language component: with a settings file
    // LoadLanguageSetting, without one ChooseLanguageFile. (The window then installs the
    // show-hint handler, see HintShowHook.)
    void ApplyCreationRule(TranslatableWindow& window);

    const std::array<QString, kOtherCapacity>& Keys() const { return FKeys; }
    const std::array<QString, kOtherCapacity>& Texts() const { return FTexts; }
    std::int32_t LastIndex() const { return FLastIndex; }
    const QString& LangFile() const { return FLangFile; }
    const QString& Language() const { return FLanguage; }
    const QString& Abbr() const { return FAbbr; }
    std::int32_t Charset() const { return FCharset; }

private:
    void WriteLanguageSetting();
    void ApplyLanguageAndFont(TranslatableWindow& window, const LanguageFileReader& file);
    void ApplyWindowSection(TranslatableWindow& window, const LanguageFileReader& file);
    void ApplyWindowEntry(TranslatableWindow& window, const LanguageEntry& entry);
    void LoadOtherTexts(const std::shared_ptr<const LanguageFileReader>& file);
    void IndexOtherTexts();
    void ReportOnce(const QString& file, const QString& message) const;

    std::array<QString, kOtherCapacity> FKeys;
    std::array<QString, kOtherCapacity> FTexts;
    std::int32_t FLastIndex = 0;
    QString FLangFile;
    QString FLanguage;
    QString FAbbr;
    std::int32_t FCharset = 0;

    LanguageContext context_;
    // The file whose "OTHER" texts the table holds (null before the first), and the table's
    // keys with the index of the first entry of each, for LookupText.
    std::shared_ptr<const LanguageFileReader> otherTextsFrom_;
    QHash<QString, int> otherIndex_;
};

}  // namespace zun
