// The window program's own figures, each beside a floor measured in the same run:
// - start-up to the first painted main window, time and memory, against a bare Qt main window
//   with a menu, a tool bar, a list and a status bar built the same way (each start in a process
//   of its own, taken in turns);
// - a click on a package of 3 images of 2 KiB and 2 documents of 2 MB, against zlib doing the
//   same file work (reading the package, inflating the same streams, writing the files);
// - a paint of the main window with nothing changed;
// - how well the window answers while a programming cycle runs against a virtual programmer
//   whose every line call takes real time, as a serial port's system call does.
//
// Run it under Xvfb (xvfb-run build/bench/app/window_benchmark) or offscreen.
#include "dialogs/window_fonts.h"
#include "main_form.h"
#include "panels/compression_tab.h"
#include "panels/file_browser_panel.h"
#include "program_windows.h"
#include "user_interaction.h"
#include "widgets/file_list_box.h"

#include "zun/archive/byte_stream.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/package_reader.h"
#include "zun/engine/memprog.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_clock.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Says nothing and answers the open-file box with one file.
class QuietUser final : public zun::app::UserInteraction {
public:
    void ShowMessage(QWidget*, zun::app::MessageKind, const QString&, const QString& text,
                     const QString&) override
    {
        lastMessage = text;
    }
    std::optional<QString> ChooseFileToOpen(QWidget*, const QString&, const QStringList&) override
    {
        return fileToOpen;
    }
    std::optional<QString> ChooseFileToSave(QWidget*, const QString&, const QStringList&) override
    {
        return {};
    }
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}
    bool OpenWithDesktop(const QUrl&) override { return true; }
    void ShowPrinterSetup(QWidget*) override {}

    QString fileToOpen;
    QString lastMessage;
};

// A line call that takes real time, as the system call on a real port does.
class PacedLines final : public zun::SerialLines {
public:
    PacedLines(zun::sim::Eeprom24C16Model& model, std::chrono::microseconds pace)
        : inner_(model, static_cast<std::uint64_t>(pace.count())), pace_(pace)
    {}
    bool SetRts(bool on) override
    {
        Wait();
        return inner_.SetRts(on);
    }
    bool SetDtr(bool on) override
    {
        Wait();
        return inner_.SetDtr(on);
    }
    bool ReadCts(bool& ok) override
    {
        Wait();
        return inner_.ReadCts(ok);
    }
    bool ReadDsr(bool& ok) override
    {
        Wait();
        return inner_.ReadDsr(ok);
    }

private:
    void Wait() const
    {
        const auto until = Clock::now() + pace_;
        while (Clock::now() < until) {
        }
    }
    zun::sim::SimSerialLines inner_;
    std::chrono::microseconds pace_;
};

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("MainForm")
            && !painted) {
            painted = true;
            at = Clock::now();
        }
        return false;
    }
    bool painted = false;
    Clock::time_point at;
};

constexpr int kStartupTurns = 5;

// --- start-up, each in a process of its own ---

struct StartupFigures {
    double milliseconds = 0;  // from the process's start to the main window's first paint
    double peakMiB = 0;  // peak resident memory then
};

StartupFigures FiguresSince(Clock::time_point start, const FirstPaint& firstPaint)
{
    return {Milliseconds(firstPaint.at - start), static_cast<double>(PeakResidentKilobytes()) / 1024.0};
}

void WaitForFirstPaint(const FirstPaint& firstPaint)
{
    while (!firstPaint.painted) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Runs one start-up in a child process, which starts as this one has so far (no Qt yet).
StartupFigures InChildProcess(const std::function<StartupFigures()>& startUp)
{
    int channel[2];
    if (pipe(channel) != 0) {
        std::abort();
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const StartupFigures figures = startUp();
        const bool written =
            write(channel[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    StartupFigures figures;
    const bool read = ::read(channel[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || status != 0) {
        std::fprintf(stderr, "window_benchmark: a start-up process failed\n");
        std::exit(2);
    }
    return figures;
}

// The floor: a bare Qt main window with what the program's window shows at start, built the same
// way: a menu of ten entries with icons, a tool bar of the same entries, a list of the folder's
// packages, a progress bar and a status bar of two panels.
StartupFigures BareWindowStartUp(int argc, char** argv, const QString& folder)
{
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    QMainWindow window;
    window.setObjectName(QStringLiteral("MainForm"));
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Plik"));
    QToolBar* bar = window.addToolBar(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(16, 16));
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogOpenButton,   QStyle::SP_DialogCloseButton,
                                            QStyle::SP_BrowserReload,      QStyle::SP_FileDialogContentsView,
                                            QStyle::SP_DialogSaveButton,   QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_DialogCancelButton, QStyle::SP_ComputerIcon,
                                            QStyle::SP_DialogHelpButton,   QStyle::SP_MessageBoxInformation};
    for (const QStyle::StandardPixmap icon : icons) {
        QAction* action = file->addAction(window.style()->standardIcon(icon), QStringLiteral("Polecenie"));
        bar->addAction(action);
    }
    window.menuBar()->addMenu(QStringLiteral("Pomoc"))->addAction(QStringLiteral("O Programie"));
    auto* central = new QWidget(&window);
    auto* column = new QVBoxLayout(central);
    auto* list = new QListWidget(central);
    list->addItems(QDir(folder).entryList({QStringLiteral("*.eez")}, QDir::Files));
    column->addWidget(list);
    column->addWidget(new QProgressBar(central));
    window.setCentralWidget(central);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Size=2048"), window.statusBar()));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("TV.eep"), window.statusBar()), 1);
    window.setFixedSize(368, 588);
    window.show();
    WaitForFirstPaint(firstPaint);
    return FiguresSince(start, firstPaint);
}

// --- the program's folder ---

// A PDF: text objects between Flate-compressed streams, which deflate cannot shrink further.
QByteArray DocumentContent(std::mt19937& random, int size)
{
    QByteArray document = "%PDF-1.4\n";
    while (document.size() < size) {
        document += "4 0 obj << /Length 4096 /Filter /FlateDecode >> stream\n";
        for (int i = 0; i < 3000; ++i) {
            document += static_cast<char>(random() & 0xFF);
        }
        document += "\nendstream endobj\n5 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj\n"
                    "BT /F1 12 Tf 72 712 Td (Instrukcja programowania pilota ZUN) Tj ET\n";
    }
    document.resize(size);
    return document;
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::abort();
    }
}

// The program's folder: the language files, the settings, an image, and the package P.eez of
// 3 images of 2 KiB and 2 documents of 2 MB.
void FillProgramFolder(const QString& folder)
{
    QDir(folder).mkpath(QStringLiteral("lang"));
    for (const char* name : {"English.lng", "Polski.lng"}) {
        QFile::copy(QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + QLatin1String(name),
                    folder + QStringLiteral("/lang/") + QLatin1String(name));
    }
    WriteWhole(folder + QStringLiteral("/ZUNProgrammer.ini"),
               "[Language]\r\nLang=" + QFile::encodeName(folder + QStringLiteral("/lang/Polski.lng"))
                   + "\r\n[Config]\r\nCOM=2\r\n");
    WriteWhole(folder + QStringLiteral("/TV.eep"), QByteArray("QXAT1 ") + QByteArray(2042, '\x5A'));

    const QString source = folder + QStringLiteral("/package-source");
    QDir(folder).mkpath(QStringLiteral("package-source"));
    std::mt19937 random(2024);
    for (const char* model : {"QXAT1 ", "QXAS1 ", "QXAD1 "}) {
        QByteArray image = QByteArray(model) + QByteArray(2042, '\xFF');
        for (int i = 6; i < 600; ++i) {
            image[i] = static_cast<char>(random() % 64);
        }
        WriteWhole(source + QLatin1Char('/') + QLatin1String(model).trimmed() + QStringLiteral(".eep"),
                   image);
    }
    for (const char* name : {"P1.pdf", "P2.pdf"}) {
        WriteWhole(source + QLatin1Char('/') + QLatin1String(name), DocumentContent(random, 2 * 1000 * 1000));
    }
    zun::TJvZlibMultiple archiver;
    archiver.PackFolderToFile(source.toStdString(), false, (folder + QStringLiteral("/P.eez")).toStdString());
}

// --- zlib doing the click's file work ---

// Reads the package, inflates each record's stream and writes its file, as the unpacking does,
// with zlib alone.
void UnpackWithZlib(const QString& package, const QString& outputFolder)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly)) {
        std::abort();
    }
    const QByteArray bytes = file.readAll();
    zun::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    zun::PackageReader reader(stream);
    zun::package_format::RecordHeader header;
    std::vector<std::uint8_t> block;
    std::vector<char> output;
    while (reader.NextHeader(header)) {
        reader.ReadBlock(block);
        output.resize(header.uncompressedSize);
        uLongf size = header.uncompressedSize;
        if (uncompress(reinterpret_cast<Bytef*>(output.data()), &size, block.data(),
                       static_cast<uLong>(block.size()))
                != Z_OK
            || size != header.uncompressedSize) {
            std::abort();
        }
        // Under a temporary name, renamed into place, as the unpacking writes each file.
        const std::string path = outputFolder.toStdString() + "/" + header.storedName;
        std::ofstream(path + ".tmp", std::ios::binary)
            .write(output.data(), static_cast<std::streamsize>(output.size()));
        if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
            std::abort();
        }
    }
}

// --- the program's window ---

struct Program {
    zun::sim::SimulatedClock simulatedTime;
    zun::sim::Eeprom24C16Model model{simulatedTime};
    std::shared_ptr<QuietUser> user = std::make_shared<QuietUser>();
    zun::app::ProgramContext context;

    Program(const QString& folder, std::chrono::microseconds pace)
    {
        context.language.program.programPath = folder + QStringLiteral("/ZUNProgrammer");
        context.language.program.folderWritable = [](const QString&) { return true; };
        context.ui = user;
        context.prepareEngine = [this, pace](zun::TMemProg& engine) {
            engine.SetClock(&simulatedTime);
            engine.SetSerialPortOpener(
                [this, pace](const std::string&, std::string&) -> std::unique_ptr<zun::SerialLines> {
                    return std::make_unique<PacedLines>(model, pace);
                });
        };
    }
};

// The program's own start-up: the window fonts, the four windows, the main window shown.
StartupFigures ProgramStartUp(int argc, char** argv, const QString& folder)
{
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    zun::app::InstallWindowFonts();
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    Program program(folder, std::chrono::microseconds(20));
    zun::app::ProgramWindows windows(program.context);
    zun::app::TMainForm& mainForm = windows.CreateWindows();
    mainForm.show();
    WaitForFirstPaint(firstPaint);
    return FiguresSince(start, firstPaint);
}

void ClickPackage(zun::app::TMainForm& mainForm)
{
    QListWidget& list = *mainForm.Browser().Controls().lbFile;
    const QList<QListWidgetItem*> found = list.findItems(QStringLiteral("P.eez"), Qt::MatchExactly);
    if (found.size() != 1) {
        std::abort();
    }
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::chrono::microseconds pace(argc > 1 ? std::atoi(argv[1]) : 20);
    QTemporaryDir folderHolder;
    const QString folder = folderHolder.path();
    FillProgramFolder(folder);

    // Start-ups in turns, each in a fresh process.
    std::vector<double> programMs, bareMs, programMiB, bareMiB;
    for (int turn = 0; turn < kStartupTurns; ++turn) {
        const StartupFigures bare = InChildProcess([&] { return BareWindowStartUp(argc, argv, folder); });
        const StartupFigures program = InChildProcess([&] { return ProgramStartUp(argc, argv, folder); });
        bareMs.push_back(bare.milliseconds);
        bareMiB.push_back(bare.peakMiB);
        programMs.push_back(program.milliseconds);
        programMiB.push_back(program.peakMiB);
    }

    QApplication application(argc, argv);
    zun::app::InstallWindowFonts();
    Program program(folder, pace);
    zun::app::ProgramWindows windows(program.context);
    zun::app::TMainForm& mainForm = windows.CreateWindows();
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    mainForm.show();
    WaitForFirstPaint(firstPaint);

    // The click on the package against zlib doing the same file work, in turns.
    const QString package = folder + QStringLiteral("/P.eez");
    QDir(folder).mkpath(QStringLiteral("zlib-out"));
    std::vector<double> clickMs, zlibMs;
    for (int turn = 0; turn < 7; ++turn) {
        Clock::time_point begin = Clock::now();
        ClickPackage(mainForm);
        clickMs.push_back(Milliseconds(Clock::now() - begin));
        if (!mainForm.CurrentFileName().endsWith(QStringLiteral(".eep"))) {
            std::fprintf(stderr, "window_benchmark: the click loaded %s\n",
                         qPrintable(mainForm.CurrentFileName()));
            return 2;
        }
        begin = Clock::now();
        UnpackWithZlib(package, folder + QStringLiteral("/zlib-out"));
        zlibMs.push_back(Milliseconds(Clock::now() - begin));
    }

    // A paint with nothing changed: the window's own paint handler (the language re-applied),
    // and a repaint of the whole window with all its controls.
    // Sent outside of a repaint, the handler's painter has no device: Qt's complaint is dropped.
    constexpr int kPaints = 200;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Clock::time_point begin = Clock::now();
    for (int i = 0; i < kPaints; ++i) {
        QPaintEvent paint(mainForm.rect());
        QApplication::sendEvent(&mainForm, &paint);
    }
    const double handlerMs = Milliseconds(Clock::now() - begin) / kPaints;
    qInstallMessageHandler(previous);
    begin = Clock::now();
    for (int i = 0; i < kPaints; ++i) {
        mainForm.repaint();
    }
    const double repaintMs = Milliseconds(Clock::now() - begin) / kPaints;

    program.user->fileToOpen = folder + QStringLiteral("/TV.eep");
    mainForm.Controls().mOpenFile->trigger();

    // A timer on the window's thread: its longest gap is the longest the window did not answer.
    QTimer ticker;
    ticker.setInterval(5);
    Clock::time_point lastTick = Clock::now();
    double longestGapMs = 0;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longestGapMs = std::max(longestGapMs, Milliseconds(now - lastTick));
        lastTick = now;
        ++ticks;
    });
    QEventLoop cycle;
    int result = -1;
    QObject::connect(&mainForm, &zun::app::TMainForm::UpdateFinished, [&](int code) {
        result = code;
        cycle.quit();
    });
    const Clock::time_point cycleStart = Clock::now();
    ticker.start();
    lastTick = Clock::now();
    mainForm.Controls().bUpdate->click();
    cycle.exec();
    ticker.stop();
    const double cycleMs = Milliseconds(Clock::now() - cycleStart);

    const double startMs = Median(programMs), bareStartMs = Median(bareMs);
    const double startMiB = Median(programMiB), bareStartMiB = Median(bareMiB);
    const double click = Median(clickMs), zlib = Median(zlibMs);
    std::printf("start-up to first painted main window (median of %d, each in a fresh process):\n",
                kStartupTurns);
    std::printf("  program %.0f ms, bare Qt main window %.0f ms: x%.2f (goal <= 1.5)\n", startMs, bareStartMs,
                startMs / bareStartMs);
    std::printf(
        "  peak resident memory: program %.1f MiB, bare Qt main window %.1f MiB: x%.2f (goal <= 1.5)\n",
        startMiB, bareStartMiB, startMiB / bareStartMiB);
    std::printf("click on a package of 3 images of 2 KiB and 2 documents of 2 MB (median of %zu):\n",
                clickMs.size());
    std::printf("  window %.1f ms, zlib doing the same file work %.1f ms: x%.2f (goal <= 1.5)\n", click, zlib,
                click / zlib);
    std::printf("paint with nothing changed: the window's paint handler %.3f ms (goal < 0.2), "
                "a repaint of the whole window %.3f ms\n",
                handlerMs, repaintMs);
    std::printf("programming cycle (%lld us per line call): %.0f ms, result %d\n",
                static_cast<long long>(pace.count()), cycleMs, result);
    std::printf("window event loop during the cycle: %d timer ticks of 5 ms, longest gap %.1f ms\n", ticks,
                longestGapMs);
    std::printf("peak resident memory at the end: %.1f MiB\n",
                static_cast<double>(PeakResidentKilobytes()) / 1024.0);
    return result == 0 ? 0 : 1;
}
