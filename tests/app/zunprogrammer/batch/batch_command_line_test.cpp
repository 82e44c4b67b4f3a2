// The command line's switches and defaults, before anything is looked up on disk.
#include <gtest/gtest.h>

#include "archive_test_support.h"
#include "batch_command_line.h"

namespace zun::test {
namespace {

using batch::BatchSwitch;

// One row of the parser table: the arguments after the program's name and the request they must
// give. A row that expects an empty string checks that the field is left unset, not that it is
// ignored.
struct ParseCase {
    std::string label;
    std::vector<std::string> args;
    BatchSwitch kind;
    std::string source;
    std::string package;
    std::string destination;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const ParseCase& value, std::ostream* out)
{
    *out << value.label;
}

const std::string kProgram = "/opt/zun";

class BatchCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BatchCommandLine, TakesSwitchAndDefaults)
{
    const ParseCase& c = GetParam();
    const batch::BatchRequest request = batch::ParseBatchCommandLine(c.args, kProgram);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.programFolder, kProgram);
    EXPECT_EQ(request.sourceFolder, c.source);
    EXPECT_EQ(request.packageName, c.package);
    EXPECT_EQ(request.destinationFolder, c.destination);
}

// When packing, a missing source or "." becomes the program folder, a name of "." becomes no name,
// and a missing destination takes the source: {"/d", "Src", "Pack"} gives "Src" again. A "." as
// destination is kept. When unpacking, the first value is the package name, "." included, and a
// missing destination is the program folder. Kinds other than these leave all three fields empty.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchCommandLine,
    ::testing::Values(
        ParseCase{"NoArgument", {}, BatchSwitch::None, "", "", ""},
        ParseCase{"PackAlone", {"/z"}, BatchSwitch::Pack, kProgram, "", kProgram},
        ParseCase{"CapitalSwitch", {"/Z"}, BatchSwitch::Pack, kProgram, "", kProgram},
        ParseCase{"DotsMeanProgramFolderAndNoName",
                  {"/z", ".", ".", "out"},
                  BatchSwitch::Pack,
                  kProgram,
                  "",
                  "out"},
        ParseCase{"DotAsDestinationStays", {"/z", "src", ".", "."}, BatchSwitch::Pack, "src", "", "."},
        ParseCase{"DestinationDefaultsToSource",
                  {"/d", "Src", "Pack"},
                  BatchSwitch::PackRecursive,
                  "Src",
                  "Pack",
                  "Src"},
        ParseCase{"OnlyFirstArgumentLowered",
                  {"/D", "SRC", "PACK.EEZ", "OUT"},
                  BatchSwitch::PackRecursive,
                  "SRC",
                  "PACK.EEZ",
                  "OUT"},
        ParseCase{"FifthArgumentIgnored", {"/z", "a", "b", "c", "d"}, BatchSwitch::Pack, "a", "b", "c"},
        ParseCase{"UnpackAlone", {"/u"}, BatchSwitch::Unpack, "", "", kProgram},
        ParseCase{"UnpackDotIsAName", {"/U", ".", "."}, BatchSwitch::Unpack, "", ".", "."},
        ParseCase{
            "UnpackInto", {"/u", "pilot.eez", "out", "ignored"}, BatchSwitch::Unpack, "", "pilot.eez", "out"},
        ParseCase{"CompressionMode", {"/I", "x"}, BatchSwitch::CompressionMode, "", "", ""},
        ParseCase{"Help", {"/?"}, BatchSwitch::Help, "", "", ""},
        ParseCase{"DashIsNoSwitch", {"-z", "src"}, BatchSwitch::Other, "", "", ""},
        ParseCase{"LongerTextIsNoSwitch", {"/zz"}, BatchSwitch::Other, "", "", ""},
        ParseCase{"EmptyFirstArgument", {""}, BatchSwitch::Other, "", "", ""}),
    LabelOf{});

TEST(BatchCommandLineLowerCase, ChangesOnlyAsciiCapitals)
{
    EXPECT_EQ(batch::LowerCaseSwitch("/Z"), "/z");
    // Ż takes two bytes in UTF-8, neither of them in A to Z, so the text must come back byte for
    // byte. A lowering that followed the locale could break the letter.
    EXPECT_EQ(batch::LowerCaseSwitch("/Ż?"), "/Ż?");
}

TEST(BatchCommandLineWork, OnlyPackingAndUnpackingAreBatchWork)
{
    EXPECT_TRUE(batch::IsBatchWork(BatchSwitch::Pack));
    EXPECT_TRUE(batch::IsBatchWork(BatchSwitch::PackRecursive));
    EXPECT_TRUE(batch::IsBatchWork(BatchSwitch::Unpack));
    // Kinds are listed by hand, so the compiler does not notice a new BatchSwitch value. Add it
    // either here or to the checks above.
    for (BatchSwitch kind :
         {BatchSwitch::None, BatchSwitch::CompressionMode, BatchSwitch::Help, BatchSwitch::Other})
        EXPECT_FALSE(batch::IsBatchWork(kind));
}

}  // namespace
}  // namespace zun::test
