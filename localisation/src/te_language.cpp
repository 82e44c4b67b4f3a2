#include "zun/localisation/te_language.h"

#include "file_stamp.h"
#include "font_size.h"
#include "language_error_log.h"
#include "language_file_cache.h"
#include "zun/localisation/ini_file.h"
#include "zun/localisation/language_file_error.h"
#include "zun/localisation/path_case.h"
#include "zun/localisation/qt_translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace zun {

QString CurrentLanguage = QStringLiteral("english");
QString CurrentAbbr = QStringLiteral("en");
int CurrentCharset = 1;

namespace {

int gHintWindowCharset = -1;

// The language entry as last written to, or found in, the settings file, with the file's
// stamp at that moment: while the file is unchanged, recording the same entry again (at
// every paint) needs neither reading nor writing it.
struct RecordedSetting {
    FileStamp stamp;
    QByteArray value;
};
RecordedSetting gRecordedSetting;

// Fonts take the character set as a byte.
int FontCharset(int charset)
{
    return charset & 0xFF;
}

// Tells the window when the translator walks its components, also when a fault ends it.
class TranslationPass {
public:
    explicit TranslationPass(TranslatableWindow& window) : window_(window) { window_.BeginTranslation(); }
    ~TranslationPass() { window_.EndTranslation(); }
    TranslationPass(const TranslationPass&) = delete;
    TranslationPass& operator=(const TranslationPass&) = delete;

private:
    TranslatableWindow& window_;
};

bool LanguageFileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(ResolvePathIgnoringCase(path)).isFile();
}

}  // namespace

int HintWindowCharset()
{
    return gHintWindowCharset;
}

TELanguage::TELanguage() : TELanguage(LanguageContext::ForThisProgram()) {}

TELanguage::TELanguage(LanguageContext context) : context_(std::move(context))
{
    IndexOtherTexts();
}

QString TELanguage::LanguageFolder() const
{
    return LanguageFolderOf(context_.program);
}

QString TELanguage::SettingsFileName() const
{
    return SettingsFilePath(context_.program);
}

void TELanguage::ListLanguages(QStringList& list) const
{
    // The platform's enumeration order means nothing to the user; the dialog lists by name.
    const QDir folder(ResolvePathIgnoringCase(LanguageFolder()));
    const QStringList files = folder.entryList(
        {QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        list.append(file.left(file.size() - 4));
    }
}

void TELanguage::SelectLanguage(TranslatableWindow& window, const QString& name)
{
    FLangFile = LanguageFolder() + name + QLatin1String(".lng");
    WriteLanguageSetting();
    TranslateForm(window, FLangFile);
}

void TELanguage::ChooseLanguageFile(TranslatableWindow& window)
{
    if (!context_.chooser) {
        return;
    }
    const std::optional<QString> chosen =
        context_.chooser->ChooseLanguageFile(LanguageFolder(), QStringLiteral("Language Files |*.lng"));
    if (!chosen || chosen->isEmpty()) {
        return;  // cancelled: the window keeps its texts and nothing is recorded
    }
    FLangFile = *chosen;
    WriteLanguageSetting();
    TranslateForm(window, FLangFile);
}

void TELanguage::LoadLanguageSetting(TranslatableWindow& window)
{
    const IniFile settings(SettingsFileName());
    FLangFile = QFile::decodeName(settings.ReadString("Language", "Lang", QFile::encodeName(FLangFile)));
    if (!LanguageFileExists(FLangFile)) {
        FLangFile = LanguageFolder() + QLatin1String("English.lng");
    }
    TranslateForm(window, FLangFile);
    WriteLanguageSetting();
}

void TELanguage::ApplyCreationRule(TranslatableWindow& window)
{
    if (QFileInfo::exists(SettingsFileName())) {
        LoadLanguageSetting(window);
    } else {
        ChooseLanguageFile(window);
    }
}

void TELanguage::WriteLanguageSetting()
{
    const QString path = SettingsFileName();
    const QByteArray value = QFile::encodeName(FLangFile);
    if (gRecordedSetting.value == value && gRecordedSetting.stamp.exists
        && gRecordedSetting.stamp == StampOf(path)) {
        return;  // the file holds this entry already
    }
    // A folder that cannot be made shows as the write error below.
    PrepareSettingsFolder(context_.program);
    IniFile(path).WriteString("Language", "Lang", value);
    gRecordedSetting = RecordedSetting{StampOf(path), value};
}

void TELanguage::TranslateForm(TranslatableWindow& window, const QString& file)
{
    const std::shared_ptr<const LanguageFileReader> reader = LoadLanguageFile(file);
    const TranslationPass pass(window);
    try {
        ApplyLanguageAndFont(window, *reader);
        ApplyWindowSection(window, *reader);
        LoadOtherTexts(reader);
    } catch (const LanguageFileError& error) {
        // What was applied stays applied; the rest of the file is not read.
        ReportOnce(file, error.Message());
    }
}

void TELanguage::ApplyLanguageAndFont(TranslatableWindow& window, const LanguageFileReader& file)
{
    FLanguage = file.ReadString("Language", "Lang", CurrentLanguage);
    FAbbr = file.ReadString("Language", "Abbr", CurrentAbbr);
    window.SetFontName(file.ReadString("Font", "Name", QStringLiteral("MS Sans Serif")));
    window.SetFontSize(SaneFontSize(WholeNumber(file.ReadString("Font", "Size", QStringLiteral("8")))));
    FCharset = file.Charset();
    window.SetFontCharset(FontCharset(FCharset));
    CurrentLanguage = FLanguage;
    CurrentAbbr = FAbbr;
    CurrentCharset = FCharset;
    FollowQtTranslations(CurrentAbbr);  // Qt's own texts in the same language
}

void TELanguage::ApplyWindowSection(TranslatableWindow& window, const LanguageFileReader& file)
{
    const QString windowName = window.Name();
    for (const LanguageEntry& entry : file.SectionEntries(windowName)) {
        if (entry.windowPart == windowName) {  // exactly, letter case included
            ApplyWindowEntry(window, entry);
        }
    }
}

void TELanguage::ApplyWindowEntry(TranslatableWindow& window, const LanguageEntry& entry)
{
    const int itemIndex = ItemIndexOf(entry);
    if (entry.componentPart.isEmpty()) {
        if (entry.propertyPart == QLatin1String("Caption")) {
            window.SetCaption(entry.text);
        } else if (entry.propertyPart == QLatin1String("Hint")) {
            window.SetHint(entry.text);
        }
    }
    const std::unique_ptr<TranslatableComponent> component = window.FindComponent(entry.componentPart);
    if (!component) {
        return;
    }
    SetComponentCharset(*component);
    if (!entry.text.isEmpty() && component->HasStringProperty(entry.propertyPart)) {
        component->SetStringProperty(entry.propertyPart, entry.text);
    }
    if (itemIndex >= 0 && component->IsComboBox() && !component->SetComboItem(itemIndex, entry.text)) {
        throw LanguageFileError::ListIndex(itemIndex);
    }
}

void TELanguage::LoadOtherTexts(const std::shared_ptr<const LanguageFileReader>& file)
{
    if (file == otherTextsFrom_) {
        return;  // the table holds this very file's texts already
    }
    const std::vector<LanguageEntry>& entries = file->SectionEntries(QStringLiteral("OTHER"));
    if (entries.empty()) {
        return;  // the texts of the previous file stay in force
    }
    // Entries beyond the table's capacity are not kept. A blank line gives an empty entry.
    const std::size_t count = std::min<std::size_t>(entries.size(), kOtherCapacity);
    FLastIndex = static_cast<std::int32_t>(count) - 1;
    for (std::size_t slot = 0; slot < count; ++slot) {
        FKeys[slot] = entries[slot].key.trimmed();
        FTexts[slot] = entries[slot].text;
    }
    otherTextsFrom_ = file;
    IndexOtherTexts();
}

void TELanguage::IndexOtherTexts()
{
    otherIndex_.clear();
    for (int i = 0; i <= FLastIndex && i < kOtherCapacity; ++i) {
        const QString& key = FKeys[static_cast<std::size_t>(i)];
        if (!otherIndex_.contains(key)) {
            otherIndex_.insert(key, i);  // the first of equal keys is the one found
        }
    }
}

void TELanguage::SetComponentCharset(TranslatableComponent& component) const
{
    if (component.HasProperty(QStringLiteral("Font"))) {
        component.SetFontCharset(FontCharset(FCharset));
    } else if (component.HasProperty(QStringLiteral("FontCharset")) && FCharset > 0) {
        component.SetIntegerProperty(QStringLiteral("FontCharset"), FCharset);
    }
}

QString TELanguage::LookupText(const QString& key, const QString& defaultText) const
{
    const auto found = otherIndex_.constFind(key);
    return found == otherIndex_.constEnd() ? defaultText : FTexts[static_cast<std::size_t>(*found)];
}

void TELanguage::HintShowHandler(QString& hintText, bool& /*canShow*/, HintInfo& /*hintInfo*/)
{
    if (hintText.isEmpty()) {
        return;
    }
    // Qt draws hints in Unicode; the character set is kept for the hint windows as the
    // Windows program set it, and the hint itself is shown unchanged.
    gHintWindowCharset = FontCharset(CurrentCharset);
}

void TELanguage::ReapplyCurrentLanguage(TranslatableWindow& window)
{
    try {
        SelectLanguage(window, CurrentLanguage);
    } catch (const IniWriteError& error) {
        ReportErrorOnce(context_.errors.get(), QString::fromUtf8(error.what()));
    }
}

void TELanguage::ReportOnce(const QString& file, const QString& message) const
{
    const QString where = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    ReportErrorOnce(context_.errors.get(), where + QLatin1String(": ") + message);
}

}  // namespace zun
