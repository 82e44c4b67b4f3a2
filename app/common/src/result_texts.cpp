#include "zun/app/result_texts.h"

namespace zun::app {

CycleResult CycleResultOf(int code)
{
    switch (code) {
    case 0:
        return CycleResult::Success;
    case 1:
        return CycleResult::PortNotOpened;
    case 2:
        return CycleResult::NoAnswer;
    default:
        return CycleResult::WriteFailed;
    }
}

const std::vector<ResultText>& ResultTexts()
{
    static const std::vector<ResultText> texts{
        {ResultTextId::Version, "strVersion", "Wersja: ", kNotAPattern},
        {ResultTextId::MissingFile, "strErrFile", "Brak pliku: ", kNotAPattern},
        {ResultTextId::UpdateOk, "strUpddateOk", "Aktualizacja zakończona powodzeniem.", kNotAPattern},
        // The port named twice.
        {ResultTextId::UpdatePort, "strUpddatePort",
         "Błąd otwarcia portu: %s. Proponowane rozwiązania:\r\n\r\n"
         "1. Wybierz inny numer portu do którego podłączono programator,\r\n"
         "2. Sprawdź połączenie programatora z komputerem,\r\n"
         "3. Zainstaluj najnowsze sterowniki dla portu: %s.",
         2},
        // The built-in text does not name the port; a translation may, once.
        {ResultTextId::UpdateInit, "strUpddateInit",
         "Błąd inicjalizacji interfejsu. Proponowane rozwiązania:\r\n\r\n"
         "1. Sprawdź sposób włożenia baterii,\r\n"
         "2. Wymień baterie w pilocie na nowe.",
         1},
        {ResultTextId::UpdateMemory, "strUpddateMem",
         "Błąd zapisu pamięci. Proponowane rozwiązania:\r\n\r\n"
         "1. Sprawdź połączenie programatora z pilotem,\r\n"
         "2. Sprawdź połączenie programatora z komputerem,\r\n"
         "3. Sprawdź sposób włożenia baterii,\r\n"
         "4. Wymień baterie w pilocie na nowe.",
         kNotAPattern},
        {ResultTextId::UnknownFormat, "strFileIncor", "Niewłaściwy format pliku", kNotAPattern},
        // The boxes' titles.
        {ResultTextId::CaptionError, "strCaptionError", "Błąd", kNotAPattern},
        {ResultTextId::CaptionInfo, "strCaptionInfo", "Informacja", kNotAPattern},
        // A document the desktop did not open: its name follows the first, the advice the name.
        {ResultTextId::DocumentNotOpened, "strErrOpenDoc", "Nie udało się otworzyć: ", kNotAPattern},
        {ResultTextId::DocumentNotOpenedAdvice, "strErrOpenDocAdvice",
         "Sprawdź, czy w systemie jest program, który otwiera ten rodzaj dokumentu.", kNotAPattern},
        {ResultTextId::ClosingAfterUpdate, "strClosingAfterUpdate",
         "Trwa aktualizacja pilota - program zakończy się po jej zakończeniu...", kNotAPattern},
        {ResultTextId::Copyright, "strCopyright", "Copyright © ZUN. Wszelkie prawa zastrzeżone.",
         kNotAPattern},
        // The package's name follows.
        {ResultTextId::NoImageInPackage, "strErrNoImage",
         "Pakiet nie zawiera obrazu pamięci pilota (*.eep): ", kNotAPattern},
        // The detail of a failure. Numbers are decimal, addresses and bytes hexadecimal ("0x25A",
        // "0x41"); the system's own words follow a failed call in brackets, untranslated.
        {ResultTextId::DetailLinkOpen, "strDetLinkOpen", "Otwarcie łącza: %s", 1},
        {ResultTextId::DetailBusRecovery, "strDetBus", "Zwalnianie magistrali", kNotAPattern},
        {ResultTextId::DetailBusClockLow, "strDetBusClock",
         "Zwalnianie magistrali: linia zegara (SCL) ma stan niski", kNotAPattern},
        // The clock pulses given.
        {ResultTextId::DetailBusDataLow, "strDetBusData",
         "Zwalnianie magistrali: linia danych (SDA) ma stan niski po impulsach zegara: %s", 1},
        // The page, its first address.
        {ResultTextId::DetailPageWrite, "strDetPage", "Zapis strony %s (adres %s)", 2},
        {ResultTextId::DetailReadSetup, "strDetReadSetup", "Przygotowanie odczytu od adresu %s", 1},
        {ResultTextId::DetailNotDelivered, "strDetNotDelivered",
         "Odczyt strony %s (adres %s): bajty nie dotarły", 2},
        // Differing bytes, bytes compared, the first differing address, the byte written there and
        // the byte read.
        {ResultTextId::DetailDiffers, "strDetDiffers",
         "Odczyt kontrolny: różnych bajtów %s z %s, pierwszy pod adresem %s (zapisany %s, odczytany %s)", 5},
        // Differing pages, pages compared.
        {ResultTextId::DetailPagesDiffer, "strDetPagesDiffer", "różnych stron: %s z %s", 2},
        // The memory acknowledged every byte and kept what it held: the advice is the write
        // protection and the supply, not the contacts.
        {ResultTextId::DetailNoPageTookHold, "strDetNoPageTook",
         "żadna odczytana strona nie zawiera zapisanych bajtów: pamięć zachowała poprzednią zawartość - "
         "sprawdź jej wyprowadzenie ochrony zapisu (WP) i baterie (przy słabym zasilaniu zapis nie "
         "następuje)",
         kNotAPattern},
        {ResultTextId::DetailBusBusy, "strDetBusBusy",
         "magistrala nie była wolna dla warunku START (linia danych w stanie niskim)", kNotAPattern},
        {ResultTextId::DetailControlByte, "strDetControl", "brak potwierdzenia bajtu sterującego %s", 1},
        {ResultTextId::DetailWordAddress, "strDetWordAddr", "brak potwierdzenia adresu słowa %s", 1},
        // The byte, its address.
        {ResultTextId::DetailDataByte, "strDetDataByte", "brak potwierdzenia bajtu danych %s dla adresu %s",
         2},
        {ResultTextId::DetailFailedCall, "strDetCall", "wywołanie %s nie powiodło się", 1},
        // The page after which, the attempts, the milliseconds.
        {ResultTextId::DetailPolling, "strDetPolling",
         "oczekiwanie na potwierdzenie po stronie %s przerwane: prób %s w %s ms", 3},
        {ResultTextId::DetailPagesWritten, "strDetPagesWritten", "stron zapisanych wcześniej: %s", 1},
        {ResultTextId::ReadFailed, "strErrReadMem",
         "Błąd odczytu pamięci. Proponowane rozwiązania:\r\n\r\n"
         "1. Sprawdź połączenie programatora z pilotem,\r\n"
         "2. Sprawdź połączenie programatora z komputerem,\r\n"
         "3. Sprawdź sposób włożenia baterii,\r\n"
         "4. Wymień baterie w pilocie na nowe.",
         kNotAPattern},
        // The file's name follows.
        {ResultTextId::ReadSaved, "strReadSaved", "Pamięć pilota zapisana w pliku: ", kNotAPattern},
        {ResultTextId::BackupFailed, "strErrBackup",
         "Kopia zapasowa pamięci pilota nie powiodła się - aktualizacja nie została rozpoczęta.",
         kNotAPattern},
        // The file's name follows; the system's reason is shown under the details.
        {ResultTextId::SaveFailed, "strErrSaveFile", "Nie udało się zapisać pliku: ", kNotAPattern},
        // A package or folder name no file name may be: the name follows.
        {ResultTextId::UnusableName, "strErrBadName",
         "Nazwa zawiera znak niedozwolony w nazwie pliku (* ? < > : | cudzysłów lub znak sterujący): ",
         kNotAPattern},
    };
    return texts;
}

const ResultText& TextOf(ResultTextId id)
{
    return ResultTexts()[static_cast<std::size_t>(id)];
}

const ResultText& TextOf(CycleResult result)
{
    switch (result) {
    case CycleResult::Success:
        return TextOf(ResultTextId::UpdateOk);
    case CycleResult::PortNotOpened:
        return TextOf(ResultTextId::UpdatePort);
    case CycleResult::NoAnswer:
        return TextOf(ResultTextId::UpdateInit);
    case CycleResult::WriteFailed:
        break;
    }
    return TextOf(ResultTextId::UpdateMemory);
}

}  // namespace zun::app
