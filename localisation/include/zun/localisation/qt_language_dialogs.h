#pragma once

#include "zun/localisation/language_seams.h"

#include <QPointer>
#include <QWidget>

namespace zun {

// The open-file box of the language component: a modal QFileDialog.
class QtLanguageFileChooser final : public LanguageFileChooser {
public:
    explicit QtLanguageFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<QString> ChooseLanguageFile(const QString& initialFolder, const QString& filter) override;

private:
    QPointer<QWidget> parent_;
};

// Language-file faults in a modal error box with one OK button, opened from the event loop
// (never inside the paint handler that found the fault).
class QtLanguageErrorBox final : public LanguageErrorSink {
public:
    explicit QtLanguageErrorBox(QWidget* parent = nullptr) : parent_(parent) {}
    void ReportLanguageError(const QString& message) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace zun
