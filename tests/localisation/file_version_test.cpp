#include "zun/localisation/file_version.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zun {
namespace {

// A version block written byte by byte, independent of the program's own block builder.
QByteArray HandMadeBlock(std::uint32_t versionMs, std::uint32_t versionLs)
{
    QByteArray block(92, '\0');
    const auto put = [&block](int at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            block[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
        }
    };
    put(40, 0xFEEF04BDu);
    put(48, versionMs);
    put(52, versionLs);
    return block;
}

struct VersionCase {
    std::uint32_t ms;
    std::uint32_t ls;
    const char* expected;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.expected;
}

class VersionBlockParser : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionBlockParser, ReadsMajorMinorReleaseBuild)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(FileVersionFromBlock(HandMadeBlock(c.ms, c.ls)), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Blocks, VersionBlockParser,
                         testing::Values(VersionCase{0x00010000u, 0x00000007u, "1.0.0.7"},
                                         VersionCase{0x0002000Au, 0x012C0004u, "2.10.300.4"},
                                         VersionCase{0xFFFFFFFFu, 0xFFFF0000u, "65535.65535.65535.0"}));

TEST(VersionBlockParser, NoBlockGivesAnEmptyString)
{
    EXPECT_EQ(FileVersionFromBlock(QByteArray()), QString());
    EXPECT_EQ(FileVersionFromBlock(HandMadeBlock(0x00010000u, 7u).left(55)), QString());
    QByteArray unsigned_ = HandMadeBlock(0x00010000u, 7u);
    unsigned_[40] = 0;
    EXPECT_EQ(FileVersionFromBlock(unsigned_), QString());
}

TEST(VersionBlock, TheBuilderPutsTheVersionWhereTheParserLooks)
{
    const VersionBlock block = MakeVersionBlock(2, 10, 300, 4);
    const QByteArray bytes(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    EXPECT_EQ(bytes.mid(6, 30), QByteArray("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0", 30));
    EXPECT_EQ(bytes.mid(48, 8), QByteArray("\x0A\0\x02\0\x04\0\x2C\x01", 8));
    EXPECT_EQ(FileVersionFromBlock(bytes), QStringLiteral("2.10.300.4"));
}

TEST(FileVersionString, IsTheProjectVersion)
{
    EXPECT_EQ(ProgramVersionBlock().size(), 92);
    EXPECT_EQ(FileVersionString(), QStringLiteral("1.0.0.7"));
}

}  // namespace
}  // namespace zun
