// The batch switches from a terminal: each message also on standard output or standard error,
// the exit status, the run without any window, and when that run is chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "archive_test_support.h"
#include "batch_fixtures.h"
#include "batch_run.h"
#include "fake_batch_host.h"
#include "headless_batch.h"
#include "terminal_messages.h"

namespace zun::test {
namespace {

const std::string kImage = SampleContent(2100, 3);

// One row serves two tests: the run with a window and the run without one must give the same
// terminal text and the same exit status.
struct TerminalCase {
    std::string label;
    std::vector<std::string> args;
    // Terminal texts end their lines with a bare LF and have a final one, where the box texts in
    // windowShown use CR LF and have none.
    std::string out;
    std::string err;
    int exitStatus;
    // The boxes the window shows meanwhile (the terminal text does not replace them).
    std::vector<std::string> windowShown;
};

void PrintTo(const TerminalCase& value, std::ostream* out)
{
    *out << value.label;
}

// prog holds a.eep and pilot.eez; src holds only a document; bad.eez is damaged.
void SetUpFolders(const BatchFolders& f)
{
    WriteFile(f.prog + "/a.eep", kImage);
    MakePackage(f.prog + "/pilot.eez", {{"pilot.eep", kImage}});
    WriteFile(f.src + "/d.pdf", "document");
    std::string bad = PackageOf({{"b.eep", kImage}});
    // A single missing byte at the end is enough to make the record unreadable.
    bad.resize(bad.size() - 1);
    WriteFile(f.root / "bad.eez", bad);
    // The good record stands between two that are refused, one leading out of the target folder
    // and one with a hidden name. This shows that unpacking goes on after a refusal and that each
    // reason is counted by itself.
    WriteFile(f.root / "hostile.eez",
              PackageBytes({GoodRecord("..\\", "x.eep", "x"), GoodRecord("", "pilot.eep", kImage),
                            GoodRecord("", ".bashrc", "x")}));
    // Its only record has an absolute folder, so nothing is left to unpack and the run fails with
    // 66, where the package above still succeeds.
    WriteFile(f.root / "all-hostile.eez", PackageBytes({GoodRecord("\\abs\\", "x.eep", "x")}));
}

// Success is written to standard output and failure to standard error, so in each row one of the
// two texts is empty. A failed run also tells how many records it skipped.
const TerminalCase kTerminalCases[] = {
    {"PackingDone",
     {"/z", ".", "p"},
     "Kompresja zakonczona powodzeniem!!! \n\nKatalog zrodlowy: {prog}\nPlik wynikowy: p.eez\n",
     "",
     0,
     {"box information: Kompresja zakonczona powodzeniem!!! \r\n\r\nKatalog zrodlowy: {prog}\r\nPlik "
      "wynikowy: p.eez",
      "close"}},
    {"UnpackingDone",
     {"/u", "pilot.eez", "out"},
     "Dekompresja zakonczona powodzeniem!!! \n\nPlik zrodlowy: {prog}/pilot.eez\nKatalog wynikowy: out\n",
     "",
     0,
     {"box information: Dekompresja zakonczona powodzeniem!!! \r\n\r\nPlik zrodlowy: {prog}/pilot.eez\r\n"
      "Katalog wynikowy: out",
      "close"}},
    {"UnpackingSkippedRecords",
     {"/u", "{root}/hostile.eez", "out"},
     "Dekompresja zakonczona powodzeniem!!! \n\nPlik zrodlowy: {root}/hostile.eez\nKatalog wynikowy: out\n"
     "2 records skipped: 1 outside the target folder, 1 hidden name\n",
     "",
     0,
     {"box information: Dekompresja zakonczona powodzeniem!!! \r\n\r\nPlik zrodlowy: {root}/hostile.eez\r\n"
      "Katalog wynikowy: out\r\n2 records skipped: 1 outside the target folder, 1 hidden name",
      "close"}},
    {"NothingUnpackedAllSkipped",
     {"/u", "{root}/all-hostile.eez", "out"},
     "",
     "Plik nie istnieje lub nie został podany!!!\n1 record skipped: 1 outside the target folder\n",
     66,
     {"box error: Plik nie istnieje lub nie został podany!!!\r\n1 record skipped: 1 outside the target "
      "folder",
      "close"}},
    {"NothingToPack",
     {"/z", "{src}"},
     "",
     "W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!\n",
     66,
     {"box error: W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!", "close"}},
    {"NoPackageGiven",
     {"/u"},
     "",
     "Rozpakować można tylko pliki z rozszerzeniem *.eez!!!\n",
     64,
     {"box error: Rozpakować można tylko pliki z rozszerzeniem *.eez!!!", "close"}},
    {"PackageMissing",
     {"/u", "none.eez"},
     "",
     "Plik nie istnieje lub nie został podany!!!\n",
     66,
     {"box error: Plik nie istnieje lub nie został podany!!!", "close"}},
    {"SourceMissing",
     {"/d", "nowhere"},
     "",
     "Katalog źródłowy nie istnieje: nowhere\n",
     66,
     {"box error: Katalog źródłowy nie istnieje: nowhere", "close"}},
    {"DamagedPackage",
     {"/u", "{root}/bad.eez", "out"},
     "",
     "Stream read error\n",
     65,
     {"box error: Stream read error"}},
    {"CannotCreate",
     {"/z", ".", ".", "missing"},
     "",
     "Cannot create file \"{work}/missing/a.eez\". No such file or directory\n",
     73,
     {"box error: Cannot create file \"{work}/missing/a.eez\". No such file or directory"}},
};

class BatchTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(BatchTerminal, WindowRunEchoesMessagesToTerminal)
{
    const TerminalCase& c = GetParam();
    BatchFolders folders;
    SetUpFolders(folders);
    FakeBatchHost window;
    std::ostringstream out;
    std::ostringstream err;
    // Only the requests, which carry the messages, are wrapped for the terminal; the other two
    // parts go straight to the window. The wrapper passes each box on, so the window has to live
    // until the run is over.
    const batch::BatchOutcome outcome = batch::RunBatchCommandLine(
        folders.Expand(c.args), folders.prog,
        {window, window, batch::EchoedToTerminal(window.Requests(), out, err)}, folders.work);

    EXPECT_EQ(out.str(), folders.Expand(c.out));
    EXPECT_EQ(err.str(), folders.Expand(c.err));
    EXPECT_EQ(outcome.exitStatus, c.exitStatus);
    // Boxes and the close request are compared with their CR LF line ends, so the change made for
    // the terminal must not leak into the window.
    EXPECT_EQ(window.Shown(), folders.Expand(c.windowShown));
}

// Takes the same rows but leaves windowShown aside, as no window exists to record anything.
TEST_P(BatchTerminal, RunWithoutWindowReportsOnTerminalOnly)
{
    const TerminalCase& c = GetParam();
    BatchFolders folders;
    SetUpFolders(folders);
    std::ostringstream out;
    std::ostringstream err;
    const int status = batch::RunHeadlessBatch(folders.Expand(c.args), folders.prog, out, err, folders.work);

    EXPECT_EQ(out.str(), folders.Expand(c.out));
    EXPECT_EQ(err.str(), folders.Expand(c.err));
    EXPECT_EQ(status, c.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchTerminal, ::testing::ValuesIn(kTerminalCases), LabelOf{});

TEST(BatchHeadless, WorkIsDoneWithoutWindow)
{
    BatchFolders folders;
    WriteFile(folders.src + "/a.eep", kImage);
    WriteFile(folders.src + "/sub/s.eep", kImage);
    std::ostringstream out;
    std::ostringstream err;
    // An assertion and not an expectation, since the second half unpacks the package made here.
    // Relative names lie below the working folder passed last.
    ASSERT_EQ(
        batch::RunHeadlessBatch({"/D", folders.src, "p.eez", "."}, folders.prog, out, err, folders.work), 0)
        << err.str();
    std::vector<std::string> names = StoredNames(folders.work + "/p.eez");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.eep", "sub\\s.eep"}));

    ASSERT_EQ(
        batch::RunHeadlessBatch({"/u", folders.work + "/p.eez", "out"}, folders.prog, out, err, folders.work),
        0);
    // The record was stored as sub\s.eep, and unpacking has to turn the backslash back into a real
    // subfolder.
    EXPECT_EQ(ReadFile(folders.work + "/out/sub/s.eep"), kImage);
}

// A command line that asks for no batch work, given to the run without a window.
struct InteractiveCase {
    std::string label;
    std::vector<std::string> args;
    // True where the usage was asked for and belongs on standard output; false where it follows a
    // refusal on standard error.
    bool usageOnOut;
    int exitStatus;
};

void PrintTo(const InteractiveCase& value, std::ostream* out)
{
    *out << value.label;
}

class BatchHeadlessInteractive : public ::testing::TestWithParam<InteractiveCase> {};

TEST_P(BatchHeadlessInteractive, OnlyHelpWorksWithoutWindow)
{
    const InteractiveCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    // No working folder is passed, so the default of that parameter applies.
    EXPECT_EQ(batch::RunHeadlessBatch(c.args, "/opt/zun", out, err), c.exitStatus);
    if (c.usageOnOut) {
        EXPECT_EQ(out.str(), batch::kTerminalUsage);
        EXPECT_EQ(err.str(), "");
    } else {
        EXPECT_EQ(out.str(), "");
        // The whole text is compared: the line with the reason comes first, then the same usage
        // that /? prints.
        EXPECT_EQ(err.str(),
                  "ZUNProgrammer: without a window only /z, /d and /u can run\n"
                      + std::string(batch::kTerminalUsage));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BatchHeadlessInteractive,
                         ::testing::Values(InteractiveCase{"Help", {"/?"}, true, 0},
                                           InteractiveCase{"CompressionMode", {"/i"}, false, 64},
                                           InteractiveCase{"Other", {"/x"}, false, 64},
                                           InteractiveCase{"Nothing", {}, false, 64}),
                         LabelOf{});

// The arguments of a start together with its environment, and the choice they must lead to.
struct LaunchCase {
    std::string label;
    std::vector<std::string> args;
    batch::DisplayEnvironment environment;
    bool headless;
    // What is left for the batch parser: args without a leading --no-window, otherwise unchanged,
    // capitals included.
    std::vector<std::string> batchArgs;
};

void PrintTo(const LaunchCase& value, std::ostream* out)
{
    *out << value.label;
}

// A Windows session always has its desktop to open windows on, whatever the environment says.
#ifdef _WIN32
constexpr bool kAlwaysADisplay = true;
#else
constexpr bool kAlwaysADisplay = false;
#endif

class BatchLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(BatchLaunch, ChoosesWindowOrTerminal)
{
    const LaunchCase& c = GetParam();
    // Skips just the rows that are headless for want of a display. Rows that get there through
    // --no-window carry a DISPLAY value, so they still run on Windows.
    if (kAlwaysADisplay && c.environment.empty() && c.headless) {
        GTEST_SKIP() << "a Windows session always has a desktop: no run lacks a display there";
    }
    const batch::LaunchDecision decision = batch::DecideLaunch(c.args, c.environment);
    EXPECT_EQ(decision.headless, c.headless);
    EXPECT_EQ(decision.args, c.batchArgs);
}

const batch::DisplayEnvironment kX11{{"DISPLAY", ":0"}};
const batch::DisplayEnvironment kNoDisplay{};

// The run goes without a window if --no-window comes first, or if there is batch work and no
// display. /i without a display still asks for a window, since it cannot work otherwise. Further
// back, --no-window is an ordinary argument. Alone it leaves an empty list, which the table above
// answers with status 64.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchLaunch,
    ::testing::Values(
        LaunchCase{"PackWithDisplay", {"/z", "."}, kX11, false, {"/z", "."}},
        LaunchCase{"PackWithoutDisplay", {"/Z", "."}, kNoDisplay, true, {"/Z", "."}},
        LaunchCase{"UnpackWithoutDisplay", {"/u", "p.eez"}, kNoDisplay, true, {"/u", "p.eez"}},
        LaunchCase{"OptionWithDisplay", {"--no-window", "/d", "src"}, kX11, true, {"/d", "src"}},
        LaunchCase{"OptionElsewhereIsAnArgument", {"/z", "--no-window"}, kX11, false, {"/z", "--no-window"}},
        LaunchCase{"CompressionModeWithoutDisplayNeedsWindow", {"/i"}, kNoDisplay, false, {"/i"}},
        LaunchCase{"NothingWithoutDisplay", {}, kNoDisplay, false, {}},
        LaunchCase{"OptionAlone", {"--no-window"}, kX11, true, {}}),
    LabelOf{});

// An environment and whether a window could open in it, leaving Windows aside.
struct DisplayCase {
    std::string label;
    batch::DisplayEnvironment environment;
    bool available;
};

void PrintTo(const DisplayCase& value, std::ostream* out)
{
    *out << value.label;
}

class BatchDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(BatchDisplay, TellsWhetherWindowCanOpen)
{
    // On Windows the constant makes the expected value true for each row, so no row has to be
    // skipped.
    EXPECT_EQ(batch::DisplayAvailable(GetParam().environment), GetParam().available || kAlwaysADisplay);
}

// Set but empty variables count as missing. A named Qt platform decides first: offscreen needs no
// server, while xcb and wayland-egl do and fail here for lack of one. In a list one usable entry
// is enough: "xcb;vnc:size=800x600" passes through vnc, whose options after the colon are not part
// of its name.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchDisplay,
    ::testing::Values(DisplayCase{"Nothing", {}, false}, DisplayCase{"X11", {{"DISPLAY", ":1"}}, true},
                      DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
                      DisplayCase{"EmptyDisplay", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
                      DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
                      DisplayCase{"XcbNeedsServer", {{"QT_QPA_PLATFORM", "xcb"}}, false},
                      DisplayCase{"WaylandNeedsServer", {{"QT_QPA_PLATFORM", "wayland-egl"}}, false},
                      DisplayCase{"FallbackList", {{"QT_QPA_PLATFORM", "xcb;vnc:size=800x600"}}, true},
                      DisplayCase{"EmptyPlatform", {{"QT_QPA_PLATFORM", ""}}, false}),
    LabelOf{});

TEST(BatchTerminalText, BoxLinesBecomeTerminalLines)
{
    // Each CR LF becomes one LF, and one more is added at the end, so that even an empty text
    // gives a line.
    EXPECT_EQ(batch::TerminalText("a\r\n\r\nb"), "a\n\nb\n");
    EXPECT_EQ(batch::TerminalText(""), "\n");
}

// A lone CR would let a text overwrite its own line; it is shown like other control characters.
TEST(BatchTerminalText, ControlCharactersOfAnErrorTextAreShownEscaped)
{
    // The lone CR turns into the four characters \x0D. The LF stays as it is and does not replace
    // the one added at the end.
    EXPECT_EQ(batch::TerminalText("a\rb\n"), "a\\x0Db\n\n");
    // ESC and BEL could retitle or clear a terminal, and a file name inside an error text may
    // contain them. The CR LF in the middle must still become a plain line end.
    EXPECT_EQ(
        batch::TerminalText("Cannot create file \"/t/\x1b]0;x\x07\x1b[2J\". Not a directory\r\n\x1b[32mok"),
        "Cannot create file \"/t/\\x1B]0;x\\x07\\x1B[2J\". Not a directory\n\\x1B[32mok\n");
    // The bytes C2 9B are the UTF-8 form of U+009B, a control character that terminals may read
    // like ESC [. Both bytes are escaped, while the Polish letters, also two bytes each, pass
    // unchanged. The literal is split because a hex escape would otherwise take in the digit 2.
    EXPECT_EQ(batch::TerminalText("zażółć \xc2\x9b"
                                  "2J"),
              "zażółć \\xC2\\x9B2J\n");
}

}  // namespace
}  // namespace zun::test
