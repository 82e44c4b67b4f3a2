// The batch switches as the window runs them, the compression tab, and the instruction and
// search commands.
#include "window_sandbox.h"

#include "widgets/file_list_box.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>

namespace zun::test {
namespace {

using app::MessageKind;

TEST(BatchSwitches, PackingClosesTheProgramAndTellsBoxAndTerminal)
{
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("K.eep"), ImageBytes("QXAT1 ", 64));
    sandbox.WriteFile(QStringLiteral("K.pdf"), "%PDF");
    app::TMainForm& main = sandbox.Start({QStringLiteral("/Z")});
    // The whole batch run happens inside Start: when it returns, the package is written and the
    // program has already asked to close.
    EXPECT_TRUE(main.CloseRequested());
    EXPECT_EQ(main.BatchExitStatus(), 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(QFile::exists(sandbox.Path(QStringLiteral("K.eez"))));
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, MessageKind::Information);
    // Only the beginning is compared, including the space before the line breaks; what follows
    // them is left open.
    EXPECT_TRUE(
        sandbox.ui->boxes[0].text.startsWith(QStringLiteral("Kompresja zakonczona powodzeniem!!! \r\n\r\n")));
    EXPECT_NE(sandbox.terminalOut.str().find("Kompresja zakonczona powodzeniem!!!"), std::string::npos);
    EXPECT_EQ(main.Controls().statusFile->text(), sandbox.Path(QStringLiteral("K.eez")));
}

TEST(BatchSwitches, DamagedPackageLeavesTheWindowForTheUser)
{
    WindowSandbox sandbox;
    // Two images, with one byte changed 20 from the end. The damage lies past the first image, so
    // G.eep can still be unpacked before the failure.
    QByteArray package =
        PackageBytes({{"", "G.eep", ImageBytes("QXAT1 ", 900)}, {"", "H.eep", ImageBytes("QXAS1 ", 900)}});
    package[package.size() - 20] = static_cast<char>(package[package.size() - 20] ^ 0x55);
    sandbox.WriteFile(QStringLiteral("bad.eez"), package);
    app::TMainForm& main = sandbox.Start({QStringLiteral("/u"), QStringLiteral("bad.eez")});
    // A failed batch run does not close the program: the window stays open, while the exit status
    // still tells a script that it failed.
    EXPECT_FALSE(main.CloseRequested());
    EXPECT_NE(main.BatchExitStatus(), 0);
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(sandbox.ui->boxes[0].text.startsWith(QStringLiteral("zlib returned: ")));
    // What was unpacked before the damage stays on disk; a failure does not take it back.
    EXPECT_TRUE(QFile::exists(sandbox.Path(QStringLiteral("G.eep"))));
    EXPECT_NE(sandbox.terminalErr.str().find("zlib returned: "), std::string::npos);
}

TEST(BatchSwitches, CompressionModeShowsTheTabTheHelpEntryAndImages)
{
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("I.eep"), ImageBytes("QXAT1 ", 64));
    app::TMainForm& main = sandbox.Start({QStringLiteral("/i")});
    const app::MainFormControls& controls = main.Controls();
    const app::FileBrowserControls& browser = main.Browser().Controls();
    EXPECT_FALSE(main.CloseRequested());
    // Page 1 is the compression tab. The help switch's test below checks that it stays hidden
    // without /i.
    EXPECT_TRUE(controls.PageCom->isTabVisible(1));
    EXPECT_TRUE(controls.mHelp->isVisible());
    EXPECT_TRUE(controls.N2->isVisible());
    EXPECT_EQ(browser.lbFile->Mask(), QStringLiteral("*.eez;*.eep"));
    // The folder holds an image and no package, so a count of 1 shows that images are now listed.
    EXPECT_EQ(browser.lbFile->count(), 1);
    // An empty answer is a cancelled chooser: the test only needs the filters it was asked with,
    // and no file becomes current.
    sandbox.ui->fileAnswers = {QString()};
    controls.mOpenFile->trigger();
    EXPECT_EQ(sandbox.ui->askedFileFilters.last(),
              QStringLiteral("All File (*.eep *.eez);;EEP File (*.eep);;ZIP File (*.eez)"));
}

TEST(BatchSwitches, HelpSwitchShowsTheHelpWindowBeforeTheMainWindow)
{
    WindowSandbox sandbox;
    // Starts as true, so the check below fails if the handler never runs.
    bool mainVisibleDuringHelp = true;
    // Has to be set before Start, because the help window opens and closes inside it.
    sandbox.ui->onModal = [&](QDialog&) {
        // Start has not returned yet, so `main` cannot be used here; the window is looked up by
        // its object name among all top-level ones.
        const QWidgetList windows = QApplication::topLevelWidgets();
        mainVisibleDuringHelp = std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return window->objectName() == QLatin1String("MainForm") && window->isVisible();
        });
    };
    app::TMainForm& main = sandbox.Start({QStringLiteral("/?")});
    EXPECT_EQ(sandbox.ui->modalWindows, QStringList{QStringLiteral("HelpForm")});
    EXPECT_FALSE(mainVisibleDuringHelp);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.Controls().PageCom->isTabVisible(1));
}

class CompressionTab : public ::testing::Test {
protected:
    // The sources lie in a subfolder, so a package written beside them can be told from one
    // written into the sandbox's own folder.
    void SetUp() override
    {
        QDir(sandbox.Folder()).mkpath(QStringLiteral("src"));
        sandbox.WriteFile(QStringLiteral("src/M.eep"), ImageBytes("QXAT1 ", 300));
        sandbox.WriteFile(QStringLiteral("src/M.pdf"), "%PDF");
        sandbox.Start({QStringLiteral("/i")});
    }
    // Both accessors ask the sandbox each time and keep nothing from an earlier window.
    const app::MainFormControls& Controls() { return sandbox.Main().Controls(); }
    const app::CompressionControls& Tab() { return sandbox.Main().Compression().Controls(); }

    WindowSandbox sandbox;
};

TEST_F(CompressionTab, PackingWithoutANameWritesBesideTheFirstImage)
{
    Tab().edSrcFolder->setText(sandbox.Path(QStringLiteral("src")));
    // Without a name the package is called after the first image in the source folder and put
    // beside it: src/M.eep gives src/M.eez.
    Tab().edFilename->clear();
    // Packing needs an existing source folder, unpacking a file name. So at this point only the
    // first is possible, and filling in the name after packing enables the second.
    EXPECT_TRUE(Tab().btnCompress->isEnabled());
    EXPECT_FALSE(Tab().btnUnCompress->isEnabled());
    Tab().btnCompress->click();
    const QString package = sandbox.Path(QStringLiteral("src/M.eez"));
    EXPECT_TRUE(QFile::exists(package));
    EXPECT_EQ(Tab().edFilename->text(), package);
    EXPECT_EQ(Controls().statusFile->text(), package);
    EXPECT_TRUE(Tab().btnUnCompress->isEnabled());
    EXPECT_TRUE(sandbox.ui->boxes.empty());

    // Unpacking it elsewhere leaves the last image's full name in the edit.
    Tab().edDestFolder->setText(sandbox.Path(QStringLiteral("out")));
    // The folder "out" does not exist before this; unpacking creates it.
    Tab().btnUnCompress->click();
    EXPECT_TRUE(QFile::exists(sandbox.Path(QStringLiteral("out/M.pdf"))));
    EXPECT_EQ(Tab().edFilename->text(), sandbox.Path(QStringLiteral("out/M.eep")));
    // Unpacking here does not make the image current.
    EXPECT_TRUE(sandbox.Main().CurrentFileName().isEmpty());
}

TEST_F(CompressionTab, PackingUnderAnImagesNameWritesBesideThatImage)
{
    QDir(sandbox.Folder()).mkpath(QStringLiteral("elsewhere"));
    Tab().edSrcFolder->setText(sandbox.Path(QStringLiteral("src")));
    // No x.eep exists. The name only says where the package goes and what it is called, with .eep
    // turned into .eez, while the contents still come from the source folder.
    Tab().edFilename->setText(sandbox.Path(QStringLiteral("elsewhere/x.eep")));
    Tab().btnCompress->click();
    EXPECT_TRUE(QFile::exists(sandbox.Path(QStringLiteral("elsewhere/x.eez"))));
    EXPECT_EQ(Tab().edFilename->text(), sandbox.Path(QStringLiteral("elsewhere/x.eez")));
}

TEST_F(CompressionTab, ButtonsFollowTheEditsAsEachChanges)
{
    Tab().edSrcFolder->setText(sandbox.Path(QStringLiteral("missing")));
    EXPECT_FALSE(Tab().btnCompress->isEnabled());
    Tab().edSrcFolder->setText(sandbox.Path(QStringLiteral("src")));
    EXPECT_TRUE(Tab().btnCompress->isEnabled());
    // A bare name is enough: the button does not wait for the file to exist.
    Tab().edFilename->setText(QStringLiteral("p.eez"));
    EXPECT_TRUE(Tab().btnUnCompress->isEnabled());
    Tab().edDestFolder->clear();
    EXPECT_FALSE(Tab().btnUnCompress->isEnabled());
    // The destination is still empty, yet the button comes back: the edit changed last decides.
    // Clearing the destination disables unpacking, and a new file name enables it again.
    Tab().edFilename->setText(QStringLiteral("q.eez"));
    EXPECT_TRUE(Tab().btnUnCompress->isEnabled());

    // Two answers for two clicks. The empty one is a cancelled chooser and leaves the edit as it
    // was; the second is taken over.
    sandbox.ui->folderAnswers = {QString(), sandbox.Path(QStringLiteral("src"))};
    Tab().btnDestFolder->click();
    EXPECT_TRUE(Tab().edDestFolder->text().isEmpty());
    Tab().btnDestFolder->click();
    EXPECT_EQ(Tab().edDestFolder->text(), sandbox.Path(QStringLiteral("src")));
    EXPECT_EQ(sandbox.ui->askedFolderTitles.last(), QStringLiteral("Wybierz folder wynikowy"));
}

TEST_F(CompressionTab, UnpackingIntoNoFolderFailsWithTheArchiversText)
{
    sandbox.WriteFile(QStringLiteral("N.eez"), PackageBytes({{"", "N.eep", ImageBytes("QXAT1 ", 10)}}));
    // The order matters: the name has to be set after the destination is cleared. The other way
    // round the button would be disabled and click() would do nothing.
    Tab().edDestFolder->clear();
    Tab().edFilename->setText(sandbox.Path(QStringLiteral("N.eez")));
    Tab().btnUnCompress->click();
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Unable to create directory"));
    // Only a successful unpacking replaces the name with the image's; after a failure the user can
    // correct the folder and try again.
    EXPECT_EQ(Tab().edFilename->text(), sandbox.Path(QStringLiteral("N.eez")));
}

// Every file and folder below the sandbox, relative to it.
QStringList EntriesBelow(const QString& folder)
{
    QStringList entries;
    // Hidden entries are included, so temporary files count as written too. The iterator promises
    // no order, hence the sort before two listings are compared.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        entries << QDir(folder).relativeFilePath(walk.next());
    entries.sort();
    return entries;
}

TEST_F(CompressionTab, NamesNoFileMayHaveAreRefusedAndNothingIsWritten)
{
    sandbox.WriteFile(QStringLiteral("N.eez"), PackageBytes({{"", "N.eep", ImageBytes("QXAT1 ", 10)}}));
    const QString prefix = QStringLiteral(
        "Nazwa zawiera znak niedozwolony w nazwie pliku (* ? < > : | cudzysłów lub znak sterujący): ");
    // One attempt: which button is pressed, what the two edits hold, and which of the two names is
    // refused.
    struct Row {
        QPushButton* button;
        QString fileName;
        QString destFolder;
        QString named;  // the name the box shows
    };
    // The packing rows have a usable destination, so their file name alone is at fault; the last
    // two rows have a good package and a bad folder. A control character is shown as its code: the
    // tab in "o<tab>ut" appears as o\x09ut, so the message stays readable.
    const Row rows[] = {
        {Tab().btnCompress, QStringLiteral("*.eep"), sandbox.Path(QStringLiteral("out")),
         QStringLiteral("*.eep")},
        {Tab().btnCompress, QStringLiteral("a?b"), sandbox.Path(QStringLiteral("out")),
         QStringLiteral("a?b")},
        {Tab().btnCompress, sandbox.Path(QStringLiteral("p\"q.eez")), sandbox.Path(QStringLiteral("out")),
         sandbox.Path(QStringLiteral("p\"q.eez"))},
        {Tab().btnUnCompress, QStringLiteral("*.eep"), sandbox.Path(QStringLiteral("out")),
         QStringLiteral("*.eep")},
        {Tab().btnUnCompress, sandbox.Path(QStringLiteral("N.eez")), sandbox.Path(QStringLiteral("out|1")),
         sandbox.Path(QStringLiteral("out|1"))},
        {Tab().btnUnCompress, sandbox.Path(QStringLiteral("N.eez")), sandbox.Path(QStringLiteral("o\tut")),
         sandbox.Path(QStringLiteral("o\\x09ut"))},
    };
    // Packing is enabled only with an existing source folder, and the loop asserts that each
    // button is enabled. Otherwise a click without effect would look like a refusal.
    Tab().edSrcFolder->setText(sandbox.Path(QStringLiteral("src")));
    // Taken after N.eez and the sources are in place, so any difference later comes from a click.
    // The folder "out" is not in it and must not appear.
    const QStringList before = EntriesBelow(sandbox.Folder());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fileName.toStdString() + " -> " + row.destFolder.toStdString());
        Tab().edFilename->setText(row.fileName);
        Tab().edDestFolder->setText(row.destFolder);
        ASSERT_TRUE(row.button->isEnabled());
        // Boxes pile up over the rows; counting before the click shows that each refusal gives
        // exactly one.
        const std::size_t boxes = sandbox.ui->boxes.size();
        row.button->click();
        ASSERT_EQ(sandbox.ui->boxes.size(), boxes + 1);
        EXPECT_EQ(sandbox.ui->boxes.back().kind, MessageKind::Error);
        EXPECT_EQ(sandbox.ui->boxes.back().text, prefix + row.named);
        EXPECT_EQ(EntriesBelow(sandbox.Folder()), before);
        EXPECT_EQ(Tab().edFilename->text(), row.fileName);
    }
}

class Instructions : public ::testing::Test {
protected:
    // Needs a started window. The path is queued first because the chooser takes its answer as
    // soon as the command runs. A failed assertion here ends only this helper, not the test that
    // called it.
    void Load(const QString& name)
    {
        sandbox.ui->fileAnswers = {sandbox.Path(name)};
        sandbox.Main().Controls().mOpenFile->trigger();
        ASSERT_EQ(sandbox.Main().CurrentFileName(), sandbox.Path(name));
    }
    WindowSandbox sandbox;
};

TEST_F(Instructions, NothingHappensWithoutACurrentFile)
{
    // The three commands are ignored without a message, since no image is current yet.
    sandbox.Start();
    sandbox.Main().Controls().bInstruction->click();
    sandbox.Main().Controls().mPrint->trigger();
    sandbox.Main().Controls().mPrintSetup->trigger();
    EXPECT_TRUE(sandbox.ui->boxes.empty());
    EXPECT_TRUE(sandbox.ui->opened.empty());
    EXPECT_EQ(sandbox.ui->printerSetups, 0);
}

TEST_F(Instructions, EachImageNeedsItsOwnDocument)
{
    // A.pdf lies beside A_2.eep to show that a similar name is not enough: the document must be
    // called A_2.pdf, and the error names that full path.
    sandbox.WriteFile(QStringLiteral("A_2.eep"), ImageBytes("QXAT1 ", 10));
    sandbox.WriteFile(QStringLiteral("A.pdf"), "%PDF");
    sandbox.WriteFile(QStringLiteral("B.eep"), ImageBytes("QXAT1 ", 10));
    sandbox.WriteFile(QStringLiteral("B.pdf"), "%PDF");
    sandbox.Start();
    Load(QStringLiteral("A_2.eep"));
    sandbox.Main().Controls().bInstruction->click();
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Brak pliku instrukcji: ") + sandbox.Path("A_2.pdf"));

    Load(QStringLiteral("B.eep"));
    sandbox.Main().Controls().bInstruction->click();
    // Printing hands the same document to the desktop as the instruction button does, so two equal
    // addresses are recorded.
    sandbox.Main().Controls().mPrint->trigger();
    ASSERT_EQ(sandbox.ui->opened.size(), 2u);
    EXPECT_EQ(sandbox.ui->opened[0], QUrl::fromLocalFile(sandbox.Path("B.pdf")));
    EXPECT_EQ(sandbox.ui->opened[1], QUrl::fromLocalFile(sandbox.Path("B.pdf")));
    sandbox.Main().Controls().mPrintSetup->trigger();
    EXPECT_EQ(sandbox.ui->printerSetups, 1);

    // From here the desktop reports that it could not open anything, which has to end in a box
    // naming the document.
    sandbox.ui->desktopOpens = false;  // no viewer for the document
    sandbox.Main().Controls().bInstruction->click();
    ASSERT_EQ(sandbox.ui->boxes.size(), 2u);
    EXPECT_TRUE(sandbox.ui->boxes[1].text.startsWith(QStringLiteral("Nie udało się otworzyć: ")
                                                     + sandbox.Path("B.pdf")));
}

TEST(SearchPage, FollowsTheLanguageAndNoLanguageFileCanRedirectIt)
{
    WindowSandbox first(QByteArray{});  // before any language file: "en"
    first.Start();
    first.Main().Controls().mSearch->trigger();
    ASSERT_EQ(first.ui->opened.size(), 1u);
    EXPECT_TRUE(first.ui->opened[0].toString().endsWith(QStringLiteral("index2.php?jezyk=en")));
    first.Stop();

    // The second abbreviation holds the characters that shape an address: & would start another
    // parameter, # a fragment, and / and ? could be taken for path and query. All of it has to
    // stay inside the one value.
    const QStringList abbreviations{QStringLiteral("de"), QStringLiteral("x&admin=1#top/../up?")};
    for (const QString& abbreviation : abbreviations) {
        WindowSandbox sandbox;
        QByteArray polish = LangSandbox::ReadFile(sandbox.lang.LangFolder() + "Polski.lng");
        // The shipped Polish file is changed only in its abbreviation, so the rest of the window
        // loads as usual. It must be written before Start.
        polish.replace("Abbr=pl", "Abbr=" + abbreviation.toUtf8());
        sandbox.lang.WriteLanguageFile(QStringLiteral("Polski.lng"), polish);
        sandbox.Start();
        sandbox.Main().Controls().mSearch->trigger();
        ASSERT_EQ(sandbox.ui->opened.size(), 1u);
        const QUrl address = sandbox.ui->opened[0];
        EXPECT_EQ(address.path(), QStringLiteral("/index2.php"));
        EXPECT_TRUE(address.fragment().isEmpty());
        const QUrlQuery query(address);
        // Had the & been left as it was, there would be two items here, jezyk=x and admin=1.
        EXPECT_EQ(query.queryItems().size(), 1);
        // Full decoding turns the percent codes back into characters, so the value must equal the
        // abbreviation to the last character.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("jezyk"), QUrl::FullyDecoded), abbreviation);
    }
}

}  // namespace
}  // namespace zun::test
