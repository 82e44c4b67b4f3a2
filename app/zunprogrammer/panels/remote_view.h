#pragma once

#include "remote_models.h"

#include <QPixmap>

#include <functional>
#include <vector>

class QLabel;

namespace zun::app {

// The remote under the tool bar's right: its picture (rcImage) and its model's name (rcName).
// Each of the six pictures is drawn when an image of its model is first shown, and kept.
class RemoteView {
public:
    // Draws picture `index` for a screen of that pixel ratio.
    using PictureSource = std::function<QPixmap(int index, qreal devicePixelRatio)>;

    RemoteView(QLabel& picture, QLabel& name, PictureSource draw);

    void ShowModel(const RemoteModel& model);
    // The picture taken away, at once, before another is shown.
    void HidePicture();
    // No model shown: no picture, "..." for the name.
    void Clear();

private:
    QLabel& picture_;
    QLabel& name_;
    PictureSource draw_;
    std::vector<QPixmap> pictures_;
};

}  // namespace zun::app
