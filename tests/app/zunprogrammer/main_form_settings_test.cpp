// Start-up, the port setting, the language and the title: what the user sees of them from
// one start to the next.
#include "window_sandbox.h"

#include "artwork_names.h"
#include "dialogs/konf_form.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include "zun/localisation/file_version.h"
#include "zun/localisation/ini_file.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

// Checks what the window reads at start-up and what it leaves behind for the next start. Each test
// prepares a sandbox with settings, language files or replaced context callbacks before Start(),
// drives the controls, and compares widgets, engine port and settings file. Stop() followed by
// Start() on the same sandbox plays a second run with the stored settings; controls have to be
// fetched again after it. Dialogs are examined from the onModal callback, which runs while they
// are open.
TEST(PortSetting, ComValueSelectsThePortBoxItem)
{
    // The stored value is the item index plus one: "2" is index 1, COM1, and "5" is index 4, COM4.
    // Values outside 1 to 5, text that is no number and a missing entry all select USB.
    const std::pair<const char*, const char*> rows[] = {{"1", "USB"},  {"2", "COM1"},   {"3", "COM2"},
                                                        {"5", "COM4"}, {"0", "USB"},    {"6", "USB"},
                                                        {"-1", "USB"}, {"nine", "USB"}, {nullptr, "USB"}};
    for (const auto& [value, port] : rows) {
        QByteArray settings = "[Language]\r\nLang=@LANG@English.lng\r\n";
        // A null value leaves out the whole section, not just the key.
        if (value != nullptr) {
            settings += QByteArray("[Config]\r\nCOM=") + value + "\r\n";
        }
        WindowSandbox sandbox(settings);
        sandbox.Start();
        EXPECT_EQ(sandbox.Main().Controls().cbCom->currentText(), QLatin1String(port))
            << (value ? value : "none");
        EXPECT_EQ(sandbox.Main().Engine().PortName(), port);
    }
}

TEST(StartUp, BuildsNoFileDialogAndDrawsNoRemotePictureUntilOneIsNeeded)
{
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 64));
    sandbox.WriteFile(QStringLiteral("S.eep"), ImageBytes("QXAS1 ", 64));
    QList<int> drawn;
    // Replaces the drawing with a recorder, before Start() so that a picture drawn during start-up
    // would be noticed. The pixmap's content does not matter, just that it is not null.
    sandbox.context.remotePicture = [&](int index, qreal) {
        drawn.append(index);
        return QPixmap(app::kRemotePictureSize);
    };
    app::TMainForm& main = sandbox.Start();
    EXPECT_TRUE(main.findChildren<QFileDialog*>().isEmpty());
    EXPECT_TRUE(drawn.isEmpty());
    EXPECT_TRUE(main.Controls().rcImage->isHidden());

    // T.eep is opened twice with S.eep in between. The third opening must reuse the first picture,
    // which is why the recorded indexes are 0 and 1 and not 0, 1, 0.
    for (const char* name : {"T.eep", "S.eep", "T.eep"}) {
        sandbox.ui->fileAnswers = {sandbox.Path(QLatin1String(name))};
        main.Controls().mOpenFile->trigger();
    }
    // The open-file box's settings are built once, with the filter the window gave them.
    ASSERT_EQ(main.findChildren<QFileDialog*>().size(), 1);
    EXPECT_EQ(main.findChildren<QFileDialog*>().constFirst()->objectName(), QStringLiteral("OpenDialog1"));
    EXPECT_EQ(sandbox.ui->askedFileFilters, QStringList(3, QStringLiteral("All File (*.eez)")));
    // Each model's picture is drawn when first shown, and kept.
    EXPECT_EQ(drawn, (QList<int>{0, 1}));
    EXPECT_FALSE(main.Controls().rcImage->pixmap().isNull());
}

TEST(PortSetting, ChosenPortIsWrittenOnCloseAndSelectedAtTheNextStart)
{
    WindowSandbox sandbox;
    sandbox.Start();
    QComboBox& box = *sandbox.Main().Controls().cbCom;
    // Index 3 is COM3, as USB is item 0, and is stored as 4. Until the window is closed the file
    // keeps its old value 2, which is COM1.
    box.setCurrentIndex(3);
    // setCurrentIndex() alone does not emit activated(), which Qt reserves for a choice made by
    // the user.
    emit box.activated(3);
    EXPECT_EQ(sandbox.Main().Engine().PortName(), "COM3");
    // The setting is written when the window goes, not on the change.
    EXPECT_EQ(IniFile(sandbox.SettingsPath()).ReadInteger("Config", "COM", 0), 2);
    sandbox.Stop();
    EXPECT_EQ(IniFile(sandbox.SettingsPath()).ReadInteger("Config", "COM", 0), 4);
    sandbox.Start();
    EXPECT_EQ(sandbox.Main().Controls().cbCom->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(sandbox.Main().Engine().PortName(), "COM3");
}

// The device the COM1 item opens, as the system reports it.
#ifdef _WIN32
const app::SerialDevice kCom1Device{"COM1", "\\\\.\\COM1"};
#else
const app::SerialDevice kCom1Device{"ttyS0", "/dev/ttyS0"};
#endif

TEST(PortSetting, AnAdapterIsOfferedAndRememberedWhilePresent)
{
    WindowSandbox sandbox;
    // The first string is what the box shows, the second the path the engine opens and the
    // settings remember.
    std::vector<app::SerialDevice> present{kCom1Device, {"ttyUSB0", "/dev/ttyUSB0"}};
    int walks = 0;
    // Captures the list by reference, so later changes to it are what the next look at the system
    // finds, as if a device had been plugged in or pulled out.
    sandbox.context.serialDevices = [&] {
        ++walks;
        return present;
    };
    sandbox.Start();
    QComboBox& box = *sandbox.Main().Controls().cbCom;
    // Without a remembered adapter the system is asked only when the box opens: at each opening.
    EXPECT_EQ(walks, 0);
    // The fixed items: USB and COM1 to COM4. Adapters come after them, from index 5.
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(box.currentText(), QStringLiteral("COM1"));
    box.showPopup();
    box.hidePopup();
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("COM1"));
    ASSERT_EQ(box.count(), 6);  // COM1's device is an item already
    EXPECT_EQ(box.itemText(5), QStringLiteral("ttyUSB0"));
    box.setCurrentIndex(5);
    emit box.activated(5);
    EXPECT_EQ(sandbox.Main().Engine().PortName(), "/dev/ttyUSB0");
    sandbox.Stop();
    EXPECT_EQ(IniFile(sandbox.SettingsPath()).ReadString("Config", "Device", {}), QByteArray("/dev/ttyUSB0"));

    // The new device takes the adapter's former place in the list. ttyUSB0 must still be selected
    // below, so it has to be recognised by its path and not by its position.
    present.insert(present.begin() + 1, {"ttyACM0", "/dev/ttyACM0"});  // listed before it now
    walks = 0;
    sandbox.Start();
    EXPECT_EQ(walks, 1);  // a remembered adapter is looked for at start-up
    EXPECT_EQ(sandbox.Main().Controls().cbCom->currentText(), QStringLiteral("ttyUSB0"));
    sandbox.Main().Controls().cbCom->showPopup();
    sandbox.Main().Controls().cbCom->hidePopup();
    EXPECT_EQ(walks, 2);
    sandbox.Main().Controls().cbCom->setCurrentIndex(2);
    emit sandbox.Main().Controls().cbCom->activated(2);
    sandbox.Stop();
    EXPECT_EQ(IniFile(sandbox.SettingsPath()).ReadInteger("Config", "COM", 0), 3);
    // Choosing a fixed port also clears the remembered adapter; otherwise the adapter, still
    // present, would be selected again at the next start in place of COM2.
    EXPECT_TRUE(IniFile(sandbox.SettingsPath()).ReadString("Config", "Device", {}).isEmpty());

    present.clear();  // the adapter is gone: the COM value decides
    // The stored 3 gives index 2, COM2.
    sandbox.Start();
    EXPECT_EQ(sandbox.Main().Controls().cbCom->currentText(), QStringLiteral("COM2"));
}

TEST(PortSetting, AdaptersPluggedInOrOutWhileRunningShowAtTheNextOpening)
{
    WindowSandbox sandbox;
    std::vector<app::SerialDevice> present{{"ttyUSB0", "/dev/ttyUSB0"}};
    sandbox.context.serialDevices = [&] { return present; };
    sandbox.Start();
    QComboBox& box = *sandbox.Main().Controls().cbCom;
    // Reads just the items after the five fixed ones, so the texts compared below are the adapters
    // in box order.
    const auto items = [&box] {
        QStringList texts;
        for (int index = 5; index < box.count(); ++index) {
            texts << box.itemText(index);
        }
        return texts.join(QLatin1Char(' '));
    };
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(items(), QStringLiteral("ttyUSB0"));
    // The known adapter keeps its place although the system now lists it second; new ones are
    // appended in the order reported. Items thus do not move when something is plugged in.
    present = {{"ttyACM0", "/dev/ttyACM0"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"ttyUSB1", "/dev/ttyUSB1"}};
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(items(), QStringLiteral("ttyUSB0 ttyACM0 ttyUSB1"));
    // The chosen adapter pulled out stays chosen; another one pulled out goes.
    box.setCurrentIndex(box.findText(QStringLiteral("ttyACM0")));
    emit box.activated(box.currentIndex());
    // With nothing present, ttyUSB0 and ttyUSB1 disappear at the next opening, but removing the
    // chosen ttyACM0 would leave the box and the engine naming different ports.
    present.clear();
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(items(), QStringLiteral("ttyACM0"));
    EXPECT_EQ(box.currentText(), QStringLiteral("ttyACM0"));
    EXPECT_EQ(sandbox.Main().Engine().PortName(), "/dev/ttyACM0");
}

TEST(Language, FirstRunAsksEachTranslatedWindowOnceAndStillStarts)
{
    WindowSandbox sandbox(QByteArray{});  // no settings file
    sandbox.Start();
    // The main window, the language dialog and the about window ask during start-up.
    EXPECT_EQ(sandbox.lang.chooser->askedFolders.size(), 3);
    EXPECT_TRUE(sandbox.Main().isVisible());
    EXPECT_TRUE(sandbox.Windows().HasStartupKonfForm());
    EXPECT_TRUE(sandbox.Windows().HasStartupAboutBox());
    // The help window is built at start-up as well but is not among those that ask for a language.
    EXPECT_TRUE(sandbox.Windows().HasStartupHelpForm());
    // The first paint applies "english" by name and records it.
    sandbox.Main().repaint();
    EXPECT_EQ(sandbox.Main().Controls().bUpdate->text(), QStringLiteral("&Update"));
    // Recorded by name; the file's own name for itself ("English") is what later paints use.
    const QString recorded =
        QFile::decodeName(IniFile(sandbox.SettingsPath()).ReadString("Language", "Lang", {}));
    EXPECT_EQ(
        recorded.compare(sandbox.lang.LangFolder() + QStringLiteral("english.lng"), Qt::CaseInsensitive), 0)
        << recorded.toStdString();
}

TEST(Language, DialogChoiceReachesTheMainWindowAtOnceAndTheTitleCarriesTheVersionOnce)
{
    WindowSandbox sandbox;
    sandbox.Start();
    app::TMainForm& main = sandbox.Main();
    const QString version = FileVersionString();
    ASSERT_EQ(version, QStringLiteral("1.0.0.7"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("ZUN Programmer - [1.0.0.7]"));
    EXPECT_EQ(main.Controls().bUpdate->text(), QStringLiteral("Aktualiz&uj"));

    QStringList listed;
    // Has to be set before the trigger, since the dialog is open just while that call runs. The
    // cast relies on this command opening the language dialog, which the modalWindows check
    // afterwards confirms.
    sandbox.ui->onModal = [&](QDialog& dialog) {
        auto& konf = static_cast<app::TKonfForm&>(dialog);
        QComboBox* box = konf.LanguageBox();
        for (int i = 0; i < box->count(); ++i) {
            listed.append(box->itemText(i));
        }
        EXPECT_EQ(box->currentText(), QStringLiteral("Polski"));
        const int english = box->findText(QStringLiteral("English"));
        box->setCurrentIndex(english);
        emit box->activated(english);
        // The dialog itself is translated while still open, and the selection must survive the
        // change of texts.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuration"));
        EXPECT_EQ(box->currentText(), QStringLiteral("English"));
    };
    main.Controls().mmLanguage->trigger();
    EXPECT_EQ(sandbox.ui->modalWindows, QStringList{QStringLiteral("KonfForm")});
    EXPECT_EQ(listed, (QStringList{"English", "Polski"}));
    // The dialog built at start-up serves the first opening and is then given up.
    EXPECT_FALSE(sandbox.Windows().HasStartupKonfForm());
    EXPECT_EQ(main.Controls().bUpdate->text(), QStringLiteral("&Update"));
    EXPECT_EQ(main.Controls().PageCom->tabText(0), QStringLiteral("Update"));
    EXPECT_EQ(main.Controls().mmLanguage->text(), QStringLiteral("Language"));
    EXPECT_TRUE(IniFile(sandbox.SettingsPath()).ReadString("Language", "Lang", {}).endsWith("English.lng"));
    // Painting applies the language, so the title may be set again at each repaint. If the version
    // were added to the title already shown, it would pile up here.
    for (int i = 0; i < 25; ++i) {
        main.repaint();
    }
    EXPECT_EQ(main.windowTitle(), QStringLiteral("ZUN Programmer - [1.0.0.7]"));
}

TEST(Language, TitleWithoutATranslatedCaptionStaysBuiltInOverRepaints)
{
    WindowSandbox sandbox;
    QByteArray polish = LangSandbox::ReadFile(sandbox.lang.LangFolder() + "Polski.lng");
    // Renaming the key makes the caption lookup miss while the other Polish texts stay. The
    // built-in title must then get the version once, however often the window is painted.
    polish.replace("MainForm.Caption=", "MainForm.Unused=");
    sandbox.lang.WriteLanguageFile(QStringLiteral("Polski.lng"), polish);
    sandbox.Start();
    for (int i = 0; i < 10; ++i) {
        sandbox.Main().repaint();
    }
    EXPECT_EQ(sandbox.Main().windowTitle(), QStringLiteral("ZUN Programmer - [1.0.0.7]"));
}

TEST(AboutWindow, ShowsTheTranslatedVersionPrefixAndIsFreshEachTime)
{
    WindowSandbox sandbox;
    sandbox.SetLanguageFile("English.lng");
    sandbox.Start();
    QStringList versions;
    QList<QDialog*> shown;
    sandbox.ui->onModal = [&](QDialog& dialog) {
        versions.append(dialog.findChild<QLabel*>(QStringLiteral("Version"))->text());
        shown.append(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About ZUN Programmer"));
    };
    EXPECT_TRUE(sandbox.Windows().HasStartupAboutBox());
    sandbox.Main().Controls().mAbout->trigger();
    // The first opening uses up the window built at start-up, so the second one needs a new
    // window, which must show the same translated version text.
    EXPECT_FALSE(sandbox.Windows().HasStartupAboutBox());
    sandbox.Main().Controls().mAbout->trigger();
    EXPECT_EQ(versions, (QStringList{"Version: 1.0.0.7", "Version: 1.0.0.7"}));
    EXPECT_EQ(sandbox.ui->modalWindows, (QStringList{"AboutBox", "AboutBox"}));
}

TEST(HelpWindow, ShowsPolishTextsWhateverTheLanguage)
{
    WindowSandbox sandbox;
    sandbox.SetLanguageFile("English.lng");
    sandbox.Start();
    QString title, version, usage;
    // The texts are copied out while the dialog is open and compared after it has closed, so no
    // pointer into the dialog is kept.
    sandbox.ui->onModal = [&](QDialog& dialog) {
        title = dialog.windowTitle();
        version = dialog.findChild<QLabel*>(QStringLiteral("Version1"))->text();
        usage = dialog.findChild<QLabel*>(QStringLiteral("JvMarkupLabel1"))->text();
    };
    sandbox.Main().Controls().mHelp->trigger();
    EXPECT_EQ(title, QStringLiteral("Pomoc ZUN Programmer"));
    EXPECT_EQ(version, QStringLiteral("Wersja: 1.0.0.7"));
    EXPECT_TRUE(usage.contains(QStringLiteral("Składnia i opis funkcji wsadowych programu:")));
}

TEST(StartUp, NormalModeHidesTheCompressionTabAndPreparesTheBrowser)
{
    WindowSandbox sandbox;
    sandbox.Start();
    // Starting without arguments is the normal mode. The compression tab's controls exist even
    // though the tab is hidden, and its folder fields are filled all the same.
    const app::MainFormControls& controls = sandbox.Main().Controls();
    const app::CompressionControls& tab = sandbox.Main().Compression().Controls();
    const app::FileBrowserControls& browser = sandbox.Main().Browser().Controls();
    EXPECT_FALSE(controls.PageCom->isTabVisible(1));
    EXPECT_FALSE(controls.mHelp->isVisible());
    EXPECT_FALSE(controls.N2->isVisible());
    EXPECT_EQ(browser.lbFile->Mask(), QStringLiteral("*.eez"));
    EXPECT_EQ(browser.lbFile->Directory(), sandbox.Folder());
    EXPECT_EQ(tab.edSrcFolder->text(), sandbox.Folder());
    EXPECT_EQ(tab.edDestFolder->text(), sandbox.Folder());
    // Both stay disabled as long as no file has been chosen.
    EXPECT_FALSE(tab.btnCompress->isEnabled());
    EXPECT_FALSE(tab.btnUnCompress->isEnabled());
    EXPECT_EQ(sandbox.Main().size().width(), 368);
    EXPECT_TRUE(sandbox.Main().CurrentFileName().isEmpty());
}

}  // namespace
}  // namespace zun::test
