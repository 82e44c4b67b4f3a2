// The window program's own figures: how long the start-up takes to the first painted main
// window and how much memory it holds, and how well the window answers while a programming
// cycle runs against a virtual programmer whose every line call takes real time, as a serial
// port's system call does.
//
// Run it under Xvfb (xvfb-run build/bench/app/window_benchmark) or offscreen.
#include "dialogs/window_fonts.h"
#include "main_form.h"
#include "program_windows.h"
#include "user_interaction.h"

#include "zun/engine/memprog.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_clock.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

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

}  // namespace

int main(int argc, char* argv[])
{
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    zun::app::InstallWindowFonts();
    const std::chrono::microseconds pace(argc > 1 ? std::atoi(argv[1]) : 20);

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("lang"));
    for (const char* name : {"English.lng", "Polski.lng"}) {
        QFile::copy(QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + QLatin1String(name),
                    folder.filePath(QStringLiteral("lang/") + QLatin1String(name)));
    }
    const QString program = folder.filePath(QStringLiteral("ZUNProgrammer"));
    QFile settings(program + QStringLiteral(".ini"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[Language]\r\nLang="
                   + QFile::encodeName(folder.filePath(QStringLiteral("lang/Polski.lng")))
                   + "\r\n[Config]\r\nCOM=2\r\n");
    settings.close();
    QFile image(folder.filePath(QStringLiteral("TV.eep")));
    image.open(QIODevice::WriteOnly);
    image.write(QByteArray("QXAT1 ") + QByteArray(2042, '\x5A'));
    image.close();

    zun::sim::SimulatedClock simulatedTime;
    zun::sim::Eeprom24C16Model model(simulatedTime);
    auto user = std::make_shared<QuietUser>();
    zun::app::ProgramContext context;
    context.language.program.programPath = program;
    context.language.program.folderWritable = [](const QString&) { return true; };
    context.ui = user;
    context.prepareEngine = [&](zun::TMemProg& engine) {
        engine.SetClock(&simulatedTime);
        engine.SetSerialPortOpener(
            [&](const std::string&, std::string&) -> std::unique_ptr<zun::SerialLines> {
                return std::make_unique<PacedLines>(model, pace);
            });
    };

    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    zun::app::ProgramWindows windows(context);
    zun::app::TMainForm& mainForm = windows.CreateWindows();
    mainForm.show();
    while (!firstPaint.painted) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double startupMs = std::chrono::duration<double, std::milli>(firstPaint.at - start).count();
    const long startupRss = PeakResidentKilobytes();

    user->fileToOpen = image.fileName();
    mainForm.Controls().mOpenFile->trigger();

    // A timer on the window's thread: its longest gap is the longest the window did not answer.
    QTimer ticker;
    ticker.setInterval(5);
    Clock::time_point lastTick = Clock::now();
    double longestGapMs = 0;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longestGapMs =
            std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - lastTick).count());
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
    const double cycleMs = std::chrono::duration<double, std::milli>(Clock::now() - cycleStart).count();

    std::printf("start-up to first painted main window: %.0f ms\n", startupMs);
    std::printf("peak resident memory after start-up: %.1f MiB\n", static_cast<double>(startupRss) / 1024.0);
    std::printf("programming cycle (%lld us per line call): %.0f ms, result %d\n",
                static_cast<long long>(pace.count()), cycleMs, result);
    std::printf("window event loop during the cycle: %d timer ticks of 5 ms, longest gap %.1f ms\n", ticks,
                longestGapMs);
    std::printf("peak resident memory at the end: %.1f MiB\n",
                static_cast<double>(PeakResidentKilobytes()) / 1024.0);
    return result == 0 ? 0 : 1;
}
