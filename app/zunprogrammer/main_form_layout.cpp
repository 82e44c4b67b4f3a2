// The main window's controls and their places: a fixed client area of 368 x 564 pixels under
// the menu bar, the tool bar on top, the browser and the tabs on the left, the remote on the
// right, the progress bar and the status bar at the bottom.
#include "main_form.h"

#include "artwork_names.h"
#include "port_choice.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/tool_bar_button.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace zun::app {

namespace {

constexpr int kClientWidth = 368;
constexpr int kClientHeight = 564;
constexpr int kToolBarHeight = 30;
constexpr int kLeftColumnWidth = 232;
constexpr int kProgressBarHeight = 20;
constexpr int kStatusBarHeight = 19;

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QAction* MenuEntry(QWidget* owner, const char* name, const QString& caption, ToolIcon icon)
{
    auto* action = Named(new QAction(ToolIconImage(icon), caption, owner), name);
    action->setIconVisibleInMenu(true);
    return action;
}

void SetColouredBold(QWidget* widget, const QColor& colour)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* CentredBoldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    SetColouredBold(label, Qt::black);
    return label;
}

}  // namespace

void TMainForm::BuildWindow()
{
    setWindowIcon(ApplicationIcon());
    // The windows are designed in an 8-point sans-serif face.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    BuildMenus();
    BuildToolBar();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* back = Named(new QWidget(central), "PanelBack");
    auto* columns = new QHBoxLayout(back);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(BuildLeftColumn());
    columns->addWidget(BuildRightColumn(), 1);
    column->addWidget(back, 1);

    FControls.ProgressBar = Named(new QProgressBar(central), "ProgressBar");
    FControls.ProgressBar->setFixedHeight(kProgressBarHeight);
    FControls.ProgressBar->setTextVisible(false);
    FControls.ProgressBar->setRange(0, 100);
    FControls.ProgressBar->setValue(0);
    FControls.ProgressBar->setContentsMargins(2, 2, 2, 2);
    column->addWidget(FControls.ProgressBar);
    setCentralWidget(central);

    BuildStatus();
    LoadPictures();

    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void TMainForm::BuildMenus()
{
    FControls.mOpenFile = MenuEntry(this, "mOpenFile", QStringLiteral("Otwórz Plik..."), ToolIcon::Open);
    FControls.mOpenFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FControls.mCloseFile = MenuEntry(this, "mCloseFile", QStringLiteral("Zamknij Plik..."), ToolIcon::Close);
    FControls.mUpdate = MenuEntry(this, "mUpdate", QStringLiteral("Aktualizuj"), ToolIcon::Update);
    FControls.mSearch = MenuEntry(this, "mSearch", QStringLiteral("Szukaj i Pobierz ..."), ToolIcon::Search);
    FControls.mPrint = MenuEntry(this, "mPrint", QStringLiteral("Drukuj instrukcję"), ToolIcon::Print);
    FControls.mPrintSetup =
        MenuEntry(this, "mPrintSetup", QStringLiteral("Ustawienia wydruku"), ToolIcon::PrintSetup);
    FControls.mClose = MenuEntry(this, "mClose", QStringLiteral("Zakończ"), ToolIcon::Exit);
    FControls.mHelp = MenuEntry(this, "mHelp", QStringLiteral("Pomoc"), ToolIcon::Help);
    FControls.mAbout = MenuEntry(this, "mAbout", QStringLiteral("O Programie"), ToolIcon::About);

    FControls.mmFile = Named(menuBar()->addMenu(QStringLiteral("Plik")), "mmFile");
    FControls.mmFile->addAction(FControls.mOpenFile);
    FControls.mmFile->addAction(FControls.mCloseFile);
    FControls.mmFile->addAction(FControls.mUpdate);
    Named(FControls.mmFile->addSeparator(), "N1");
    FControls.mmFile->addAction(FControls.mSearch);
    Named(FControls.mmFile->addSeparator(), "N8");
    FControls.mmFile->addAction(FControls.mPrint);
    FControls.mmFile->addAction(FControls.mPrintSetup);
    Named(FControls.mmFile->addSeparator(), "N7");
    FControls.mmFile->addAction(FControls.mClose);

    // The language menu has no entries: its title is the command.
    FControls.mmLanguage = Named(menuBar()->addAction(QStringLiteral("Język")), "mmLanguage");

    FControls.mmHelp = Named(menuBar()->addMenu(QStringLiteral("Pomoc")), "mmHelp");
    FControls.mmHelp->addAction(FControls.mHelp);
    FControls.N2 = Named(FControls.mmHelp->addSeparator(), "N2");
    FControls.mmHelp->addAction(FControls.mAbout);

    connect(FControls.mOpenFile, &QAction::triggered, this, [this] { mOpenFileClick(); });
    connect(FControls.mCloseFile, &QAction::triggered, this, [this] { mCloseFileClick(); });
    connect(FControls.mUpdate, &QAction::triggered, this, [this] { BAutoClick(); });
    connect(FControls.mSearch, &QAction::triggered, this, [this] { mSearchClick(); });
    connect(FControls.mPrint, &QAction::triggered, this, [this] { mPrintClick(); });
    connect(FControls.mPrintSetup, &QAction::triggered, this, [this] { mPrintSetupClick(); });
    connect(FControls.mClose, &QAction::triggered, this, [this] { mCloseClick(); });
    connect(FControls.mmLanguage, &QAction::triggered, this, [this] { mmLanguageClick(); });
    connect(FControls.mHelp, &QAction::triggered, this, [this] { mHelpClick(); });
    connect(FControls.mAbout, &QAction::triggered, this, [this] { mmAboutClick(); });

    // The open-file box's settings live on a component of their own, so a language file can
    // translate its filter like any other text of the window.
    auto* openDialog = Named(new QFileDialog(this), "OpenDialog1");
    openDialog->setFileMode(QFileDialog::ExistingFile);
    openDialog->setDefaultSuffix(QStringLiteral("eep"));
}

void TMainForm::BuildToolBar()
{
    FControls.ToolBar1 = Named(new QToolBar(this), "ToolBar1");
    QToolBar* bar = FControls.ToolBar1;
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kToolBarHeight);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);

    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(2, 0, 2, 0);
    const auto button = [bar](const char* name, QAction* action) {
        auto* toolButton = Named(new ToolBarButton(bar), name);
        toolButton->setDefaultAction(action);
        toolButton->setFixedSize(23, 22);
        bar->addWidget(toolButton);
        return toolButton;
    };
    Named(bar->addSeparator(), "ToolButton2");
    button("ToolButton1", FControls.mOpenFile);
    button("ToolButton3", FControls.mCloseFile);
    button("ToolButton4", FControls.mUpdate);
    Named(bar->addSeparator(), "ToolButton12");
    button("ToolButton5", FControls.mSearch);
    Named(bar->addSeparator(), "ToolButton13");
    button("ToolButton6", FControls.mPrint);
    Named(bar->addSeparator(), "ToolButton7");
    // The language command has its own button: the menu title it stands for shows no icon.
    auto* language = new QAction(ToolIconImage(ToolIcon::Language), QStringLiteral("Język"), bar);
    connect(language, &QAction::triggered, this, [this] { mmLanguageClick(); });
    FControls.ToolButton9 = button("ToolButton9", language);
    Named(bar->addSeparator(), "ToolButton8");
    button("ToolButton10", FControls.mAbout);

    // The label's leading blanks push it towards the port box; it takes the room that is left
    // and shows its text from the right.
    FControls.lbCom = Named(new QLabel(QStringLiteral("               Port:  "), bar), "lbCom");
    FControls.lbCom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FControls.lbCom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FControls.lbCom->setMinimumWidth(1);
    bar->addWidget(FControls.lbCom);
    FControls.cbCom = Named(new QComboBox(bar), "cbCom");
    FControls.cbCom->setFixedWidth(74);
    FControls.cbCom->addItems(kStandardPorts);
    bar->addWidget(FControls.cbCom);
    auto* margin = new QWidget(bar);
    margin->setFixedWidth(4);
    bar->addWidget(margin);
    connect(FControls.cbCom, qOverload<int>(&QComboBox::activated), this, [this] { cbComChange(); });
}

QWidget* TMainForm::BuildLeftColumn()
{
    auto* left = Named(new QWidget(this), "PanelLeft");
    left->setFixedWidth(kLeftColumnWidth);
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(2, 2, 0, 2);
    layout->setSpacing(2);

    FControls.cbDrive = Named(new DriveComboBox(left), "cbDrive");
    FControls.lbDirectory = Named(new DirectoryListBox(left), "lbDirectory");
    FControls.lbDirectory->setFixedHeight(118);
    FControls.lbFile = Named(new FileListBox(left), "lbFile");
    FControls.PageCom = Named(new QTabWidget(left), "PageCom");
    FControls.PageCom->setFixedHeight(216);
    FControls.TabSheet1 = Named(BuildUpdateTab(), "TabSheet1");
    FControls.TabSheet2 = Named(BuildCompressionTab(), "TabSheet2");
    FControls.PageCom->addTab(FControls.TabSheet1, QStringLiteral("Aktualizacja"));
    FControls.PageCom->addTab(FControls.TabSheet2, QStringLiteral("Kompresja"));
    FControls.PageCom->setCurrentIndex(0);

    layout->addWidget(FControls.cbDrive);
    layout->addWidget(FControls.lbDirectory);
    layout->addWidget(FControls.lbFile, 1);
    layout->addWidget(FControls.PageCom);

    // The toolkit's links: the drive box moves the folder list, the folder list moves the
    // file list; then the window's own handlers run.
    connect(FControls.cbDrive, &DriveComboBox::Changed, this, [this] { cbDriveChange(); });
    connect(FControls.lbDirectory, &DirectoryListBox::Changed, this, [this] {
        FControls.lbFile->SetDirectory(FControls.lbDirectory->Directory());
        lbDirectoryChange();
    });
    connect(FControls.lbFile, &FileListBox::Clicked, this, [this] { FileListBox1DblClick(); });
    connect(FControls.lbFile, &FileListBox::KeyPressed, this, [this](int key) { lbFileKeyDown(key); });
    connect(FControls.lbFile, &FileListBox::Changed, this, [this] { lbFileChange(); });
    return left;
}

QWidget* TMainForm::BuildUpdateTab()
{
    auto* tab = new QWidget;
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(2, 1, 2, 2);
    FControls.gbUpdate = Named(new QGroupBox(QStringLiteral("Procedura aktualizacji pilota: "), tab), "gbUpdate");
    tabLayout->addWidget(FControls.gbUpdate);

    auto* layout = new QVBoxLayout(FControls.gbUpdate);
    layout->setContentsMargins(5, 0, 5, 4);
    layout->setSpacing(2);
    FControls.lbDescription = Named(new QLabel(FControls.gbUpdate), "lbDescription");
    FControls.lbDescription->setTextFormat(Qt::RichText);
    FControls.lbDescription->setWordWrap(true);
    FControls.lbDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FControls.lbDescription->setText(QStringLiteral(
        "1. Wybierz plik paczki (<b>*.eez</b>), następnie odpowidnią obudowę (<b>*.eep</b>) "
        "<br><br>2. Załóż <b>baterie</b> do pilota i podłącz<br><b>złącze</b> programatora<br><br>"
        "3. Wybierz numer <b>portu COM</b>, do którego jest podłączony programator<br><br>"
        "4. Wybierz przycisk <b>Aktualizuj</b><br>"));
    layout->addWidget(FControls.lbDescription, 1);

    auto* buttons = new QHBoxLayout;
    FControls.bUpdate = Named(new QPushButton(QStringLiteral("Aktualiz&uj"), FControls.gbUpdate), "bUpdate");
    FControls.bUpdate->setFixedSize(83, 25);
    SetColouredBold(FControls.bUpdate, QColor(0xC0, 0x00, 0x00));
    FControls.bInstruction =
        Named(new QPushButton(QStringLiteral("&Instrukcja"), FControls.gbUpdate), "bInstruction");
    FControls.bInstruction->setFixedSize(121, 25);
    SetColouredBold(FControls.bInstruction, QColor(0x00, 0x00, 0x80));
    buttons->addWidget(FControls.bUpdate);
    buttons->addStretch(1);
    buttons->addWidget(FControls.bInstruction);
    layout->addLayout(buttons);

    connect(FControls.bUpdate, &QPushButton::clicked, this, [this] { BAutoClick(); });
    connect(FControls.bInstruction, &QPushButton::clicked, this, [this] { mOpenPdfClick(); });
    return tab;
}

QWidget* TMainForm::BuildCompressionTab()
{
    auto* tab = new QWidget;
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(3, 3, 3, 3);
    auto* box = Named(new QGroupBox(QStringLiteral("Kompresja / Dekompresja: "), tab), "GroupBox1");
    tabLayout->addWidget(box);

    const auto label = [box](const char* name, const QString& text, QRect place) {
        auto* widget = Named(new QLabel(text, box), name);
        widget->setGeometry(place);
        return widget;
    };
    const auto edit = [box](const char* name, QRect place) {
        auto* widget = Named(new QLineEdit(box), name);
        widget->setGeometry(place);
        return widget;
    };
    label("Label1", QStringLiteral("[Kompresuj] - Folder źródłowy:"), {8, 16, 201, 15});
    FControls.edSrcFolder = edit("edSrcFolder", {8, 32, 201, 21});
    label("Label3", QStringLiteral("[Dekompresuj] - Plik źródłowy:"), {8, 64, 201, 15});
    FControls.edFilename = edit("edFilename", {8, 80, 201, 21});
    label("Label2", QStringLiteral("Folder wynikowy:"), {8, 112, 201, 15});
    FControls.edDestFolder = edit("edDestFolder", {8, 128, 177, 21});
    FControls.btnDestFolder = Named(new QPushButton(QStringLiteral("..."), box), "btnDestFolder");
    FControls.btnDestFolder->setGeometry(189, 128, 21, 21);
    FControls.btnCompress = Named(new QPushButton(QStringLiteral("&Kompresuj"), box), "btnCompress");
    FControls.btnCompress->setGeometry(6, 157, 100, 25);
    SetColouredBold(FControls.btnCompress, QColor(0xC0, 0x00, 0x00));
    FControls.btnUnCompress = Named(new QPushButton(QStringLiteral("&Dekompresuj"), box), "btnUnCompress");
    FControls.btnUnCompress->setGeometry(112, 157, 100, 25);
    SetColouredBold(FControls.btnUnCompress, QColor(0x00, 0x00, 0x80));

    connect(FControls.edSrcFolder, &QLineEdit::textChanged, this, [this] { edSrcFolderChange(); });
    connect(FControls.edFilename, &QLineEdit::textChanged, this, [this] { edFilenameChange(); });
    connect(FControls.edDestFolder, &QLineEdit::textChanged, this, [this] { edDestFolderChange(); });
    connect(FControls.btnDestFolder, &QPushButton::clicked, this, [this] { btnDestFolderClick(); });
    connect(FControls.btnCompress, &QPushButton::clicked, this, [this] { btnCompressClick(); });
    connect(FControls.btnUnCompress, &QPushButton::clicked, this, [this] { btnUnCompressClick(); });
    return tab;
}

QWidget* TMainForm::BuildRightColumn()
{
    auto* right = new QWidget(this);
    FControls.rcImage = Named(new QLabel(right), "rcImage");
    FControls.rcImage->setGeometry(8, 5, 121, 412);
    FControls.rcImage->setScaledContents(true);
    FControls.rcImage->hide();
    FControls.rcName = CentredBoldLabel(right, "rcName", QStringLiteral("..."));
    FControls.rcName->setGeometry(8, 420, 121, 16);
    FControls.lbVer = CentredBoldLabel(right, "lbVer", QStringLiteral("Wybierz plik:"));
    FControls.lbVer->setGeometry(8, 437, 121, 16);
    FControls.lbFileVer = Named(new FileListBox(right), "lbFileVer");
    FControls.lbFileVer->setGeometry(8, 455, 121, 36);
    FControls.lbFileVer->SetMask(QStringLiteral("*.eep"));
    connect(FControls.lbFileVer, &FileListBox::Clicked, this, [this] { lbFileVerClick(); });

    // Both file lists echo their selection into the compression tab's file name.
    const auto echo = [this](const QString& text) { FControls.edFilename->setText(text); };
    FControls.lbFile->SetEcho(echo);
    FControls.lbFileVer->SetEcho(echo);
    return right;
}

void TMainForm::BuildStatus()
{
    FControls.StatusBar = Named(new QStatusBar(this), "StatusBar");
    FControls.StatusBar->setSizeGripEnabled(false);
    FControls.StatusBar->setFixedHeight(kStatusBarHeight);
    FControls.statusSize = new QLabel(FControls.StatusBar);
    FControls.statusSize->setFixedWidth(104);
    FControls.statusFile = new QLabel(FControls.StatusBar);
    FControls.statusFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FControls.statusFile->setMinimumWidth(50);
    FControls.StatusBar->addWidget(FControls.statusSize);
    FControls.StatusBar->addWidget(FControls.statusFile, 1);
    setStatusBar(FControls.StatusBar);
}

void TMainForm::LoadPictures()
{
    ImageList.clear();
    for (int index = 0; index < 6; ++index) {
        ImageList.push_back(RemotePicture(index, devicePixelRatioF()));
    }
}

}  // namespace zun::app
