#pragma once

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace zun::app {

class PortComboBox;

// The main window's own controls, each carrying its name as its object name (language files
// address them by it). Qt owns them through the window. The file browser and the compression tab
// hold theirs (FileBrowserControls, CompressionControls).
struct MainFormControls {
    // Menus and their entries (one action for the menu entry and its tool button).
    QMenu* mmFile = nullptr;
    QAction* mOpenFile = nullptr;
    QAction* mCloseFile = nullptr;
    QAction* mUpdate = nullptr;
    QAction* mBackupBeforeUpdate = nullptr;  // checkable, remembered in the settings file
    QAction* mReadMemory = nullptr;
    QAction* mSaveTrace = nullptr;
    QAction* mSearch = nullptr;
    QAction* mPrint = nullptr;
    QAction* mPrintSetup = nullptr;
    QAction* mClose = nullptr;
    QAction* mmLanguage = nullptr;
    QMenu* mmHelp = nullptr;
    QAction* mHelp = nullptr;
    QAction* N2 = nullptr;
    QAction* mAbout = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton9 = nullptr;
    QLabel* lbCom = nullptr;
    PortComboBox* cbCom = nullptr;

    QTabWidget* PageCom = nullptr;
    QWidget* TabSheet1 = nullptr;
    QGroupBox* gbUpdate = nullptr;
    QLabel* lbDescription = nullptr;
    QPushButton* bUpdate = nullptr;
    QPushButton* bInstruction = nullptr;

    QLabel* rcImage = nullptr;
    QLabel* rcName = nullptr;
    QLabel* lbVer = nullptr;

    QProgressBar* ProgressBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* statusSize = nullptr;  // panel 0
    QLabel* statusFile = nullptr;  // panel 1
};

}  // namespace zun::app
