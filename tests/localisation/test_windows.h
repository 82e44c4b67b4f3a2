#pragma once

#include "zun/localisation/qt_translatable_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace zun::test {

// A small window shaped like the main window: the component kinds the language files
// address, under their real names.
struct MainFormLike {
    MainFormLike();

    QWidget window;
    QPushButton bUpdate{QStringLiteral("Aktualiz&uj"), &window};
    QComboBox cbCom{&window};
    QLabel lbVer{QStringLiteral("Wybierz plik:"), &window};
    QLabel lbDescription{&window};  // the markup label
    QLineEdit edSrcFolder{&window};
    QGroupBox GroupBox1{QStringLiteral("Kompresja / Dekompresja: "), &window};
    QAction mOpenFile{QStringLiteral("Otwórz Plik..."), &window};
    QMenu mmFile{QStringLiteral("Plik"), &window};
    QTabWidget PageCom{&window};
    QWidget TabSheet1;
    QWidget TabSheet2;
    QFileDialog OpenDialog1{&window};
    QtTranslatableWindow form{window};
};

}  // namespace zun::test
