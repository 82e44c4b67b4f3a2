// Loading a file without a window: what it returns for each kind of file, and where it stops.
#include "image_file_load.h"

#include "archive_test_support.h"

#include <QDir>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

using files::LoadStop;

// The archiver with nothing shown.
files::ArchiveView nothingShown;

// An unpacking that reports an image it did not leave behind.
class UnpackingWithoutTheImage final : public files::ArchiveJob {
public:
    // The name is only stored here and no file is ever created for it, so the loader is given a
    // path that leads nowhere.
    explicit UnpackingWithoutTheImage(std::string image) : ArchiveJob(nothingShown), image_(std::move(image))
    {}
    // Both arguments are ignored and nothing is written. Apart from the image's name the outcome
    // keeps its default values, so the loader can find out only by trying to read the image.
    files::ArchiveOutcome Unpack(const std::string&, const std::string&) override
    {
        files::ArchiveOutcome unpacked;
        unpacked.resultFileName = image_;
        return unpacked;
    }

private:
    std::string image_;
};

// The signature followed by 0x5A filler up to `length` bytes: Image("QXAT1 ", 10) is 6 signature
// bytes and 4 of filler. `length` must not be below the signature's size, since the unsigned
// subtraction would wrap to a huge count.
std::string Image(const std::string& signature, std::size_t length)
{
    return signature + std::string(length - signature.size(), '\x5A');
}

struct LoadRow {
    const char* title;
    const char* fileName;  // written into a fresh folder and loaded
    std::string bytes;
    LoadStop stop;
    const char* image;  // the image's name, relative ("" none)
    bool unpacked;
    int size;  // the bytes returned
    const char* model;  // "" none
    // Compared only when `model` names one; in the other rows the 0 is a placeholder.
    int picture;
    const char* reasonStart;
};

// GoogleTest finds this by argument-dependent lookup and prints the title in failure messages
// instead of the row's raw bytes.
void PrintTo(const LoadRow& row, std::ostream* out)
{
    *out << row.title;
}

class LoadImageFile : public testing::TestWithParam<LoadRow> {};

TEST_P(LoadImageFile, ReturnsTheImageOrWhereItStopped)
{
    const LoadRow& row = GetParam();
    TempFolder folder;
    WriteFile(folder / row.fileName, row.bytes);
    files::ArchiveJob plain(nothingShown);
    const files::LoadedFile loaded =
        files::LoadImageFile(QString::fromStdString(folder / row.fileName), plain);

    EXPECT_EQ(loaded.stop, row.stop);
    EXPECT_EQ(loaded.unpacked, row.unpacked);
    // An empty name has to stay empty: joined to the folder it would become a path, and a row
    // without an image could not be told from one with it.
    const std::string image = *row.image == '\0' ? std::string() : folder / row.image;
    EXPECT_EQ(loaded.fileName.toStdString(), image);
    EXPECT_EQ(loaded.bytes.size(), row.size);
    if (*row.model == '\0') {
        EXPECT_FALSE(loaded.model);
    } else {
        // Asserted rather than expected, because the next lines dereference the model.
        ASSERT_TRUE(loaded.model);
        EXPECT_STREQ(loaded.model->name, row.model);
        EXPECT_EQ(loaded.model->pictureIndex, row.picture);
    }
    if (*row.reasonStart == '\0') {
        EXPECT_TRUE(loaded.reason.isEmpty()) << loaded.reason.toStdString();
    } else {
        EXPECT_TRUE(loaded.reason.startsWith(QString::fromUtf8(row.reasonStart)))
            << loaded.reason.toStdString();
    }
}

const std::string kDamaged = [] {
    // XOR with 0x55 always changes the byte, whatever it held, so the package is sure to differ
    // from a good one. The byte lies 20 from the end.
    std::string package = PackageBytes(
        {GoodRecord("", "G.eep", Image("QXAT1 ", 900)), GoodRecord("", "H.eep", Image("QXAS1 ", 900))});
    package[package.size() - 20] = static_cast<char>(package[package.size() - 20] ^ 0x55);
    return package;
}();

INSTANTIATE_TEST_SUITE_P(
    Files, LoadImageFile,
    testing::Values(
        LoadRow{"Image", "six.eep", "QXAT1 ", LoadStop::None, "six.eep", false, 6, "ZUN TV", 0, ""},
        LoadRow{"UnknownSignature", "five.eep", "QXAT1", LoadStop::UnknownModel, "five.eep", false, 5, "", 0,
                ""},
        LoadRow{"UpperCasePackageExtension", "UP.EEZ", PackageBytes({GoodRecord("", "U.eep", "QXAT1 ")}),
                LoadStop::UnknownModel, "UP.EEZ", false,
                static_cast<int>(PackageBytes({GoodRecord("", "U.eep", "QXAT1 ")}).size()), "", 0, ""},
        LoadRow{"PackageOfDocumentsOnly", "docs.eez", PackageBytes({GoodRecord("", "docs.pdf", "%PDF-1.4")}),
                LoadStop::NoImageInPackage, "docs.eez", false, 0, "", 0, ""},
        LoadRow{"DamagedPackage", "bad.eez", kDamaged, LoadStop::UnpackFailed, "bad.eez", false, 0, "", 0,
                "zlib returned: "},
        LoadRow{"LastImageOfAPackage", "sub.eez",
                PackageBytes({GoodRecord("tv\\", "T.eep", Image("QXAT1 ", 10)),
                              GoodRecord("sat\\v2\\", "S.eep", Image("QXAS2 ", 20))}),
                LoadStop::None, "sat/v2/S.eep", true, 20, "ZUN SAT v.2", 5, ""}),
    [](const testing::TestParamInfo<LoadRow>& row) { return std::string(row.param.title); });

TEST(LoadImageFileStops, AtAFolderAndAtAnImageThePackageDidNotLeave)
{
    TempFolder folder;
    // A folder under an image's name exists but cannot be opened as a file, which gives a read
    // failure on each platform.
    QDir().mkpath(QString::fromStdString(folder / "folder.eep"));
    files::ArchiveJob plain(nothingShown);
    const files::LoadedFile directory =
        files::LoadImageFile(QString::fromStdString(folder / "folder.eep"), plain);
    EXPECT_EQ(directory.stop, LoadStop::ReadFailed);
    EXPECT_TRUE(directory.reason.startsWith(QStringLiteral("Cannot open file")))
        << directory.reason.toStdString();

    WriteFile(folder / "p.eez", "");
    const std::string gone = folder / "gone.eep";
    UnpackingWithoutTheImage withoutImage(gone);
    const files::LoadedFile missing =
        files::LoadImageFile(QString::fromStdString(folder / "p.eez"), withoutImage);
    EXPECT_EQ(missing.stop, LoadStop::ImageMissing);
    // `unpacked` stays false although the job reported an image: it is set only for an image that
    // could be read.
    EXPECT_FALSE(missing.unpacked);
    EXPECT_EQ(missing.reason, QStringLiteral("Niepoprawny format pliku: ") + QString::fromStdString(gone));
    EXPECT_TRUE(missing.bytes.isEmpty());
}

}  // namespace
}  // namespace zun::test
