#include "markup_label.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

namespace zun::app {

namespace {

// Gap between paragraphs, as a share of the font's line height.
constexpr double kParagraphGap = 0.45;

// The label's markup as paragraphs: a run of two or more breaks ends a paragraph (the blanks
// that begin the next line stay), breaks at the very end are dropped.
QString ParagraphHtml(QString text, int gapPixels, bool keepBlanks)
{
    static const QRegularExpression trailingBreaks(QStringLiteral("(\\s*<br>\\s*)+$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression paragraphBreak(QStringLiteral("<br>(?:\\s*<br>)+"),
                                                   QRegularExpression::CaseInsensitiveOption);
    text.remove(trailingBreaks);
    const QStringList paragraphs = text.split(paragraphBreak);
    QString html;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        html += QStringLiteral("<p style=\"margin-top:%1px; margin-bottom:0px;%2\">")
                    .arg(i == 0 ? 0 : gapPixels)
                    .arg(keepBlanks ? QStringLiteral(" white-space:pre-wrap") : QString())
            + paragraphs[i] + QStringLiteral("</p>");
    }
    return html;
}

}  // namespace

MarkupLabel::MarkupLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MarkupLabel::SetKeepBlanks(bool keep)
{
    keepBlanks_ = keep;
    update();
}

void MarkupLabel::Lay(QTextDocument& document, int width) const
{
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setTextWidth(width);
    const int gap = static_cast<int>(fontMetrics().lineSpacing() * kParagraphGap);
    document.setHtml(ParagraphHtml(text(), gap, keepBlanks_));
}

int MarkupLabel::heightForWidth(int width) const
{
    QTextDocument document;
    Lay(document, width);
    return static_cast<int>(document.size().height() + 0.5);
}

QSize MarkupLabel::sizeHint() const
{
    const int width = QLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize MarkupLabel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 10, fontMetrics().lineSpacing()};
}

void MarkupLabel::paintEvent(QPaintEvent* /*event*/)
{
    QTextDocument document;
    Lay(document, contentsRect().width());
    QPainter painter(this);
    painter.translate(contentsRect().topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(0, 0, contentsRect().width(), contentsRect().height());
    document.documentLayout()->draw(&painter, context);
}

}  // namespace zun::app
