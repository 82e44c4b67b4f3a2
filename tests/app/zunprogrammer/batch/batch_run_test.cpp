// The batch command line run against a recording stand-in for the main window, on temporary
// folders: what the user sees (boxes, the close request), what lands on disk, the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "archive_test_support.h"
#include "batch_fixtures.h"
#include "batch_run.h"
#include "fake_batch_host.h"

namespace zun::test {
namespace {

using namespace std::string_literals;

// The success texts stop after the blank line; each row appends the two lines naming its source
// and its result. The words before the colon are how the recording host notes the kind of box.
const std::string kPackDone = "box information: Kompresja zakonczona powodzeniem!!! \r\n\r\n";
const std::string kUnpackDone = "box information: Dekompresja zakonczona powodzeniem!!! \r\n\r\n";
const std::string kOnlyPackages = "box error: Rozpakować można tylko pliki z rozszerzeniem *.eez!!!";
const std::string kNoFile = "box error: Plik nie istnieje lub nie został podany!!!";
const std::string kNothingToPack = "box error: W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!";

const std::string kUnusableName =
    "box error: Nazwa zawiera znak niedozwolony w nazwie pliku (* ? < > : | cudzysłów lub znak sterujący): ";

// Two differing contents let a check notice when the bytes of one file end up under the name of
// another.
const std::string kImage = SampleContent(1500, 7);
const std::string kOther = SampleContent(5000, 8);

// One run of the command line. The texts in args and shown pass through BatchFolders::Expand, so a
// row can write {src} or {work} although the temporary folder differs in every run.
struct RunCase {
    std::string label;
    // Fills the folders before the run; nullptr leaves the three of them empty.
    std::function<void(const BatchFolders&)> setUp;
    std::vector<std::string> args;
    // What the user is shown, in order; a line ending in "*" matches any line beginning so.
    std::vector<std::string> shown;
    int exitStatus;
    // Looks at the disk and the window fields afterwards; nullptr where messages and exit status
    // say enough.
    std::function<void(const BatchFolders&, const FakeBatchHost&)> check;
};

void PrintTo(const RunCase& value, std::ostream* out)
{
    *out << value.label;
}

// Has to return void because ASSERT_EQ leaves by a plain return. That return ends only this
// helper, and the calling test goes on with its other checks.
void ExpectShown(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    // Equal sizes are a precondition of the loop, which indexes both lists with the same i. The
    // printed list shows which message was missing or extra.
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        // With "abc*" both sides are cut to three characters and compared; a shorter actual text
        // is no problem, as substr stops at its end. An expected text that really ends in a star
        // is therefore compared only up to that star.
        if (!want.empty() && want.back() == '*')
            EXPECT_EQ(actual[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
        else
            EXPECT_EQ(actual[i], want);
    }
}

void ImagesInProgramFolder(const BatchFolders& f)
{
    WriteFile(f.prog + "/a.eep", kImage);
    WriteFile(f.prog + "/a.pdf", kOther);
    // A decoy for the flat switch: if /z went into subfolders, this image would turn up among the
    // stored names.
    WriteFile(f.prog + "/sub/s.eep", kImage);
}

void ImageInSource(const BatchFolders& f)
{
    WriteFile(f.src + "/a.eep", kImage);
}

void TreeInSource(const BatchFolders& f)
{
    WriteFile(f.src + "/a.eep", kImage);
    WriteFile(f.src + "/sub/s.eep", kImage);
    // The subfolder holds both an image and a document, so the recursive row can show that both
    // kinds are taken from below the source. NothingWritten lists these files by name.
    WriteFile(f.src + "/sub/s.pdf", kOther);
}

// Two records, a.eep then b.eep, where b.eep's block is damaged by `damage`.
void DamagedPackage(const BatchFolders& f, const std::function<void(std::string&)>& damage)
{
    // Two packages of one record each, joined byte for byte, read as one package of two records.
    // Only the second is damaged, so the rows can tell what happens to a record that came before
    // the damage.
    const std::string first = PackageOf({{"a.eep", kImage}});
    std::string second = PackageOf({{"b.eep", kOther}});
    damage(second);
    WriteFile(f.root / "bad.eez", first + second);
}

void NoFileBelow(const std::string& folder, const std::string& name)
{
    EXPECT_FALSE(Exists(folder + "/" + name)) << folder << "/" << name;
}

// Every file and folder below the run's folders, as paths relative to them.
std::vector<std::string> EntriesBelow(const BatchFolders& f)
{
    std::vector<std::string> entries;
    // The iterator gives entries in no fixed order, hence the sort below. generic_string writes
    // forward slashes on each platform, so the expected lists need no variant for Windows.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.root.Path()))
        entries.push_back(std::filesystem::relative(entry.path(), f.root.Path()).generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A name no file may have: refused before anything is written, the source left as it was.
void NothingWritten(const BatchFolders& f, const FakeBatchHost&)
{
    // The list is the three folders of BatchFolders plus what TreeInSource writes, so this check
    // fits only rows set up by TreeInSource. A file added there must be added here too.
    EXPECT_EQ(EntriesBelow(f),
              (std::vector<std::string>{"prog", "src", "src/a.eep", "src/sub", "src/sub/s.eep",
                                        "src/sub/s.pdf", "work"}));
}

// Among the failing rows, 64 stands with a refused name or extension, 66 with missing input, 65
// with a damaged package and 73 with a file that cannot be created. After 64 and 66 the window is
// asked to close; after 65 and 73 it stays, so those rows expect no "close".
const RunCase kRunCases[] = {
    {"CapitalZAlonePacksProgramFolderWithoutSubfolders",
     ImagesInProgramFolder,
     {"/Z"},
     {kPackDone + "Katalog zrodlowy: {prog}\r\nPlik wynikowy: {prog}/a.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         // No name was given, so the package takes that of the image: a.eep gives a.eez. The image
         // in sub must be absent from the list.
         EXPECT_EQ(StoredNames(f.prog + "/a.eez"), (std::vector<std::string>{"a.eep", "a.pdf"}));
         EXPECT_EQ(host.filename, f.prog + "/a.eez");
         EXPECT_EQ(host.status1, f.prog + "/a.eez");
     }},
    {"DotsPackProgramFolderIntoOut",
     [](const BatchFolders& f) {
         ImagesInProgramFolder(f);
         // Packing does not create its destination, so the folder has to exist beforehand; the
         // next row leaves it out and fails.
         std::filesystem::create_directories(f.work + "/out");
     },
     {"/z", ".", ".", "out"},
     {kPackDone + "Katalog zrodlowy: {prog}\r\nPlik wynikowy: out/a.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         // The relative "out" is resolved against the working folder, while the box and the window
         // field keep the text as typed.
         EXPECT_EQ(StoredNames(f.work + "/out/a.eez"), (std::vector<std::string>{"a.eep", "a.pdf"}));
         NoFileBelow(f.prog, "a.eez");
         EXPECT_EQ(host.destFolder, "out");
     }},
    {"DotsWithoutOutCannotCreateAndWindowStays",
     ImagesInProgramFolder,
     {"/z", ".", ".", "out"},
     {"box error: Cannot create file \"{work}/out/a.eez\"*"},
     73,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         NoFileBelow(f.work, "out");
         // A failed run must also give the normal cursor back, since the window remains open for
         // the user.
         EXPECT_FALSE(host.busy);
     }},
    {"NameWithoutFileInSourceGoesToWorkingFolder",
     ImageInSource,
     {"/z", "{src}", "pack"},
     {kPackDone + "Katalog zrodlowy: {src}\r\nPlik wynikowy: pack.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         // No file called pack lies in the source, so the name is taken as a path of its own,
         // relative to the working folder, and gets the extension. That the destination defaults
         // to the source folder does not draw the package there.
         EXPECT_EQ(StoredNames(f.work + "/pack.eez"), (std::vector<std::string>{"a.eep"}));
         NoFileBelow(f.src, "pack.eez");
         EXPECT_EQ(host.filename, "pack.eez");
     }},
    {"NameOfPackageInSourceReplacesIt",
     [](const BatchFolders& f) {
         ImageInSource(f);
         // This text is no package, so StoredNames can list a.eep afterwards only if the file was
         // really replaced.
         WriteFile(f.src + "/pack.eez", "former package");
     },
     {"/z", "{src}", "pack.eez"},
     {kPackDone + "Katalog zrodlowy: {src}\r\nPlik wynikowy: {src}/pack.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost&) {
         // Here the name does match a file in the source, which is why the package lands there and
         // not in the working folder as in the row before.
         EXPECT_EQ(StoredNames(f.src + "/pack.eez"), (std::vector<std::string>{"a.eep"}));
         NoFileBelow(f.work, "pack.eez");
     }},
    {"NameOfImageInSourceGivesPackageBesideIt",
     ImageInSource,
     {"/z", "{src}", "a.eep", "{root}"},
     {kPackDone + "Katalog zrodlowy: {src}\r\nPlik wynikowy: {src}/a.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost&) {
         // The name is found in the source as a.eep, and its extension is then changed to .eez.
         // The image itself must survive, and the {root} given as destination plays no part.
         EXPECT_EQ(ReadFile(f.src + "/a.eep"), kImage);
         EXPECT_EQ(StoredNames(f.src + "/a.eez"), (std::vector<std::string>{"a.eep"}));
     }},
    {"NameWithDriveIsNotLookedUpInSource",
     [](const BatchFolders& f) {
         ImageInSource(f);
         // Outside Windows a colon is an ordinary character in a file name, so this file can
         // exist. It is bait: a lookup in the source would find and replace it.
         WriteFile(f.src + "/c:p.eez", "former package");
     },
     {"/z", "{src}", "c:p.eez"},
     {kPackDone + "Katalog zrodlowy: {src}\r\nPlik wynikowy: c:p.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost&) {
         // Both halves are needed: the bait is untouched, and the new package lies in the working
         // folder under the very same name.
         EXPECT_EQ(ReadFile(f.src + "/c:p.eez"), "former package");
         EXPECT_EQ(StoredNames(f.work + "/c:p.eez"), (std::vector<std::string>{"a.eep"}));
     }},
    {"RecursivePackingStoresSubfolders",
     TreeInSource,
     {"/d", "{src}", "{root}/p.eez"},
     {kPackDone + "Katalog zrodlowy: {src}\r\nPlik wynikowy: {root}/p.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost&) {
         std::vector<std::string> names = StoredNames(f.root / "p.eez");
         // The order in which a folder tree is walked is not fixed, so the names are sorted before
         // the comparison. Stored folders are separated by a backslash, whatever the platform.
         std::sort(names.begin(), names.end());
         EXPECT_EQ(names, (std::vector<std::string>{"a.eep", "sub\\s.eep", "sub\\s.pdf"}));
     }},
    {"FlatPackingIgnoresSubfolders",
     TreeInSource,
     {"/z", "{src}", "{root}/p.eez"},
     {kPackDone + "Katalog zrodlowy: {src}\r\nPlik wynikowy: {root}/p.eez", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost&) {
         EXPECT_EQ(StoredNames(f.root / "p.eez"), (std::vector<std::string>{"a.eep"}));
     }},
    {"MissingSourceWithoutName",
     nullptr,
     {"/z", "{root}/missing"},
     {"box error: Katalog źródłowy nie istnieje: {root}/missing", "close"},
     66,
     [](const BatchFolders& f, const FakeBatchHost&) { NoFileBelow(f.root.Path(), "missing"); }},
    {"MissingSourceWithName",
     nullptr,
     {"/z", "{root}/missing", "p"},
     {"box error: Katalog źródłowy nie istnieje: {root}/missing", "close"},
     66,
     [](const BatchFolders& f, const FakeBatchHost&) { NoFileBelow(f.work, "p.eez"); }},
    {"FolderWithoutImagesAndNoName",
     [](const BatchFolders& f) { WriteFile(f.src + "/d.pdf", kOther); },
     {"/z", "{src}"},
     {kNothingToPack, "close"},
     66,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         EXPECT_EQ(std::filesystem::directory_iterator(f.src)->path().filename(), "d.pdf");
         // Without a name the package is called after an image, and a lone document offers none.
         // The run ends before any name reaches the window.
         EXPECT_EQ(host.filename, "");
     }},
    {"UnpackAlone", nullptr, {"/u"}, {kOnlyPackages, "close"}, 64, nullptr},
    {"UnpackFoundInProgramFolder",
     [](const BatchFolders& f) {
         MakePackage(f.prog + "/pilot.eez", {{"pilot.eep", kImage}, {"pilot.pdf", kOther}});
     },
     {"/u", "pilot.eez"},
     {kUnpackDone + "Plik zrodlowy: {prog}/pilot.eez\r\nKatalog wynikowy: {prog}", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         EXPECT_EQ(ReadFile(f.prog + "/pilot.eep"), kImage);
         EXPECT_EQ(ReadFile(f.prog + "/pilot.pdf"), kOther);
         // Of the two unpacked files the window is left with the image and not the document, since
         // the image is what it can go on working with.
         EXPECT_EQ(host.filename, f.prog + "/pilot.eep");
         EXPECT_EQ(host.status1, f.prog + "/pilot.eep");
         EXPECT_EQ(host.destFolder, f.prog);
     }},
    {"UnpackIntoRelativeDestination",
     [](const BatchFolders& f) {
         // Both files are images and the order of their records depends on how the folder was
         // walked, so the check on host.filename accepts either of them.
         MakePackage(f.root / "p.eez", {{"a.eep", kImage}, {"sub/b.eep", kOther}});
     },
     {"/u", "{root}/p.eez", "dest"},
     {kUnpackDone + "Plik zrodlowy: {root}/p.eez\r\nKatalog wynikowy: dest", "close"},
     0,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         EXPECT_EQ(ReadFile(f.work + "/dest/a.eep"), kImage);
         EXPECT_EQ(ReadFile(f.work + "/dest/sub/b.eep"), kOther);
         EXPECT_TRUE(host.filename == "dest/a.eep" || host.filename == "dest/sub/b.eep") << host.filename;
     }},
    {"UnpackCapitalExtensionRefused",
     [](const BatchFolders& f) {
         // The package is sound and lies where it would be found, so only the capital extension
         // can cause the refusal: the comparison with .eez respects case.
         MakePackage(f.prog + "/x.EEZ", {{"x.eep", kImage}});
     },
     {"/u", "x.EEZ"},
     {kOnlyPackages, "close"},
     64,
     [](const BatchFolders& f, const FakeBatchHost&) { NoFileBelow(f.prog, "x.eep"); }},
    {"UnpackMissingPackage", nullptr, {"/u", "none.eez"}, {kNoFile, "close"}, 66, nullptr},
    {"UnpackFolderNamedLikePackage",
     [](const BatchFolders& f) { std::filesystem::create_directories(f.prog + "/dir.eez"); },
     {"/u", "dir.eez"},
     {kNoFile, "close"},
     66,
     nullptr},
    {"UnpackOnlyDocuments",
     [](const BatchFolders& f) {
         MakePackage(f.root / "docs.eez", {{"d.pdf", kOther}});
     },
     {"/u", "{root}/docs.eez", "{root}/out"},
     {kNoFile, "close"},
     66,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         // The document is unpacked, and still the run reports a missing file with status 66,
         // because no image came out that the window could show.
         EXPECT_EQ(ReadFile(f.root / "out/d.pdf"), kOther);
         EXPECT_EQ(host.filename, "");
     }},
    {"UnpackDamagedBlockKeepsEarlierRecordsAndWindowStays",
     [](const BatchFolders& f) {
         // The first byte after the zlib header holds the block type; type 3 does not exist.
         DamagedPackage(f, [](std::string& record) {
             // The sum skips what stands before the compressed data in the record: for the five
             // characters of b.eep it gives 15. The zlib header takes two bytes, so the byte to
             // damage is number 17.
             const std::size_t block = 1 + 1 + std::string("b.eep").size() + 8;
             // In that byte bit 0 marks the last block and bits 1 and 2 hold the type. Setting
             // both with 0x06 gives type 3 whatever type was there before.
             record[block + 2] = static_cast<char>(record[block + 2] | 0x06);
         });
     },
     {"/u", "{root}/bad.eez", "{root}/out"},
     {"box error: zlib returned: data error"},
     65,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         EXPECT_EQ(ReadFile(f.root / "out/a.eep"), kImage);
         // The failed record leaves no half-written file behind, while a.eep, unpacked before it,
         // stays.
         NoFileBelow(f.root / "out", "b.eep");
         EXPECT_FALSE(host.busy);
         // The field still names the package, since the step that replaces it with the unpacked
         // image was not reached.
         EXPECT_EQ(host.filename, f.root / "bad.eez");
     }},
    {"UnpackTruncatedPackage",
     [](const BatchFolders& f) {
         // Ten bytes are cut from the end of the second record, so the reader runs out of data
         // there and the first record is still whole.
         DamagedPackage(f, [](std::string& record) { record.resize(record.size() - 10); });
     },
     {"/u", "{root}/bad.eez", "{root}/out"},
     {"box error: Stream read error"},
     65,
     [](const BatchFolders& f, const FakeBatchHost& host) {
         EXPECT_EQ(ReadFile(f.root / "out/a.eep"), kImage);
         EXPECT_FALSE(host.busy);
     }},
    {"PackUnderAWildcardIsRefused",
     TreeInSource,
     {"/z", "{src}", "*"},
     {kUnusableName + "*", "close"},
     64,
     NothingWritten},
    {"PackUnderTheHousingListsMaskIsRefused",
     TreeInSource,
     {"/z", "{src}", "*.eep"},
     {kUnusableName + "*.eep", "close"},
     64,
     NothingWritten},
    {"PackWithSubfoldersUnderAQuestionMarkIsRefused",
     TreeInSource,
     {"/d", "{src}", "a?.eez", "{work}"},
     {kUnusableName + "a?.eez", "close"},
     64,
     NothingWritten},
    {"PackUnderAColonInAFolderIsRefused",
     TreeInSource,
     {"/D", "{src}", "{work}/a:b/p"},
     {kUnusableName + "{work}/a:b/p", "close"},
     64,
     NothingWritten},
    {"PackUnderAControlCharacterShowsItEscaped",
     TreeInSource,
     {"/z", "{src}", "a\x1b[2Jb"},
     {kUnusableName + "a\\x1B[2Jb", "close"},
     64,
     NothingWritten},
    {"CompressionMode", nullptr, {"/i", "ignored"}, {"compression mode"}, 0, nullptr},
    {"HelpWindow", nullptr, {"/?"}, {"help window"}, 0, nullptr},
    {"OtherArgument", nullptr, {"/x", "{src}"}, {}, 0, nullptr},
    {"NoArgument", nullptr, {}, {}, 0, nullptr},
};

class BatchRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(BatchRun, ShowsWritesAndExits)
{
#ifdef _WIN32
    // The row needs a file whose name holds a colon, which setUp could not create on Windows, so
    // the skip has to come before setUp is called.
    if (GetParam().label == "NameWithDriveIsNotLookedUpInSource") {
        GTEST_SKIP() << "on Windows a name holding a colon is no file's name: \"c:p.eez\" names drive C";
    }
#endif
    const RunCase& c = GetParam();
    BatchFolders folders;
    // A nullptr in the row becomes an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.setUp)
        c.setUp(folders);
    FakeBatchHost host;
    // The working folder is handed over as an argument, so relative names such as "out" resolve
    // inside the temporary folder and not in the directory the tests were started from.
    const batch::BatchOutcome outcome =
        batch::RunBatchCommandLine(folders.Expand(c.args), folders.prog, host.Parts(), folders.work);

    ExpectShown(folders.Expand(c.shown), host.Shown());
    EXPECT_EQ(outcome.exitStatus, c.exitStatus);
    // The outcome and the recorded calls must agree: closeRequested is true exactly when the
    // window got one request. The later check rules out a second one.
    EXPECT_EQ(outcome.closeRequested, host.CloseRequests() == 1);
    // The kind is reported also for runs that were refused or failed, and for those that did no
    // batch work.
    EXPECT_EQ(outcome.ran, batch::ParseBatchCommandLine(folders.Expand(c.args), folders.prog).kind);
    EXPECT_LE(host.CloseRequests(), 1);
    EXPECT_FALSE(host.busy);
    if (c.check)
        c.check(folders, host);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchRun, ::testing::ValuesIn(kRunCases), LabelOf{});

// The whole conversation with the window for one packing, in order.
TEST(BatchRunSteps, PackingTalksToWindowInOrder)
{
    BatchFolders folders;
    WriteFile(folders.src + "/a.eep", kImage);
    FakeBatchHost host;
    batch::RunBatchCommandLine({"/z", folders.src, "p", "."}, folders.prog, host.Parts(), folders.work);

    // The name shows up twice: first as typed, then as the resolved file p.eez. All fields are set
    // before the cursor turns busy, and the destination stays "." as given.
    std::vector<std::string> expected = {"edSrcFolder=" + folders.src,
                                         "edFilename=p",
                                         "edDestFolder=.",
                                         "edFilename=p.eez",
                                         "cursor busy",
                                         "status1=",
                                         "progress 0",
                                         "compressing " + folders.src + "/a.eep"};
    // The reports depend on the size of the image, so they are computed from it and not written
    // out.
    for (const std::string& report : ProgressReports(kImage.size()))
        expected.push_back(report);
    // The cursor is normal again and the fields are final before the box opens, as the user may
    // leave the box standing. The s suffix makes all elements std::string; mixed with the
    // concatenated one, plain literals would not compile in this loop.
    for (const std::string& step :
         {"cursor normal"s, "edFilename=p.eez"s, "progress 0"s, "status1=p.eez"s,
          kPackDone + "Katalog zrodlowy: " + folders.src + "\r\nPlik wynikowy: p.eez", "close"s})
        expected.push_back(step);
    EXPECT_EQ(host.calls, expected);
}

TEST(BatchRunSteps, UnpackingTalksToWindowInOrder)
{
    BatchFolders folders;
    MakePackage(folders.prog + "/p.eez", {{"a.eep", kImage}});
    FakeBatchHost host;
    batch::RunBatchCommandLine({"/u", "p.eez", "out"}, folders.prog, host.Parts(), folders.work);

    // Unpacking sets no source field. The package is first shown as typed, then as the path found
    // in the program folder, and only then does the destination follow.
    std::vector<std::string> expected = {"edFilename=p.eez",
                                         "edFilename=" + folders.prog + "/p.eez",
                                         "edDestFolder=out",
                                         "cursor busy",
                                         "status1=",
                                         "progress 0",
                                         "decompressing out/a.eep"};
    for (const std::string& report : ProgressReports(kImage.size()))
        expected.push_back(report);
    // At the end the field changes from the package to the unpacked image, the same order of steps
    // as for packing.
    for (const std::string& step :
         {"cursor normal"s, "edFilename=out/a.eep"s, "progress 0"s, "status1=out/a.eep"s,
          kUnpackDone + "Plik zrodlowy: " + folders.prog + "/p.eez\r\nKatalog wynikowy: out", "close"s})
        expected.push_back(step);
    EXPECT_EQ(host.calls, expected);
}

}  // namespace
}  // namespace zun::test
