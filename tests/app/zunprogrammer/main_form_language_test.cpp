// The texts of the boxes and notes follow the chosen language file, with the built-in Polish
// texts when the file has none.
#include "window_sandbox.h"

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

using app::MessageKind;

const QByteArray kDamagedPackage = [] {
    QByteArray package = PackageBytes({{"", "G.eep", ImageBytes("QXAT1 ", 900)}});
    package[package.size() - 20] = static_cast<char>(package[package.size() - 20] ^ 0x55);
    return package;
}();

// What brings up the one box.
enum class BoxRoad {
    OpenDamagedPackage,  // the window's error box
    OpenUnknownImage,  // the window's information box
    BatchPacking,  // "/z": the batch run's information box
    BatchDamagedPackage,  // "/u": the batch run's error box
};

struct TitleCase {
    const char* title;
    const char* languageFile;
    BoxRoad road;
    MessageKind kind;
    const char* boxTitle;
};

class BoxTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(BoxTitles, FollowTheLanguage)
{
    const TitleCase& row = GetParam();
    WindowSandbox sandbox;
    sandbox.SetLanguageFile(row.languageFile);
    const QString damaged = sandbox.WriteFile(QStringLiteral("bad.eez"), kDamagedPackage);
    const QString unknown = sandbox.WriteFile(QStringLiteral("odd.eep"), ImageBytes("XXXX1 ", 64));
    switch (row.road) {
    case BoxRoad::OpenDamagedPackage:
    case BoxRoad::OpenUnknownImage:
        sandbox.Start();
        sandbox.ui->fileAnswers = {row.road == BoxRoad::OpenUnknownImage ? unknown : damaged};
        sandbox.Main().Controls().mOpenFile->trigger();
        break;
    case BoxRoad::BatchPacking:
        sandbox.Start({QStringLiteral("/z")});
        break;
    case BoxRoad::BatchDamagedPackage:
        sandbox.Start({QStringLiteral("/u"), QStringLiteral("bad.eez")});
        break;
    }
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, row.kind);
    EXPECT_EQ(sandbox.ui->boxes[0].title, QString::fromUtf8(row.boxTitle));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BoxTitles,
    ::testing::Values(TitleCase{"WindowErrorPolish", "Polski.lng", BoxRoad::OpenDamagedPackage,
                                MessageKind::Error, "Błąd"},
                      TitleCase{"WindowErrorEnglish", "English.lng", BoxRoad::OpenDamagedPackage,
                                MessageKind::Error, "Error"},
                      TitleCase{"WindowInformationPolish", "Polski.lng", BoxRoad::OpenUnknownImage,
                                MessageKind::Information, "Informacja"},
                      TitleCase{"WindowInformationEnglish", "English.lng", BoxRoad::OpenUnknownImage,
                                MessageKind::Information, "Information"},
                      TitleCase{"BatchInformationEnglish", "English.lng", BoxRoad::BatchPacking,
                                MessageKind::Information, "Information"},
                      TitleCase{"BatchErrorEnglish", "English.lng", BoxRoad::BatchDamagedPackage,
                                MessageKind::Error, "Error"},
                      TitleCase{"BatchErrorPolish", "Polski.lng", BoxRoad::BatchDamagedPackage,
                                MessageKind::Error, "Błąd"}),
    [](const ::testing::TestParamInfo<TitleCase>& row) { return std::string(row.param.title); });

}  // namespace
}  // namespace zun::test
