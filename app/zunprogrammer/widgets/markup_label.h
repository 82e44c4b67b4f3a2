#pragma once

#include <QLabel>

class QTextDocument;

namespace zun::app {

// A label showing a small markup: text between <b> and </b> bold, <br> a line break. A blank
// line (two breaks in a row) is drawn as a short gap, so step-by-step instructions fit the
// fixed space of the update tab in every language.
class MarkupLabel final : public QLabel {
    Q_OBJECT

public:
    explicit MarkupLabel(QWidget* parent = nullptr);
    // Keeps runs of blanks as they stand (texts that line columns up with blanks).
    void SetKeepBlanks(bool keep);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Lay(QTextDocument& document, int width) const;

    bool keepBlanks_ = false;
};

}  // namespace zun::app
