// Draws an SVG drawing into PNG files of the given pixel sizes, or into a Windows icon holding
// several sizes (each image a PNG inside the icon, as Windows reads them since Vista):
//   render-artwork DRAWING.svg OUTPUT.png WIDTHxHEIGHT [OUTPUT.png WIDTHxHEIGHT ...]
//   render-artwork DRAWING.svg OUTPUT.ico WIDTHxHEIGHT,WIDTHxHEIGHT,...
// Each file is written whole or not at all.
#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

void Fail(const QString& message)
{
    std::fprintf(stderr, "render-artwork: %s\n", qPrintable(message));
}

// "121x430" -> 121 x 430; nothing for anything else.
std::optional<QSize> PixelSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool widthRead = false;
    bool heightRead = false;
    const QSize size(parts[0].toInt(&widthRead), parts[1].toInt(&heightRead));
    if (!widthRead || !heightRead || size.isEmpty()) {
        return std::nullopt;
    }
    return size;
}

// What the drawings' reader says about them, and failures; not the platform's notes on the
// session it runs in (no runtime folder and the like), which mean nothing to a drawing.
void ReportMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool aboutDrawing = context.category != nullptr && qstrncmp(context.category, "qt.svg", 6) == 0;
    if (aboutDrawing || type == QtCriticalMsg || type == QtFatalMsg) {
        Fail(message);
    }
}

QImage Draw(QSvgRenderer& drawing, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::optional<QByteArray> PngBytes(const QImage& image, const QString& outputPath)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        Fail(outputPath + QLatin1String(": ") + writer.errorString());
        return std::nullopt;
    }
    return bytes;
}

// An icon file: its header, one directory entry per image (a width or height of 256 is written
// as 0), then the images' PNG bytes in the same order.
QByteArray IconBytes(const std::vector<QSize>& sizes, const std::vector<QByteArray>& pngs)
{
    QByteArray icon;
    QDataStream out(&icon, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto count = static_cast<quint16>(sizes.size());
    out << quint16{0} << quint16{1} << count;
    quint32 offset = 6U + 16U * count;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto side = [](int pixels) { return static_cast<quint8>(pixels >= 256 ? 0 : pixels); };
        const auto length = static_cast<quint32>(pngs[i].size());
        out << side(sizes[i].width()) << side(sizes[i].height()) << quint8{0} << quint8{0} << quint16{1}
            << quint16{32} << length << offset;
        offset += length;
    }
    for (const QByteArray& png : pngs) {
        out.writeRawData(png.constData(), static_cast<int>(png.size()));
    }
    return icon;
}

bool WriteWhole(const QString& outputPath, const QByteArray& bytes)
{
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(outputPath + QLatin1String(": ") + file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        Fail(outputPath + QLatin1String(": ") + file.errorString());
        return false;
    }
    return true;
}

bool Render(QSvgRenderer& drawing, const std::vector<QSize>& sizes, const QString& outputPath)
{
    std::vector<QByteArray> pngs;
    for (const QSize& size : sizes) {
        std::optional<QByteArray> png = PngBytes(Draw(drawing, size), outputPath);
        if (!png) {
            return false;
        }
        pngs.push_back(*png);
    }
    const bool icon = outputPath.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive);
    return WriteWhole(outputPath, icon ? IconBytes(sizes, pngs) : pngs.front());
}

// "16x16" for a PNG file; "16x16,32x32,..." for an icon. Nothing when a size is unreadable, or
// when a PNG file is given more than one.
std::optional<std::vector<QSize>> PixelSizes(const QString& text, const QString& outputPath)
{
    const bool icon = outputPath.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive);
    const QStringList parts = text.split(QLatin1Char(','));
    if (!icon && parts.size() != 1) {
        return std::nullopt;
    }
    std::vector<QSize> sizes;
    for (const QString& part : parts) {
        const std::optional<QSize> size = PixelSize(part);
        if (!size || (icon && (size->width() > 256 || size->height() > 256))) {
            return std::nullopt;
        }
        sizes.push_back(*size);
    }
    return sizes;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Nothing is shown: the offscreen platform needs no display, and its font database is the
    // system's, which the drawings' texts are set in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(&ReportMessage);
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4 || arguments.size() % 2 != 0) {
        Fail(QStringLiteral(
            "usage: render-artwork DRAWING.svg OUTPUT.png WIDTHxHEIGHT [OUTPUT.png WIDTHxHEIGHT ...]\n"
            "       render-artwork DRAWING.svg OUTPUT.ico WIDTHxHEIGHT,WIDTHxHEIGHT,..."));
        return 2;
    }
    QSvgRenderer drawing(arguments[1]);
    if (!drawing.isValid()) {
        Fail(arguments[1] + QLatin1String(": no SVG drawing could be read"));
        return 1;
    }
    for (qsizetype i = 2; i < arguments.size(); i += 2) {
        const std::optional<std::vector<QSize>> sizes = PixelSizes(arguments[i + 1], arguments[i]);
        if (!sizes) {
            Fail(arguments[i + 1] + QLatin1String(": no size such as 16x16 (an icon: 16x16,32x32,...)"));
            return 2;
        }
        if (!Render(drawing, *sizes, arguments[i])) {
            return 1;
        }
    }
    return 0;
}
