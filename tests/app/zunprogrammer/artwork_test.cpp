// The compiled-in artwork: every drawing at its size and at twice it, and the icons and remote
// pictures the windows take from it.
#include "artwork_names.h"

#include <QDirIterator>
#include <QImage>

#include <gtest/gtest.h>

namespace zun::app {
namespace {

// Pixels that are not fully transparent: a drawing that came out blank has none.
int VisiblePixels(const QImage& image)
{
    // Converting to ARGB32 first gives all images the same pixel layout with an alpha channel,
    // whatever format they were loaded in. A null image has no rows or columns and counts 0.
    int visible = 0;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            visible += qAlpha(pixels.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return visible;
}

TEST(Artwork, EveryDrawingAtItsSizeAndAtTwiceIt)
{
    // Counts only the single-size drawings. The total checked at the end, 26, catches missing
    // resources, which the loop alone would pass over in silence.
    int drawings = 0;
    QDirIterator files(QStringLiteral(":/artwork"), {QStringLiteral("*.png")});
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String("@2x.png"))) {
            EXPECT_TRUE(QFile::exists(path.chopped(7) + QLatin1String(".png"))) << path.toStdString();
            continue;
        }
        ++drawings;
        const QImage single(path);
        const QImage twice(path.chopped(4) + QLatin1String("@2x.png"));
        ASSERT_FALSE(single.isNull()) << path.toStdString();
        ASSERT_FALSE(twice.isNull()) << path.toStdString();
        EXPECT_EQ(twice.size(), single.size() * 2) << path.toStdString();
        // More than an eighth of the area must be visible: for a 16 by 16 icon, over 32 of its 256
        // pixels.
        EXPECT_GT(VisiblePixels(single), single.width() * single.height() / 8) << path.toStdString();
        EXPECT_GT(VisiblePixels(twice), twice.width() * twice.height() / 8) << path.toStdString();
    }
    // 11 tool icons, 3 window icons at 2 sizes, the application icon at 3, 6 remote pictures.
    EXPECT_EQ(drawings, 11 + 3 * 2 + 3 + 6);
}

// For size 16, the icon must list both 16 and 32 pixels, so that a screen of ratio 2 gets a real
// drawing and not an enlarged one. The pixmaps are then drawn at both ratios and must not come out
// blank.
void ExpectSizes(const QIcon& icon, const std::vector<int>& sizes, const std::string& what)
{
    const QList<QSize> available = icon.availableSizes();
    for (const int size : sizes) {
        for (const int pixels : {size, size * 2}) {
            EXPECT_TRUE(available.contains(QSize(pixels, pixels))) << what << " " << pixels;
        }
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
            EXPECT_EQ(pixmap.size(), QSize(size, size) * ratio) << what << " " << size << " x" << ratio;
            EXPECT_GT(VisiblePixels(pixmap.toImage()), 0) << what << " " << size << " x" << ratio;
        }
    }
}

TEST(Artwork, IconsAtEverySizeTheWindowsShow)
{
    // Relies on the enumerators running from 0 to Read without gaps. One added after Read would
    // not be tested.
    for (int icon = 0; icon <= static_cast<int>(ToolIcon::Read); ++icon) {
        ExpectSizes(ToolIconImage(static_cast<ToolIcon>(icon)), {16}, "tool icon " + std::to_string(icon));
    }
    ExpectSizes(ApplicationIcon(), {16, 32, 48}, "application icon");
    for (const char* name : {"language", "about", "help"}) {
        ExpectSizes(WindowIcon(QLatin1String(name)), {16, 32}, name);
    }
}

TEST(Artwork, RemotePicturesForTheScreensRatio)
{
    for (int index = 0; index < 6; ++index) {
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const QPixmap picture = RemotePicture(index, ratio);
            // Ratio 1.5 can give half pixels, which toSize rounds: 121 becomes 181.5 and then 182.
            // Dividing back gives 121.33, so the size in screen units is rounded as well before it
            // is compared.
            EXPECT_EQ(picture.size(), (QSizeF(kRemotePictureSize) * ratio).toSize())
                << index << " x" << ratio;
            EXPECT_EQ(picture.deviceIndependentSize().toSize(), kRemotePictureSize) << index << " x" << ratio;
            EXPECT_GT(VisiblePixels(picture.toImage()), 121 * 430 / 4) << index << " x" << ratio;
        }
    }
    // Valid indexes are 0 to 5; one past either end must give a null pixmap.
    EXPECT_TRUE(RemotePicture(6, 1.0).isNull());
    EXPECT_TRUE(RemotePicture(-1, 1.0).isNull());
}

}  // namespace
}  // namespace zun::app
