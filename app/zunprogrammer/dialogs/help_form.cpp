#include "help_form.h"

#include "dialog_parts.h"
#include "widgets/markup_label.h"

#include "zun/localisation/file_version.h"

namespace zun::app {

QString BatchUsageText()
{
    return QStringLiteral(
        "Składnia i opis funkcji wsadowych programu:<br>  <br>ZUNProgrammer [/z] [/d] [/u] [/i] "
        "[folder źródłowy lub kropka] [plik wynikowy/źródłowy] [folder docelowy]<br> <br>"
        "      <b>/z</b>      Kompresuje wybrane pliki (*.epp i *.pdf)<br><br>"
        "               z zadanego folderu do pliku wynikowego (*.eez) w folderze docelowym.<br><br>"
        "      <b>/d</b>     j.w tylko uwzględnia również podkatalogi - wybieranie rekursywne.<br><br>"
        "      <b>/u</b>     Rozpakowuje plik źródłowy (*.eez) w katalogu docelowym.<br><br>"
        "      <b>/i</b>      Uruchomienie wersji graficznej z interfejsem do kompresji/dekompresji<br><br>"
        "      <b>[folder źródłowy lub kropka]</b>  Folder zawierający pliki do spakowania lub kropka "
        "gdy chcemy <br>                                                             podać nazwę "
        "pliku i bieżący katalog<br><br>      <b>[plik wynikowy/źródłowy]</b>       Plik wynikowy "
        "przy Kompresji lub Plik źródłowy przy Dekompresji<br><br>      <b>[folder docelowy]</b>"
        "                       Folder w którym zostają rozpakowane pliki.");
}

THelpForm::THelpForm(ProgramContext& /*context*/)
{
    MakeFixedDialog(this, "HelpForm", QStringLiteral("Pomoc ZUN Programmer"), QStringLiteral("help"),
                    {529, 383});

    QFrame* panel = BevelPanel(this, {8, 12, 513, 325});
    ProgramIconLabel(panel, "ProgramIcon1", {8, 12});
    MakeBold(PlacedLabel(panel, "ProgramName", QStringLiteral("ZUN Programmer"), {40, 12, 457, 17}));
    PlacedLabel(panel, "Label1", QStringLiteral("Program aktualizujący piloty ZUN"), {40, 30, 457, 17});
    PlacedLabel(panel, "Version1", QStringLiteral("Wersja: ") + FileVersionString(), {40, 50, 457, 16});
    // The blanks of the usage text line its columns up, so they are kept as they stand.
    auto* usage = new MarkupLabel(panel);
    usage->setObjectName(QStringLiteral("JvMarkupLabel1"));
    usage->setGeometry(8, 72, 497, 221);
    usage->SetKeepBlanks(true);
    usage->setText(BatchUsageText());
    PlacedLabel(panel, "Copyright", MakersNotice(), {16, 300, 465, 16});
    auto* ok = OkButton(this, {220, 346, 75, 25});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zun::app
