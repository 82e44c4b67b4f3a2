#pragma once

#include "user_interaction.h"

namespace zun::app {

// The real thing: Qt's message boxes, file dialogs and desktop services.
class QtUserInteraction final : public UserInteraction {
public:
    void ShowMessage(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                     const QString& detail) override;
    std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& folder,
                                            const QStringList& nameFilters) override;
    std::optional<QString> ChooseFileToSave(QWidget* parent, const QString& suggestedFile,
                                            const QStringList& nameFilters) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& startFolder) override;
    void RunModal(QDialog& dialog) override;
    bool OpenWithDesktop(const QUrl& target) override;
    void ShowPrinterSetup(QWidget* parent) override;
};

}  // namespace zun::app
