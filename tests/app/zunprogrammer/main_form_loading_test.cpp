// Making a file current: what each kind of file leaves behind, and that a load that ends
// early never leaves an earlier image behind a name.
#include "window_sandbox.h"

#include "widgets/file_list_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zun::test {
namespace {

using app::MessageKind;

// Makes files current through the open-file command or clicks in the file lists, then checks what
// the window shows: the name, the model, the size, the picture and any box. Packages are unpacked
// into the sandbox's folder, and the last image in them becomes the current file. Several tests
// load a good file first and a bad one after it, to show that a failed load clears the earlier
// file instead of leaving its image ready to be written. The final test counts paint events while
// a large package is unpacked.
struct LoadCase {
    const char* title;
    const char* fileName;  // written into the program folder and opened
    QByteArray bytes;
    const char* current;  // expected current file afterwards ("" none), relative
    const char* model;  // expected model name
    const char* size;  // expected size panel ("" untouched)
    MessageKind boxKind;
    const char* boxStart;  // expected start of the one box ("" no box)
};

class LoadCurrentFile : public ::testing::TestWithParam<LoadCase> {};

// Opens one file in a fresh window, so an empty name, "..." and an empty size panel are what a
// refused file must leave untouched.
TEST_P(LoadCurrentFile, LeavesWhatTheUserExpects)
{
    const LoadCase& row = GetParam();
    WindowSandbox sandbox;
    const QString path = sandbox.WriteFile(QLatin1String(row.fileName), row.bytes);
    sandbox.Start();
    // Queued before the command is triggered; the open-file box takes its answer from here.
    sandbox.ui->fileAnswers = {path};
    sandbox.Main().Controls().mOpenFile->trigger();

    const app::MainFormControls& controls = sandbox.Main().Controls();

    const QString current = QLatin1String(row.current);
    // The table gives names relative to the program folder, so "sat/v2/S.eep" is completed to a
    // full path. An empty entry must stay empty, as completing it would yield the folder itself.
    EXPECT_EQ(sandbox.Main().CurrentFileName(), current.isEmpty() ? QString() : sandbox.Path(current));
    EXPECT_EQ(controls.rcName->text(), QString::fromUtf8(row.model));
    // The remote's picture goes with the current file: on show when there is one, hidden when
    // there is none.
    EXPECT_EQ(controls.rcImage->isVisible(), !current.isEmpty());
    EXPECT_EQ(controls.statusSize->text(), QLatin1String(row.size));
    // An empty start means that no box at all may appear, which is stricter than leaving the text
    // unchecked.
    if (*row.boxStart == '\0') {
        EXPECT_TRUE(sandbox.ui->boxes.empty());
    } else {
        ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
        EXPECT_EQ(sandbox.ui->boxes[0].kind, row.boxKind);
        // The box may name a file in the system's own form, while the table is written with
        // forward slashes.
        const QString text = sandbox.WithPosixNames(sandbox.ui->boxes[0].text);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(row.boxStart))) << text.toStdString();
    }
}

// Two records, with the damage 20 bytes before the end and so in the second one. G.eep can
// therefore be unpacked before the load fails on H.eep, which is the case of a load that ends
// halfway.
const QByteArray kDamaged = [] {
    QByteArray package =
        PackageBytes({{"", "G.eep", ImageBytes("QXAT1 ", 900)}, {"", "H.eep", ImageBytes("QXAS1 ", 900)}});
    package[package.size() - 20] = static_cast<char>(package[package.size() - 20] ^ 0x55);
    return package;
}();

// The first rows mark out the signature: six bytes are enough, with the blank as the sixth, so
// "QXAT1 " alone loads while "QXAT1", "QXAT1X" and lower case are refused. In the last row both
// images are unpacked into their stored folders and the second one wins, hence 20 bytes and the
// model of "QXAS2 ".
INSTANTIATE_TEST_SUITE_P(
    Files, LoadCurrentFile,
    ::testing::Values(LoadCase{"SixByteSignatureOnly", "six.eep", "QXAT1 ", "six.eep", "ZUN TV",
                               "Size=6 Bytes", MessageKind::Information, ""},
                      LoadCase{"SecondTvSignature", "z.eep", ImageBytes("QXZT1 ", 50), "z.eep", "ZUN TV",
                               "Size=50 Bytes", MessageKind::Information, ""},
                      LoadCase{"FiveBytes", "five.eep", "QXAT1", "", "...", "", MessageKind::Information,
                               "Niewłaściwy format pliku"},
                      LoadCase{"Empty", "empty.eep", "", "", "...", "", MessageKind::Information,
                               "Niewłaściwy format pliku"},
                      LoadCase{"LowerCaseSignature", "lower.eep", ImageBytes("qxat1 ", 64), "", "...", "",
                               MessageKind::Information, "Niewłaściwy format pliku"},
                      LoadCase{"NoBlank", "noblank.eep", ImageBytes("QXAT1X", 64), "", "...", "",
                               MessageKind::Information, "Niewłaściwy format pliku"},
                      // An upper-case extension is no package: its first record is read like a signature.
                      LoadCase{"UpperCasePackageExtension", "UP.EEZ",
                               PackageBytes({{"", "U.eep", ImageBytes("QXAT1 ")}}), "", "...", "",
                               MessageKind::Information, "Niewłaściwy format pliku"},
                      LoadCase{"PackageOfDocumentsOnly", "docs.eez",
                               PackageBytes({{"", "docs.pdf", "%PDF-1.4"}}), "", "...", "",
                               MessageKind::Error, "Pakiet nie zawiera obrazu pamięci pilota (*.eep): /"},
                      LoadCase{"ImagesInStoredSubFolders", "sub.eez",
                               PackageBytes({{"tv\\", "T.eep", ImageBytes("QXAT1 ", 10)},
                                             {"sat\\v2\\", "S.eep", ImageBytes("QXAS2 ", 20)}}),
                               "sat/v2/S.eep", "ZUN SAT v.2", "Size=20 Bytes", MessageKind::Information, ""}),
    [](const ::testing::TestParamInfo<LoadCase>& row) { return std::string(row.param.title); });

// Covers two loads that fail with an error box, then tries to update the remote, which must be
// refused for want of a current file.
TEST(LoadCurrentFileEnds, EarlyEndsClearTheCurrentFileSoNoOldImageIsWritten)
{
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("good.eep"), ImageBytes("QXAT1 ", 128));
    const QString bad = sandbox.WriteFile(QStringLiteral("bad.eez"), kDamaged);
    const QString folder = sandbox.Path(QStringLiteral("folder.eep"));
    // A folder that carries an image's extension: the name looks right, but it cannot be read as a
    // file.
    QDir().mkpath(folder);
    sandbox.Start();
    for (const QString& failing : {bad, folder}) {
        // Two answers for two triggers: the good file comes first in each pass, so there is an
        // earlier image that the failing load has to clear.
        sandbox.ui->fileAnswers = {sandbox.Path(QStringLiteral("good.eep")), failing};
        sandbox.Main().Controls().mOpenFile->trigger();
        // Without this the check after the second load could pass simply because nothing had ever
        // been loaded.
        ASSERT_FALSE(sandbox.Main().CurrentFileName().isEmpty());
        sandbox.Main().Controls().mOpenFile->trigger();
        EXPECT_TRUE(sandbox.Main().CurrentFileName().isEmpty()) << failing.toStdString();
        EXPECT_EQ(sandbox.Main().Controls().rcName->text(), QStringLiteral("..."));
        // Boxes add up over both passes, so the last one is the one that belongs to this load.
        EXPECT_EQ(sandbox.ui->boxes.back().kind, MessageKind::Error);
    }
    // The damaged package's sound record was unpacked before the damage was met.
    EXPECT_TRUE(QFile::exists(sandbox.Path(QStringLiteral("G.eep"))));
    // Drops the boxes of the failed loads, so that the single box expected next can only come from
    // the update command.
    sandbox.ui->boxes.clear();
    sandbox.Main().Controls().mUpdate->trigger();
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    // Nothing follows the colon, because the name of the current file is empty.
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Brak pliku: "));
    // The refusal comes before the port is touched, so nothing can have reached the remote.
    EXPECT_TRUE(sandbox.programmer.openedNames.empty());
}

TEST(LoadCurrentFileEnds, LoadingAPackageTwiceOverwritesWithoutAsking)
{
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("R.eez"), PackageBytes({{"", "R.eep", ImageBytes("QXAT1 ", 40)}}));
    // Five bytes of old content under the name the package will unpack to; the size of 40 checked
    // below shows they were replaced.
    sandbox.WriteFile(QStringLiteral("R.eep"), "stale");
    sandbox.Start();
    // The first pass overwrites the stale file, the second the file that the first pass unpacked.
    for (int i = 0; i < 2; ++i) {
        WindowSandbox::ClickFile(*sandbox.Main().Browser().Controls().lbFile, QStringLiteral("R.eez"));
        EXPECT_EQ(QFile(sandbox.Path(QStringLiteral("R.eep"))).size(), 40);
    }
    // Neither pass may bring up a question or an error.
    EXPECT_TRUE(sandbox.ui->boxes.empty());
}

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

// Of the two text fields one is used per row: boxAfterName if it is not empty, otherwise boxStart.
struct EarlyEndCase {
    const char* title;
    const char* fileName;  // written into the program folder and opened after a good package
    QByteArray bytes;
    const char* boxAfterName;  // the box: the file's full name, a line end, then this ("" no name)
    const char* boxStart;  // otherwise the box's start
};

// GoogleTest finds this overload by the parameter's type and prints the title in its messages;
// without it the row would be printed as raw bytes.
void PrintTo(const EarlyEndCase& row, std::ostream* out)
{
    *out << row.title;
}

class LoadEndingEarly : public ::testing::TestWithParam<EarlyEndCase> {};

// Loads a good package and then a failing one in the same window, and checks each place where the
// first or the half-done second load could leave a trace.
TEST_P(LoadEndingEarly, LeavesNothingOfTheLoadOnShow)
{
    const EarlyEndCase& row = GetParam();
    WindowSandbox sandbox;
    const QString good = sandbox.WriteFile(QStringLiteral("good.eez"),
                                           PackageBytes({{"", "good.eep", ImageBytes("QXAT1 ", 300)}}));
    const QString failing = sandbox.WriteFile(QLatin1String(row.fileName), row.bytes);
    sandbox.Start();
    const app::MainFormControls& controls = sandbox.Main().Controls();
    // The order matters, as the first trigger takes the good package and the second the failing
    // one.
    sandbox.ui->fileAnswers = {good, failing};
    controls.mOpenFile->trigger();
    // These two checks make sure that the panels really were filled, so finding them empty later
    // proves that they were cleared.
    ASSERT_EQ(controls.statusSize->text(), QStringLiteral("Size=300 Bytes"));
    ASSERT_FALSE(controls.statusFile->text().isEmpty());
    controls.mOpenFile->trigger();

    EXPECT_TRUE(sandbox.Main().CurrentFileName().isEmpty());
    // The bar must be back at its start even when a record had already been unpacked before the
    // load failed.
    EXPECT_EQ(controls.ProgressBar->value(), controls.ProgressBar->minimum());
    EXPECT_EQ(controls.statusSize->text(), QString());
    EXPECT_EQ(controls.statusFile->text(), QString());
    EXPECT_EQ(controls.rcName->text(), QStringLiteral("..."));
    // One box for both loads together, so the good package brought up none.
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    const QString& text = sandbox.ui->boxes[0].text;
    // The expected text is built from the failing file's path, a line end and the row's text, so
    // the message must name the package and not one of its records.
    if (*row.boxAfterName != '\0') {
        // The package is named in the system's own form.
        EXPECT_TRUE(text.startsWith(QDir::toNativeSeparators(failing) + QLatin1String("\r\n")
                                    + QLatin1String(row.boxAfterName)))
            << text.toStdString();
    } else {
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(row.boxStart))) << text.toStdString();
    }
}

// The damaged package's box is checked here, with the package's name above the archive's text.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadEndingEarly,
    ::testing::Values(EarlyEndCase{"DamagedPackage", "bad.eez", kDamaged, "zlib returned: ", ""},
                      EarlyEndCase{"PackageOfDocumentsOnly", "docs.eez",
                                   PackageBytes({{"", "d.pdf", "%PDF"}}), "",
                                   "Pakiet nie zawiera obrazu pamięci pilota (*.eep): "},
                      EarlyEndCase{"UnknownModelInAPackage", "odd.eez",
                                   PackageBytes({{"", "odd.eep", ImageBytes("XXXX1 ", 900)}}), "",
                                   "Niewłaściwy format pliku"}),
    [](const ::testing::TestParamInfo<EarlyEndCase>& row) { return std::string(row.param.title); });

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

// How the user makes a file current.
enum class LoadRoad {
    PackageClick,
    HousingClick,
    OpenPackage,
    OpenImage,
};

struct CurrentShownCase {
    const char* title;
    LoadRoad road;
};

// Runs the same checks for each way of loading, because the focus event that follows must not make
// the window describe anything but the current file.
class AfterALoad : public ::testing::TestWithParam<CurrentShownCase> {};

TEST_P(AfterALoad, TheWindowDescribesTheCurrentFileEvenWhenThePackageListTakesTheFocus)
{
    const CurrentShownCase& row = GetParam();
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("A.eez"), PackageBytes({{"", "A.eep", ImageBytes("QXAS1 ", 100)}}));
    // Two images of different models, so the model shown tells which of them is current: B2.eep
    // after the package is loaded, B1.eep when it is chosen on its own.
    sandbox.WriteFile(
        QStringLiteral("B.eez"),
        PackageBytes({{"", "B1.eep", ImageBytes("QXAT1 ", 60)}, {"", "B2.eep", ImageBytes("QXAD1 ", 70)}}));
    // Needed by the road that opens B1.eep directly, since B.eez is not unpacked there.
    sandbox.WriteFile(QStringLiteral("B1.eep"), ImageBytes("QXAT1 ", 60));
    sandbox.Start();
    const app::MainFormControls& controls = sandbox.Main().Controls();
    const app::FileBrowserControls& browser = sandbox.Main().Browser().Controls();
    WindowSandbox::ClickFile(*browser.lbFile, QStringLiteral("A.eez"));  // another package first
    // Confirms that the window describes another file beforehand, so every expected value below
    // has to come from the later load.
    ASSERT_EQ(controls.rcName->text(), QStringLiteral("ZUN SAT"));
    // Expected after B.eez is loaded, whose last image is B2.eep; the roads that end on B1.eep
    // replace both values.
    QString image = QStringLiteral("B2.eep");
    const char* model = "ZUN DVD";
    switch (row.road) {
    case LoadRoad::PackageClick:
        WindowSandbox::ClickFile(*browser.lbFile, QStringLiteral("B.eez"));
        break;
    case LoadRoad::HousingClick:
        // The package is loaded first, which makes B2.eep current; the second click then has to
        // move the window back to B1.eep.
        WindowSandbox::ClickFile(*browser.lbFile, QStringLiteral("B.eez"));
        WindowSandbox::ClickFile(*browser.lbFileVer, QStringLiteral("B1.eep"));
        image = QStringLiteral("B1.eep");
        model = "ZUN TV";
        break;
    case LoadRoad::OpenPackage:
    case LoadRoad::OpenImage:
        // Puts the focus on the package list before the command, as it would be for a user who had
        // just clicked there.
        browser.lbFile->setFocus();
        sandbox.ui->fileAnswers = {sandbox.Path(row.road == LoadRoad::OpenPackage ? "B.eez" : "B1.eep")};
        controls.mOpenFile->trigger();
        if (row.road == LoadRoad::OpenImage) {
            image = QStringLiteral("B1.eep");
            model = "ZUN TV";
        }
        break;
    }
    // The focus comes back to the package list (as after the open-file box).
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // Sent straight to the list, so the handler runs before this line returns and the test does
    // not depend on the system really giving the window the focus.
    QCoreApplication::sendEvent(browser.lbFile, &focusIn);

    EXPECT_EQ(sandbox.Main().CurrentFileName(), sandbox.Path(image));
    EXPECT_EQ(controls.rcName->text(), QString::fromLatin1(model));
    // Asks whether the picture was hidden itself, which does not depend on the window being on
    // screen.
    EXPECT_FALSE(controls.rcImage->isHidden());
    EXPECT_EQ(controls.statusFile->text(), sandbox.Path(image));
    // The item is used in the next check, so a list without a current row ends the test here.
    ASSERT_NE(browser.lbFileVer->currentItem(), nullptr);
    EXPECT_EQ(browser.lbFileVer->currentItem()->text(), image);
    // The row shows the bare name while FileName gives the full path, and both must point to the
    // current file.
    EXPECT_EQ(browser.lbFileVer->FileName(), sandbox.Path(image));
}

INSTANTIATE_TEST_SUITE_P(Roads, AfterALoad,
                         ::testing::Values(CurrentShownCase{"PackageClick", LoadRoad::PackageClick},
                                           CurrentShownCase{"HousingClick", LoadRoad::HousingClick},
                                           CurrentShownCase{"OpenPackage", LoadRoad::OpenPackage},
                                           CurrentShownCase{"OpenImage", LoadRoad::OpenImage}),
                         [](const ::testing::TestParamInfo<CurrentShownCase>& row) {
                             return std::string(row.param.title);
                         });

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

// The paints of a window and of its progress bar, in the order they came.
class PaintLog final : public QObject {
public:
    // Watches both widgets from outside through event filters, so neither needs a subclass. Only
    // paints that come after this point are recorded.
    PaintLog(QWidget& window, QWidget& bar) : window_(&window), bar_(&bar)
    {
        window.installEventFilter(this);
        bar.installEventFilter(this);
    }
    // Adds 'b' for a paint of the bar and 'w' for one of the window, then returns false so that
    // the event is still delivered and the widgets behave as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            order.push_back(watched == bar_ ? 'b' : 'w');
        return false;
    }
    int BarPaints() const { return static_cast<int>(std::count(order.begin(), order.end(), 'b')); }
    // The window's paints between the bar's first and last: while the bar follows the work.
    int WindowPaintsUnderTheBar() const
    {
        // Only the stretch from the first 'b' to the last counts. With "wbbwbw" that is positions
        // 1 to 4, which hold one 'w'; the window's paints before and after the bar's are left out.
        const auto first = order.find('b');
        const auto last = order.rfind('b');
        // With no paint of the bar both searches return npos, which must not be used as an offset
        // into the string.
        return first == std::string::npos
            ? 0
            : static_cast<int>(std::count(order.begin() + static_cast<std::ptrdiff_t>(first),
                                          order.begin() + static_cast<std::ptrdiff_t>(last), 'w'));
    }
    std::string order;

private:
    QWidget* window_;
    QWidget* bar_;
};

// Unpacks a large package by a click and checks that the work causes few paints of the bar and
// none of the window around it.
TEST(PackageClick, PaintsOnlyTheProgressBarAndOnlyWhenItsFillMoves)
{
    WindowSandbox sandbox;
    // Two documents of just over 4 MiB each supply the bulk of the work, so painting on each
    // progress report would go far beyond the limit checked below.
    const QByteArray document = "%PDF-1.4 " + QByteArray(4 * 1024 * 1024, 'x');
    sandbox.WriteFile(QStringLiteral("P.eez"),
                      PackageBytes({{"", "P1.eep", ImageBytes("QXAT1 ", 2048)},
                                    {"", "P2.eep", ImageBytes("QXAS1 ", 2048)},
                                    {"", "P1.pdf", document},
                                    {"", "P2.pdf", document},
                                    {"", "P3.eep", ImageBytes("QXAD1 ", 2048)}}));
    app::TMainForm& main = sandbox.Start();
    main.show();
    // Lets the window's first paints happen before the log is attached, so that they are not
    // counted.
    QCoreApplication::processEvents();
    QProgressBar& bar = *main.Controls().ProgressBar;
    PaintLog paints(main, bar);

    WindowSandbox::ClickFile(*main.Browser().Controls().lbFile, QStringLiteral("P.eez"));

    // P3.eep is the last of the five records, so finding it current shows that the whole package
    // was worked through.
    ASSERT_EQ(main.CurrentFileName(), sandbox.Path(QStringLiteral("P3.eep")));
    // Each of the five records fills the bar once: at most one paint per pixel of its width
    // and one for its start, against one progress report per KiB unpacked (8 192 here).
    EXPECT_GT(paints.BarPaints(), 0);
    // For a bar 200 pixels wide the limit is 5 * 202 = 1010 paints, about an eighth of the
    // progress reports.
    EXPECT_LE(paints.BarPaints(), 5 * (bar.width() + 2));
    EXPECT_EQ(paints.WindowPaintsUnderTheBar(), 0);
}

}  // namespace
}  // namespace zun::test
