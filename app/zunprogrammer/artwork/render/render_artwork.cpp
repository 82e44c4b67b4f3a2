// Draws an SVG drawing into PNG files of the given pixel sizes:
//   render-artwork DRAWING.svg OUTPUT.png WIDTHxHEIGHT [OUTPUT.png WIDTHxHEIGHT ...]
// Each file is written whole or not at all.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>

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

bool Render(QSvgRenderer& drawing, const QSize& size, const QString& outputPath)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(outputPath + QLatin1String(": ") + file.errorString());
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        Fail(outputPath + QLatin1String(": ") + writer.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        Fail(outputPath + QLatin1String(": ") + file.errorString());
        return false;
    }
    return true;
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
            "usage: render-artwork DRAWING.svg OUTPUT.png WIDTHxHEIGHT [OUTPUT.png WIDTHxHEIGHT ...]"));
        return 2;
    }
    QSvgRenderer drawing(arguments[1]);
    if (!drawing.isValid()) {
        Fail(arguments[1] + QLatin1String(": no SVG drawing could be read"));
        return 1;
    }
    for (qsizetype i = 2; i < arguments.size(); i += 2) {
        const std::optional<QSize> size = PixelSize(arguments[i + 1]);
        if (!size) {
            Fail(arguments[i + 1] + QLatin1String(": no size such as 16x16"));
            return 2;
        }
        if (!Render(drawing, *size, arguments[i])) {
            return 1;
        }
    }
    return 0;
}
