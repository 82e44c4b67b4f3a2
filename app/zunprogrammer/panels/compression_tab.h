#pragma once

#include "batch_view.h"
#include "compression_buttons.h"
#include "update_messages.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace zun::app {

class StatusBarView;
class UserInteraction;

// The compression tab's controls, each carrying its design name as its object name.
struct CompressionControls {
    QLineEdit* edSrcFolder = nullptr;
    QLineEdit* edFilename = nullptr;
    QLineEdit* edDestFolder = nullptr;
    QPushButton* btnDestFolder = nullptr;
    QPushButton* btnCompress = nullptr;
    QPushButton* btnUnCompress = nullptr;
};

// The compression tab (TabSheet2): packing a folder into a package and unpacking a package. It
// owns its edits, buttons and labels under their design names, which the language component
// finds among the main window's children, the enabling of its two buttons, and its actions: a
// name no file may have is refused before anything is written, the archiver's work shows in the
// status bar, its failure in an error box. The batch line shows its folders and names in the
// tab's edits.
class CompressionTab final : public QWidget, public batch::BatchView {
    Q_OBJECT

public:
    // `showError` shows an error box; `texts` gives the language file's texts.
    CompressionTab(UserInteraction& ui, StatusBarView& status, std::function<void(const QString&)> showError,
                   TextLookup texts, QWidget* parent = nullptr);

    const CompressionControls& Controls() const { return controls_; }

    QString SrcFolder() const;
    void SetSrcFolder(const QString& text);
    QString FileName() const;
    void SetFileName(const QString& text);
    QString DestFolder() const;
    void SetDestFolder(const QString& text);

    // The buttons' enabling after an event (each edit's change applies its own).
    void Apply(CompressionEvent event);

    void ShowSrcFolder(const std::string& text) override;
    void ShowFileName(const std::string& text) override;
    void ShowDestFolder(const std::string& text) override;
    void ShowResult(const std::string& name) override;

signals:
    // A package or files were written: the browser shows the folders anew.
    void FilesWritten();

private:
    void edSrcFolderChange();
    void edFilenameChange();
    void edDestFolderChange();
    // "...": a folder chooser for the destination folder.
    void btnDestFolderClick();
    // Packs edSrcFolder (no sub-folders) into edFilename's package / unpacks edFilename into
    // edDestFolder. The result name goes into edFilename and status panel 1; a failure shows its
    // text and leaves the edit, the status bar and the progress bar as they were.
    void btnCompressClick();
    void btnUnCompressClick();
    // A package or folder name no file may have (such as the housing list's mask "*.eep" left in
    // the file name): an error box naming it, and true.
    bool RefusesName(const QString& name);
    // The archiver's end shown: its message, its failure, or its result in edFilename.
    void ShowArchiveOutcome(const files::ArchiveOutcome& outcome);

    UserInteraction& ui_;
    StatusBarView& status_;
    std::function<void(const QString&)> showError_;
    TextLookup texts_;
    CompressionControls controls_;
};

}  // namespace zun::app
