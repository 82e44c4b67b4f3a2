// The main window's controls and their places: a fixed client area of 368 x 564 pixels under
// the menu bar, the tool bar on top, the browser and the tabs on the left, the remote on the
// right, the progress bar and the status bar at the bottom.
#include "main_form.h"

#include "artwork_names.h"
#include "dialogs/dialog_parts.h"
#include "panels/compression_tab.h"
#include "panels/file_browser_panel.h"
#include "panels/remote_view.h"
#include "panels/status_bar_view.h"
#include "port_choice.h"
#include "programmer_session.h"
#include "widgets/markup_label.h"
#include "widgets/port_combo_box.h"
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

// The right column gets what is left over: 368 - 232 = 136 pixels, in which its controls, 121 wide
// from x = 8, end at 129. Under the tool bar, the progress bar and the status bar the columns keep
// 564 - 30 - 20 - 19 = 495 pixels of height. Changing one of these sizes moves the edges that the
// fixed coordinates in BuildRightColumn count on.
constexpr int kClientWidth = 368;
constexpr int kClientHeight = 564;
constexpr int kToolBarHeight = 30;
constexpr int kLeftColumnWidth = 232;
constexpr int kProgressBarHeight = 20;
constexpr int kStatusBarHeight = 19;

// The owner becomes the action's parent, so Qt deletes it with the window. BuildToolBar hands
// several of these actions to tool buttons as well, so one icon, caption and enabled state serves
// both places. Entries without an icon are made directly in BuildMenus.
QAction* MenuEntry(QWidget* owner, const char* name, const QString& caption, ToolIcon icon)
{
    auto* action = Named(new QAction(ToolIconImage(icon), caption, owner), name);
    // Set on the action itself, this outranks the application-wide or platform setting that would
    // leave icons out of menus.
    action->setIconVisibleInMenu(true);
    return action;
}

QLabel* CentredBoldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    SetColouredBold(label, Qt::black);
    return label;
}

}  // namespace

// The order of the steps matters. BuildToolBar takes the actions that BuildMenus made, and the
// left column passes *status_ to the compression tab. session_ and context_.ui are dereferenced on
// the way, so both must be set before this is called.
void TMainForm::BuildWindow()
{
    setWindowIcon(ApplicationIcon());
    setFont(DesignFont());
    BuildMenus();
    BuildToolBar();
    // The status bar and the progress bar first: the roads of the columns show their work there.
    auto* central = new QWidget(this);
    // Made here with central as its parent, but placed at the end of the column layout only after
    // the two columns, so it appears below them.
    controls_.ProgressBar = Named(new QProgressBar(central), "ProgressBar");
    BuildStatus();
    // The view is given the labels and the bar by reference: BuildStatus must have filled these
    // pointers, and the bar must exist already.
    status_ = std::make_unique<StatusBarView>(*controls_.StatusBar, *controls_.statusSize,
                                              *controls_.statusFile, *controls_.ProgressBar);

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* back = Named(new QWidget(central), "PanelBack");
    auto* columns = new QHBoxLayout(back);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    // Left before right: BuildRightColumn asks browser_ to place the housing list, and browser_ is
    // made in BuildLeftColumn.
    columns->addWidget(BuildLeftColumn());
    columns->addWidget(BuildRightColumn(), 1);
    column->addWidget(back, 1);

    controls_.ProgressBar->setFixedHeight(kProgressBarHeight);
    controls_.ProgressBar->setTextVisible(false);
    controls_.ProgressBar->setRange(0, 100);
    controls_.ProgressBar->setValue(0);
    controls_.ProgressBar->setContentsMargins(2, 2, 2, 2);
    // Filled with the window's colour first, the bar is opaque: its many paints while a package
    // unpacks leave the window behind it (and the language applied at each of its paints) alone.
    controls_.ProgressBar->setAutoFillBackground(true);
    column->addWidget(controls_.ProgressBar);
    setCentralWidget(central);

    // A main window's size includes its menu bar, so the bar's height is added to keep the client
    // area at 564. With a menu bar 22 pixels high, for example, the window becomes 368 x 586.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // With CustomizeWindowHint the window gets just the title bar parts listed here; the maximize
    // button is left out, as the size is fixed. Changing the flags hides a window that is already
    // visible, so this belongs before the first show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
}

// First the actions, then the menus in their display order, then the connections. A handler hangs
// on the action and not on the menu, so a click on a tool button that shares the action runs it
// too. The object names are the keys by which language files find each text; renaming one cuts it
// off from its translation.
void TMainForm::BuildMenus()
{
    controls_.mOpenFile = MenuEntry(this, "mOpenFile", QStringLiteral("Otwórz Plik..."), ToolIcon::Open);
    controls_.mOpenFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    controls_.mCloseFile = MenuEntry(this, "mCloseFile", QStringLiteral("Zamknij Plik..."), ToolIcon::Close);
    controls_.mUpdate = MenuEntry(this, "mUpdate", QStringLiteral("Aktualizuj"), ToolIcon::Update);
    controls_.mBackupBeforeUpdate =
        Named(new QAction(QStringLiteral("Kopia zapasowa przed aktualizacją"), this), "mBackupBeforeUpdate");
    controls_.mBackupBeforeUpdate->setCheckable(true);
    controls_.mReadMemory =
        MenuEntry(this, "mReadMemory", QStringLiteral("Odczytaj pamięć pilota do pliku…"), ToolIcon::Read);
    controls_.mSaveTrace =
        Named(new QAction(QStringLiteral("Zapisz przebieg magistrali…"), this), "mSaveTrace");
    controls_.mSearch = MenuEntry(this, "mSearch", QStringLiteral("Szukaj i Pobierz ..."), ToolIcon::Search);
    controls_.mPrint = MenuEntry(this, "mPrint", QStringLiteral("Drukuj instrukcję"), ToolIcon::Print);
    controls_.mPrintSetup =
        MenuEntry(this, "mPrintSetup", QStringLiteral("Ustawienia wydruku"), ToolIcon::PrintSetup);
    controls_.mClose = MenuEntry(this, "mClose", QStringLiteral("Zakończ"), ToolIcon::Exit);
    controls_.mHelp = MenuEntry(this, "mHelp", QStringLiteral("Pomoc"), ToolIcon::Help);
    controls_.mAbout = MenuEntry(this, "mAbout", QStringLiteral("O Programie"), ToolIcon::About);

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    controls_.mmFile = Named(menuBar()->addMenu(QStringLiteral("Plik")), "mmFile");
    controls_.mmFile->addAction(controls_.mOpenFile);
    controls_.mmFile->addAction(controls_.mCloseFile);
    controls_.mmFile->addAction(controls_.mUpdate);
    controls_.mmFile->addAction(controls_.mBackupBeforeUpdate);
    // The separators are named like the entries, so they too can be found by object name.
    Named(controls_.mmFile->addSeparator(), "N9");
    controls_.mmFile->addAction(controls_.mReadMemory);
    controls_.mmFile->addAction(controls_.mSaveTrace);
    Named(controls_.mmFile->addSeparator(), "N1");
    controls_.mmFile->addAction(controls_.mSearch);
    Named(controls_.mmFile->addSeparator(), "N8");
    controls_.mmFile->addAction(controls_.mPrint);
    controls_.mmFile->addAction(controls_.mPrintSetup);
    Named(controls_.mmFile->addSeparator(), "N7");
    controls_.mmFile->addAction(controls_.mClose);

    // The language menu has no entries: its title is the command.
    controls_.mmLanguage = Named(menuBar()->addAction(QStringLiteral("Język")), "mmLanguage");

    controls_.mmHelp = Named(menuBar()->addMenu(QStringLiteral("Pomoc")), "mmHelp");
    controls_.mmHelp->addAction(controls_.mHelp);
    controls_.N2 = Named(controls_.mmHelp->addSeparator(), "N2");
    controls_.mmHelp->addAction(controls_.mAbout);

    connect(controls_.mOpenFile, &QAction::triggered, this, [this] { mOpenFileClick(); });
    connect(controls_.mCloseFile, &QAction::triggered, this, [this] { mCloseFileClick(); });
    connect(controls_.mUpdate, &QAction::triggered, this, [this] { BAutoClick(); });
    // triggered comes from the user's choice and not from setChecked, so ticking the entry from
    // code does not run the handler. The new state arrives as the argument.
    connect(controls_.mBackupBeforeUpdate, &QAction::triggered, this,
            [this](bool checked) { mBackupBeforeUpdateClick(checked); });
    connect(controls_.mReadMemory, &QAction::triggered, this, [this] { mReadMemoryClick(); });
    connect(controls_.mSaveTrace, &QAction::triggered, this, [this] { mSaveTraceClick(); });
    connect(controls_.mSearch, &QAction::triggered, this, [this] { mSearchClick(); });
    connect(controls_.mPrint, &QAction::triggered, this, [this] { mPrintClick(); });
    connect(controls_.mPrintSetup, &QAction::triggered, this, [this] { mPrintSetupClick(); });
    connect(controls_.mClose, &QAction::triggered, this, [this] { mCloseClick(); });
    connect(controls_.mmLanguage, &QAction::triggered, this, [this] { mmLanguageClick(); });
    connect(controls_.mHelp, &QAction::triggered, this, [this] { mHelpClick(); });
    connect(controls_.mAbout, &QAction::triggered, this, [this] { mmAboutClick(); });
}

// Needs the actions of BuildMenus: setDefaultAction is given the pointers as they are at this
// moment. Buttons and separators appear from left to right in the order of the calls below.
void TMainForm::BuildToolBar()
{
    controls_.ToolBar1 = Named(new QToolBar(this), "ToolBar1");
    QToolBar* bar = controls_.ToolBar1;
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(kToolBarHeight);
    bar->setIconSize(QSize(16, 16));
    // Otherwise a right click would reach the main window's own popup, from which the user can
    // hide the tool bar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);

    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(2, 0, 2, 0);
    // A default action gives the button its icon, tool tip, enabled state and click, and later
    // changes of the action show on the button by themselves. Adding the action straight to the
    // bar would let Qt make the button, without this type, name and fixed size.
    const auto button = [bar](const char* name, QAction* action) {
        auto* toolButton = Named(new ToolBarButton(bar), name);
        toolButton->setDefaultAction(action);
        toolButton->setFixedSize(23, 22);
        bar->addWidget(toolButton);
        return toolButton;
    };
    Named(bar->addSeparator(), "ToolButton2");
    button("ToolButton1", controls_.mOpenFile);
    button("ToolButton3", controls_.mCloseFile);
    button("ToolButton4", controls_.mUpdate);
    button("ToolButton11", controls_.mReadMemory);
    Named(bar->addSeparator(), "ToolButton12");
    button("ToolButton5", controls_.mSearch);
    Named(bar->addSeparator(), "ToolButton13");
    button("ToolButton6", controls_.mPrint);
    Named(bar->addSeparator(), "ToolButton7");
    // The language command has its own button: the menu title it stands for shows no icon.
    auto* language = new QAction(ToolIconImage(ToolIcon::Language), QStringLiteral("Język"), bar);
    // This action is separate from mmLanguage and shares just the handler: disabling or renaming
    // one leaves the other as it was.
    connect(language, &QAction::triggered, this, [this] { mmLanguageClick(); });
    controls_.ToolButton9 = button("ToolButton9", language);
    Named(bar->addSeparator(), "ToolButton8");
    button("ToolButton10", controls_.mAbout);

    // The label's leading blanks push it towards the port box; it takes the room that is left
    // and shows its text from the right.
    controls_.lbCom = Named(new QLabel(QStringLiteral("               Port:  "), bar), "lbCom");
    controls_.lbCom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controls_.lbCom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An explicit minimum replaces the one taken from the text, so a long translated caption is
    // cut off instead of pushing the port box off the bar.
    controls_.lbCom->setMinimumWidth(1);
    bar->addWidget(controls_.lbCom);
    controls_.cbCom = Named(new PortComboBox(bar), "cbCom");
    controls_.cbCom->setFixedWidth(74);
    controls_.cbCom->addItems(kStandardPorts);
    bar->addWidget(controls_.cbCom);
    auto* margin = new QWidget(bar);
    margin->setFixedWidth(4);
    bar->addWidget(margin);
    // activated is sent for a choice made by the user, not when code sets the current item, so
    // restoring the remembered port does not come back through cbComChange.
    connect(controls_.cbCom, qOverload<int>(&QComboBox::activated), this, [this] { cbComChange(); });
}

// The tabs keep their 216 pixels and the browser takes the rest: 495 less the margins (2 + 2), the
// spacing (2) and 216 leaves it 273. The result is made as a child of the window and moves to
// PanelBack when BuildWindow adds it to the columns.
QWidget* TMainForm::BuildLeftColumn()
{
    auto* left = Named(new QWidget(this), "PanelLeft");
    left->setFixedWidth(kLeftColumnWidth);
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(2, 2, 0, 2);
    layout->setSpacing(2);

    browser_ = new FileBrowserPanel(*session_, left);
    controls_.PageCom = Named(new QTabWidget(left), "PageCom");
    controls_.PageCom->setFixedHeight(216);
    controls_.TabSheet1 = Named(BuildUpdateTab(), "TabSheet1");
    // Made without a parent, like the update tab; addTab below hands both pages to the tab widget,
    // which then owns them. Errors of the tab come back through the callback and are shown by this
    // window.
    compression_ = new CompressionTab(
        *context_.ui, *status_, [this](const QString& text) { ShowMessage(MessageKind::Error, text); },
        Translations());  // TabSheet2
    controls_.PageCom->addTab(controls_.TabSheet1, QStringLiteral("Aktualizacja"));
    controls_.PageCom->addTab(compression_, QStringLiteral("Kompresja"));
    controls_.PageCom->setCurrentIndex(0);

    layout->addWidget(browser_, 1);
    layout->addWidget(controls_.PageCom);
    return left;
}

// Returns a page without a parent, so the caller must put it in a tab widget to give it an owner.
QWidget* TMainForm::BuildUpdateTab()
{
    auto* tab = new QWidget;
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(2, 1, 2, 2);
    controls_.gbUpdate =
        Named(new QGroupBox(QStringLiteral("Procedura aktualizacji pilota: "), tab), "gbUpdate");
    tabLayout->addWidget(controls_.gbUpdate);

    auto* layout = new QVBoxLayout(controls_.gbUpdate);
    layout->setContentsMargins(5, 0, 5, 4);
    layout->setSpacing(2);
    controls_.lbDescription = Named(new MarkupLabel(controls_.gbUpdate), "lbDescription");
    controls_.lbDescription->setText(QStringLiteral(
        "1. Wybierz plik paczki (<b>*.eez</b>), następnie odpowidnią obudowę (<b>*.eep</b>) "
        "<br><br>2. Załóż <b>baterie</b> do pilota i podłącz<br><b>złącze</b> programatora<br><br>"
        "3. Wybierz numer <b>portu COM</b>, do którego jest podłączony programator<br><br>"
        "4. Wybierz przycisk <b>Aktualizuj</b><br>"));
    layout->addWidget(controls_.lbDescription, 1);
    // In the description's place while closing waits for a cycle: wrapped, so it fits the window.
    closingNote_ = new QLabel(controls_.gbUpdate);
    closingNote_->setObjectName(QStringLiteral("closingNote"));
    closingNote_->setWordWrap(true);
    closingNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    closingNote_->hide();
    // Both texts have the stretch factor 1, and a hidden widget takes no room in a layout. Hiding
    // the description and showing the note therefore puts the note in the same space, with the
    // buttons staying below.
    layout->addWidget(closingNote_, 1);

    auto* buttons = new QHBoxLayout;
    controls_.bUpdate = Named(new QPushButton(QStringLiteral("Aktualiz&uj"), controls_.gbUpdate), "bUpdate");
    controls_.bUpdate->setFixedSize(83, 25);
    SetColouredBold(controls_.bUpdate, QColor(0xC0, 0x00, 0x00));
    controls_.bInstruction =
        Named(new QPushButton(QStringLiteral("&Instrukcja"), controls_.gbUpdate), "bInstruction");
    controls_.bInstruction->setFixedSize(121, 25);
    SetColouredBold(controls_.bInstruction, QColor(0x00, 0x00, 0x80));
    buttons->addWidget(controls_.bUpdate);
    buttons->addStretch(1);
    buttons->addWidget(controls_.bInstruction);
    layout->addLayout(buttons);

    connect(controls_.bUpdate, &QPushButton::clicked, this, [this] { BAutoClick(); });
    connect(controls_.bInstruction, &QPushButton::clicked, this, [this] { mOpenPdfClick(); });
    return tab;
}

// No layout here: the controls stand at fixed coordinates, one below the other. The picture ends
// at 5 + 412 = 417, the name runs from 420 to 436, the caption from 437 to 453 and the housing
// list from 455 to 491, within the 495 pixels of the column. A taller control means moving those
// below it.
QWidget* TMainForm::BuildRightColumn()
{
    auto* right = new QWidget(this);
    controls_.rcImage = Named(new QLabel(right), "rcImage");
    controls_.rcImage->setGeometry(8, 5, 121, 412);
    // The picture is stretched to the label's 121 x 412 whatever its own pixel size, so one drawn
    // for a high-resolution screen fills the same place.
    controls_.rcImage->setScaledContents(true);
    // Hidden until ShowModel has a model to show; ClearModelDisplay hides it again.
    controls_.rcImage->hide();
    controls_.rcName = CentredBoldLabel(right, "rcName", QStringLiteral("..."));
    controls_.rcName->setGeometry(8, 420, 121, 16);
    controls_.lbVer = CentredBoldLabel(right, "lbVer", QStringLiteral("Wybierz plik:"));
    controls_.lbVer->setGeometry(8, 437, 121, 16);
    browser_->PlaceHousingList(*right, {8, 455, 121, 36});
    // A picture source set in the context goes before the built-in RemotePicture, the same choice
    // ShowModel makes. The explicit conversion gives both branches of the conditional one type.
    remote_ = std::make_unique<RemoteView>(
        *controls_.rcImage, *controls_.rcName,
        context_.remotePicture ? context_.remotePicture : RemoteView::PictureSource(&RemotePicture));
    return right;
}

void TMainForm::BuildStatus()
{
    controls_.StatusBar = Named(new QStatusBar(this), "StatusBar");
    controls_.StatusBar->setSizeGripEnabled(false);
    controls_.StatusBar->setFixedHeight(kStatusBarHeight);
    controls_.StatusBar->setAutoFillBackground(true);  // opaque, as the progress bar
    controls_.statusSize = new QLabel(controls_.StatusBar);
    controls_.statusSize->setFixedWidth(104);
    controls_.statusFile = new QLabel(controls_.StatusBar);
    controls_.statusFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without an explicit minimum the label would ask for the full width of its text. A long path
    // is now cut, and being aligned to the right it keeps its end, the file name, in view.
    controls_.statusFile->setMinimumWidth(50);
    controls_.StatusBar->addWidget(controls_.statusSize);
    controls_.StatusBar->addWidget(controls_.statusFile, 1);
    setStatusBar(controls_.StatusBar);
}

// The open-file box's settings live on a component of their own, so a language file can
// translate its filter like any other text of the window. Building a file dialog costs much
// (it reads the folder it remembers), so it waits for the first use.
QFileDialog& TMainForm::OpenDialog()
{
    // The object name serves as the cache: the first call builds the dialog under this name and
    // later calls find it among the window's children. They return here, so the set-up below runs
    // once and the dialog keeps its state between uses.
    if (auto* built = findChild<QFileDialog*>(QStringLiteral("OpenDialog1"))) {
        return *built;
    }
    auto* openDialog = Named(new QFileDialog(this), "OpenDialog1");
    openDialog->setFileMode(QFileDialog::ExistingFile);
    // Added to a typed name that has no suffix: "pilot" becomes "pilot.eep", while "pilot.eez"
    // stays as it is.
    openDialog->setDefaultSuffix(QStringLiteral("eep"));
    SetOpenFilter(openFilter_);
    FormPaint();  // a filter of the language file's, as on the window's next paint
    return *openDialog;
}

}  // namespace zun::app
