// A failure's detail as the window shows it: built from the engine's record, in the language of
// each shipped language file; and under "Show Details" of the result box after a fault.
#include "lang_sandbox.h"
#include "shipped_language_files.h"
#include "window_sandbox.h"

#include "failure_detail_text.h"
#include "widgets/file_list_box.h"

#include "zun/engine/failure_detail.h"
#include "zun/localisation/qt_translatable_window.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

using Phase = FailureDetail::Phase;
using Refusal = FailureDetail::Refusal;

struct DetailRow {
    const char* title;
    FailureDetail detail;
    const char* polish;
    const char* english;
};

FailureDetail Detail(Phase phase, const std::function<void(FailureDetail&)>& fill)
{
    FailureDetail detail;
    detail.phase = phase;
    fill(detail);
    return detail;
}

std::vector<DetailRow> DetailRows()
{
    return {
        {"Nothing", FailureDetail{}, "", ""},
        {"LinkOpen", Detail(Phase::LinkOpen, [](FailureDetail& d) { d.linkError = "COM9: no such device"; }),
         "Otwarcie łącza: COM9: no such device", "Opening the link: COM9: no such device"},
        {"ClockLineLow",
         Detail(Phase::BusRecovery,
                [](FailureDetail& d) {
                    d.clockLineLow = true;
                    d.writing = true;
                }),
         "Zwalnianie magistrali: linia zegara (SCL) ma stan niski",
         "Bus recovery: the clock line (SCL) reads low"},
        {"DataLineLow",
         Detail(Phase::BusRecovery,
                [](FailureDetail& d) {
                    d.dataLineLow = true;
                    d.clockPulses = 9;
                }),
         "Zwalnianie magistrali: linia danych (SDA) ma stan niski po impulsach zegara: 9",
         "Bus recovery: the data line (SDA) still reads low after clock pulses: 9"},
        {"DataByteRefused",
         Detail(Phase::PageWrite,
                [](FailureDetail& d) {
                    d.page = 37;
                    d.address = 0x250;
                    d.refusal = Refusal::DataByte;
                    d.refusedAddress = 0x25A;
                    d.refusedValue = 0x41;
                    d.writing = true;
                    d.pagesWritten = 37;
                }),
         "Zapis strony 37 (adres 0x250): brak potwierdzenia bajtu danych 0x41 dla adresu 0x25A; "
         "stron zapisanych wcześniej: 37",
         "Writing page 37 (address 0x250): the data byte 0x41 for 0x25A was not acknowledged; "
         "pages written before: 37"},
        {"PollingRanOut",
         Detail(Phase::PageWrite,
                [](FailureDetail& d) {
                    d.page = 4;
                    d.address = 0x040;
                    d.refusal = Refusal::ControlByte;
                    d.refusedValue = 0xA0;
                    d.pollingRanOut = true;
                    d.pollingPage = 3;
                    d.pollingAttempts = 212;
                    d.pollingMilliseconds = 12;
                    d.writing = true;
                    d.pagesWritten = 4;
                }),
         "Zapis strony 4 (adres 0x040): brak potwierdzenia bajtu sterującego 0xA0; oczekiwanie na "
         "potwierdzenie po stronie 3 przerwane: prób 212 w 12 ms; stron zapisanych wcześniej: 4",
         "Writing page 4 (address 0x040): the control byte 0xA0 was not acknowledged; acknowledge polling "
         "after page 3 ran out: 212 attempts in 12 ms; pages written before: 4"},
        {"ReadSetup",
         Detail(Phase::RandomReadSetup,
                [](FailureDetail& d) {
                    d.refusal = Refusal::WordAddress;
                    d.refusedValue = 0x00;
                }),
         "Przygotowanie odczytu od adresu 0x000: brak potwierdzenia adresu słowa 0x00",
         "Setting up the read-back at address 0x000: the word address 0x00 was not acknowledged"},
        {"BusBusy", Detail(Phase::RandomReadSetup, [](FailureDetail& d) { d.refusal = Refusal::BusBusy; }),
         "Przygotowanie odczytu od adresu 0x000: magistrala nie była wolna dla warunku START (linia danych "
         "w stanie niskim)",
         "Setting up the read-back at address 0x000: the bus was not free for the start condition (data "
         "line low)"},
        {"ReadBackDiffers",
         Detail(Phase::ReadBack,
                [](FailureDetail& d) {
                    d.firstDifference = 0x123;
                    d.written = 0x41;
                    d.read = 0xFF;
                    d.differingBytes = 3;
                    d.comparedBytes = 2048;
                    d.writing = true;
                    d.pagesWritten = 128;
                }),
         "Odczyt kontrolny: różnych bajtów 3 z 2048, pierwszy pod adresem 0x123 (zapisany 0x41, "
         "odczytany 0xFF); stron zapisanych wcześniej: 128",
         "Read-back: 3 of 2048 bytes differ, the first at 0x123 (written 0x41, read 0xFF); pages written "
         "before: 128"},
        {"NotDelivered",
         Detail(Phase::ReadBack,
                [](FailureDetail& d) {
                    d.delivered = false;
                    d.page = 5;
                    d.address = 0x050;
                    d.failedCall = "FT_Read";
                    d.systemText = "FT_IO_ERROR";
                }),
         "Odczyt strony 5 (adres 0x050): bajty nie dotarły; wywołanie FT_Read nie powiodło się "
         "(FT_IO_ERROR)",
         "Reading back page 5 (address 0x050): the bytes were not delivered; the call FT_Read failed "
         "(FT_IO_ERROR)"},
        {"LineCallFailed",
         Detail(Phase::PageWrite,
                [](FailureDetail& d) {
                    d.page = 2;
                    d.address = 0x020;
                    d.failedCall = "SetRts";
                    d.systemText = "Input/output error";
                    d.writing = true;
                    d.pagesWritten = 2;
                }),
         "Zapis strony 2 (adres 0x020): wywołanie SetRts nie powiodło się (Input/output error); stron "
         "zapisanych wcześniej: 2",
         "Writing page 2 (address 0x020): the call SetRts failed (Input/output error); pages written "
         "before: 2"},
        {"ReadBackPagesDiffer",
         Detail(Phase::ReadBack,
                [](FailureDetail& d) {
                    d.firstDifference = 0x005;
                    d.written = 0x41;
                    d.read = 0x40;
                    d.differingBytes = 2;
                    d.comparedBytes = 2048;
                    d.differingPages = 2;
                    d.comparedPages = 128;
                }),
         "Odczyt kontrolny: różnych bajtów 2 z 2048, pierwszy pod adresem 0x005 (zapisany 0x41, "
         "odczytany 0x40); różnych stron: 2 z 128",
         "Read-back: 2 of 2048 bytes differ, the first at 0x005 (written 0x41, read 0x40); pages that "
         "differ: 2 of 128"},
        // What a write-protected memory gives: acknowledged, kept its bytes; the advice is the
        // write-protect pin and the batteries.
        {"NoPageTookHold",
         Detail(Phase::ReadBack,
                [](FailureDetail& d) {
                    d.firstDifference = 0x000;
                    d.written = 0x51;
                    d.read = 0xFF;
                    d.differingBytes = 16;
                    d.comparedBytes = 16;
                    d.differingPages = 1;
                    d.comparedPages = 1;
                    d.noPageTookHold = true;
                    d.writing = true;
                    d.pagesWritten = 128;
                }),
         "Odczyt kontrolny: różnych bajtów 16 z 16, pierwszy pod adresem 0x000 (zapisany 0x51, "
         "odczytany 0xFF); różnych stron: 1 z 1; żadna odczytana strona nie zawiera zapisanych bajtów: "
         "pamięć zachowała poprzednią zawartość - sprawdź jej wyprowadzenie ochrony zapisu (WP) i baterie "
         "(przy słabym zasilaniu zapis nie następuje); stron zapisanych wcześniej: 128",
         "Read-back: 16 of 16 bytes differ, the first at 0x000 (written 0x51, read 0xFF); pages that "
         "differ: 1 of 1; no page read back holds the bytes written: the memory kept its former contents "
         "- check its write-protect pin (WP) and the batteries (a weak supply does not write); pages "
         "written before: 128"},
    };
}

// The lookup of a shipped language file once applied, as the main window's.
class LanguageLookup {
public:
    explicit LanguageLookup(const QString& fileName)
    {
        QFile::copy(QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + fileName, sandbox_.LangFolder() + fileName);
        language_ = sandbox_.MakeLanguage();
        window_.setObjectName(QStringLiteral("KonfForm"));
        language_->SelectLanguage(form_, fileName.section(QLatin1Char('.'), 0, 0));
    }
    app::TextLookup Lookup() const
    {
        return [this](const QString& key, const QString& builtIn) {
            return language_->LookupText(key, builtIn);
        };
    }

private:
    LangSandbox sandbox_;
    std::unique_ptr<TELanguage> language_;
    QWidget window_;
    QtTranslatableWindow form_{window_};
};

TEST(FailureDetailText, EachPhaseInEachShippedLanguage)
{
    const LanguageLookup polski(QStringLiteral("Polski.lng"));
    const LanguageLookup english(QStringLiteral("English.lng"));
    const app::TextLookup builtIn = [](const QString&, const QString& text) { return text; };
    for (const DetailRow& row : DetailRows()) {
        const QString polish = QString::fromUtf8(row.polish);
        EXPECT_EQ(app::FailureDetailText(row.detail, polski.Lookup()), polish) << row.title;
        EXPECT_EQ(app::FailureDetailText(row.detail, builtIn), polish) << row.title;
        EXPECT_EQ(app::FailureDetailText(row.detail, english.Lookup()), QString::fromUtf8(row.english))
            << row.title;
    }
}

TEST(FailureDetailText, ATranslationThatDoesNotFitGivesWayToTheBuiltInText)
{
    const app::TextLookup faulty = [](const QString& key, const QString& text) {
        return key == QLatin1String("strDetPage") ? QStringLiteral("Page %s %s %s %d") : text;
    };
    const DetailRow row = DetailRows()[4];
    EXPECT_EQ(app::FailureDetailText(row.detail, faulty), QString::fromUtf8(row.polish));
}

struct FaultRow {
    const char* languageFile;
    sim::Eeprom24C16Model::Fault fault;
    int result;
    const char* detail;
};

class FailedCycleBox : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FailedCycleBox, ShowsWhereTheCycleStoppedUnderItsDetails)
{
    const FaultRow& row = GetParam();
    WindowSandbox sandbox;
    sandbox.SetLanguageFile(row.languageFile);
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 2048));
    sandbox.Start();
    sandbox.Main().repaint();  // the language is applied on the first paint
    WindowSandbox::ClickFile(*sandbox.Main().Browser().Controls().lbFileVer, QStringLiteral("T.eep"));
    sandbox.programmer.model.SetFault(row.fault);
    EXPECT_EQ(sandbox.RunUpdate(), row.result);
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].detail, QString::fromUtf8(row.detail));
    // The box's own text stays the result's.
    const TELanguage& language = sandbox.Main().Language();
    const app::TextLookup lookup = [&](const QString& key, const QString& text) {
        return language.LookupText(key, text);
    };
    EXPECT_EQ(sandbox.ui->boxes[0].text,
              app::UpdateResultMessage(row.result, QStringLiteral("COM1"), lookup).text);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedCycleBox,
    ::testing::Values(
        FaultRow{"Polski.lng", sim::Eeprom24C16Model::Fault::Unpowered, 2,
                 "Zwalnianie magistrali: linia danych (SDA) ma stan niski po impulsach zegara: 9"},
        FaultRow{"English.lng", sim::Eeprom24C16Model::Fault::Unpowered, 2,
                 "Bus recovery: the data line (SDA) still reads low after clock pulses: 9"},
        FaultRow{"Polski.lng", sim::Eeprom24C16Model::Fault::Absent, 3,
                 "Zapis strony 0 (adres 0x000): brak potwierdzenia bajtu sterującego 0xA0; stron zapisanych "
                 "wcześniej: 0"},
        FaultRow{"English.lng", sim::Eeprom24C16Model::Fault::Absent, 3,
                 "Writing page 0 (address 0x000): the control byte 0xA0 was not acknowledged; pages written "
                 "before: 0"}),
    [](const ::testing::TestParamInfo<FaultRow>& row) {
        return QString::fromLatin1(row.param.languageFile).section(QLatin1Char('.'), 0, 0).toStdString()
            + std::to_string(row.index);
    });

}  // namespace
}  // namespace zun::test
