#pragma once

#include "batch_view.h"
#include "compression_buttons.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace zun::app {

class StatusBarView;
class UserInteraction;
struct MainFormControls;

// The compression tab (TabSheet2): packing a folder into a package and unpacking a package.
// It owns its edits, buttons and labels under their design names, which the language
// component finds among the main window's children, and the enabling of its two buttons. The
// batch line shows its folders and names in the tab's edits.
class CompressionTab final : public QWidget, public batch::BatchView {
public:
    // `showError` shows a failed action's text in an error box.
    CompressionTab(UserInteraction& ui, StatusBarView& status, std::function<void(const QString&)> showError,
                   QWidget* parent = nullptr);

    // The window's map of its controls receives the tab's.
    void Expose(MainFormControls& controls);

    QString SrcFolder() const;
    void SetSrcFolder(const QString& text);
    QString FileName() const;
    void SetFileName(const QString& text);
    QString DestFolder() const;
    void SetDestFolder(const QString& text);

    // The buttons' enabling after an event (each edit's change applies its own).
    void Apply(CompressionEvent event);
    // "...": a folder chooser for the destination folder.
    void ChooseDestFolder();
    // Packs edSrcFolder (no sub-folders) into edFilename's package / unpacks edFilename into
    // edDestFolder; true when the archiver finished. The result name goes into edFilename and
    // status panel 1; a failure shows its text and leaves the edit, the status bar and the
    // progress bar as they were.
    bool Compress();
    bool UnCompress();

    void ShowSrcFolder(const std::string& text) override;
    void ShowFileName(const std::string& text) override;
    void ShowDestFolder(const std::string& text) override;
    void ShowResult(const std::string& name) override;

private:
    // The archiver's end shown: its message, its failure, or its result in edFilename.
    bool ShowArchiveOutcome(const files::ArchiveOutcome& outcome);

    UserInteraction& ui_;
    StatusBarView& status_;
    std::function<void(const QString&)> showError_;

    QLineEdit* edSrcFolder = nullptr;
    QLineEdit* edFilename = nullptr;
    QLineEdit* edDestFolder = nullptr;
    QPushButton* btnDestFolder = nullptr;
    QPushButton* btnCompress = nullptr;
    QPushButton* btnUnCompress = nullptr;
};

}  // namespace zun::app
