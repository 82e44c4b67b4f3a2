// What one paint of the main window costs: SelectLanguage with the current language (apply a
// 300-entry language file, check the settings file) plus the message look-ups a busy window
// does. Also shows that a paint with nothing changed neither reads the language file again
// nor writes the settings file.
#include "zun/localisation/language_file_cache.h"
#include "zun/localisation/qt_translatable_window.h"
#include "zun/localisation/te_language.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kComponents = 70;  // about as many named objects as the main window has
constexpr int kWindowEntries = 200;
constexpr int kOtherEntries = 100;
constexpr int kLookupsPerPaint = 1000;

// A window with buttons, labels, edits, group boxes, actions and a combo box, all named.
struct MainWindowLike {
    MainWindowLike()
    {
        window.setObjectName(QStringLiteral("MainForm"));
        for (int i = 0; i < kComponents; ++i) {
            const QString name = QStringLiteral("c%1").arg(i);
            std::unique_ptr<QObject> object;
            switch (i % 6) {
            case 0:
                object = std::make_unique<QPushButton>(&window);
                break;
            case 1:
                object = std::make_unique<QLabel>(&window);
                break;
            case 2:
                object = std::make_unique<QLineEdit>(&window);
                break;
            case 3:
                object = std::make_unique<QGroupBox>(&window);
                break;
            case 4:
                object = std::make_unique<QAction>(&window);
                break;
            default: {
                auto combo = std::make_unique<QComboBox>(&window);
                combo->addItems({QStringLiteral("USB"), QStringLiteral("COM1"), QStringLiteral("COM2")});
                object = std::move(combo);
            }
            }
            object->setObjectName(name);
            components.push_back(std::move(object));
        }
    }
    ~MainWindowLike()
    {
        // Children go first, so the window does not delete what the vector owns.
        components.clear();
    }
    MainWindowLike(const MainWindowLike&) = delete;
    MainWindowLike& operator=(const MainWindowLike&) = delete;

    QWidget window;
    std::vector<std::unique_ptr<QObject>> components;
    zun::QtTranslatableWindow form{window};
};

QByteArray LanguageFile()
{
    QByteArray text = "[Language]\r\nLang=Polski\r\nAbbr=pl\r\n"
                      "[Font]\r\nName=MS Sans Serif\r\nSize=8\r\nCharSet=EASTEUROPE_CHARSET\r\n"
                      "[MainForm]\r\nMainForm.Caption=ZUN Programmer\r\n";
    for (int i = 1; i < kWindowEntries; ++i) {
        const QByteArray component = "c" + QByteArray::number(i % (kComponents + 10));  // some unknown
        const QByteArray property = (i % 5 == 0 && (i % (kComponents + 10)) % 6 == 5)
            ? "Items[1]"
            : (i % 2 == 0 ? "Caption" : "Hint");
        text += "MainForm." + component + "." + property + "=J\xEAzyk pozycja " + QByteArray::number(i)
            + "~~druga linia<br>\r\n";
    }
    text += "[OTHER]\r\n";
    for (int i = 0; i < kOtherEntries; ++i) {
        text += "str" + QByteArray::number(i) + "=Komunikat " + QByteArray::number(i)
            + " zako\xF1"
              "czony %s.~~Spr\xF3"
              "buj ponownie.\r\n";
    }
    return text;
}

struct Sandbox {
    Sandbox()
    {
        QDir(dir.path()).mkpath(QStringLiteral("lang"));
        QFile file(dir.filePath(QStringLiteral("lang/Polski.lng")));
        file.open(QIODevice::WriteOnly);
        file.write(LanguageFile());
    }
    zun::LanguageContext Context() const
    {
        zun::LanguageContext context;
        context.program.programPath = dir.filePath(QStringLiteral("ZUNProgrammer"));
        context.program.folderWritable = [](const QString&) { return true; };
        return context;
    }
    QString SettingsPath() const { return dir.filePath(QStringLiteral("ZUNProgrammer.ini")); }

    QTemporaryDir dir;
};

// The keys a busy window asks for during one paint; about 9 % are not in the file.
std::vector<QString> LookupKeys()
{
    std::vector<QString> keys;
    for (int i = 0; i < kLookupsPerPaint; ++i) {
        keys.push_back(QStringLiteral("str%1").arg(i % (kOtherEntries + 10)));
    }
    return keys;
}

void SetModificationTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(time, QFileDevice::FileModificationTime);
}

void BM_MainWindowPaint(benchmark::State& state)
{
    Sandbox sandbox;
    MainWindowLike w;
    zun::TELanguage lg(sandbox.Context());
    lg.SelectLanguage(w.form, QStringLiteral("Polski"));  // the choice in the language dialog

    // Any rewrite of the settings file replaces it and so gives it a new time.
    const QDateTime marker = QDateTime::fromSecsSinceEpoch(946684800, Qt::UTC);  // 2000-01-01
    if (!QFileInfo::exists(sandbox.SettingsPath())) {
        state.SkipWithError("the language choice wrote no settings file");
        return;
    }
    SetModificationTime(sandbox.SettingsPath(), marker);

    const std::vector<QString> keys = LookupKeys();
    const std::uint64_t readsBefore = zun::LanguageFileReadCount();
    for (auto _ : state) {
        lg.ReapplyCurrentLanguage(w.form);
        for (const QString& key : keys) {
            benchmark::DoNotOptimize(lg.LookupText(key, QStringLiteral("built-in")));
        }
    }
    const std::uint64_t reads = zun::LanguageFileReadCount() - readsBefore;
    state.counters["language_file_reads"] = static_cast<double>(reads);
    const bool rewritten = QFileInfo(sandbox.SettingsPath()).lastModified() != marker;
    state.counters["settings_writes_detected"] = rewritten ? 1 : 0;
    if (rewritten) {
        state.SkipWithError("a paint wrote the settings file");
    } else if (reads != 0) {
        state.SkipWithError("a paint read the unchanged language file again");
    }
}
BENCHMARK(BM_MainWindowPaint)->Unit(benchmark::kMicrosecond);

void BM_TranslateFormOnly(benchmark::State& state)
{
    Sandbox sandbox;
    MainWindowLike w;
    zun::TELanguage lg(sandbox.Context());
    const QString file = sandbox.dir.filePath(QStringLiteral("lang/Polski.lng"));
    for (auto _ : state) {
        lg.TranslateForm(w.form, file);
    }
}
BENCHMARK(BM_TranslateFormOnly)->Unit(benchmark::kMicrosecond);

// A paint after the language file changed on disk: the file is read and parsed again.
void BM_TranslateEditedFile(benchmark::State& state)
{
    Sandbox sandbox;
    MainWindowLike w;
    zun::TELanguage lg(sandbox.Context());
    const QString file = sandbox.dir.filePath(QStringLiteral("lang/Polski.lng"));
    qint64 seconds = 946684800;  // 2000-01-01, a new time for every edit
    for (auto _ : state) {
        state.PauseTiming();
        SetModificationTime(file, QDateTime::fromSecsSinceEpoch(++seconds, Qt::UTC));
        state.ResumeTiming();
        lg.TranslateForm(w.form, file);
    }
}
BENCHMARK(BM_TranslateEditedFile)->Unit(benchmark::kMicrosecond);

void BM_ThousandLookups(benchmark::State& state)
{
    Sandbox sandbox;
    MainWindowLike w;
    zun::TELanguage lg(sandbox.Context());
    lg.TranslateForm(w.form, sandbox.dir.filePath(QStringLiteral("lang/Polski.lng")));
    const std::vector<QString> keys = LookupKeys();
    for (auto _ : state) {
        for (const QString& key : keys) {
            benchmark::DoNotOptimize(lg.LookupText(key, QStringLiteral("built-in")));
        }
    }
}
BENCHMARK(BM_ThousandLookups)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed to measure
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
