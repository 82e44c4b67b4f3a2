// The window program's pure decisions: the model signatures, message patterns, the port
// setting, the drive list and file masks.
#include "file_mask.h"
#include "mount_filter.h"
#include "port_choice.h"
#include "remote_models.h"
#include "text_pattern.h"
#include "update_messages.h"

#include <QMap>

#include <algorithm>

#include <gtest/gtest.h>

namespace zun::app {
namespace {

TEST(RemoteModels, SignaturesMatchExactlyAndInTableOrder)
{
    struct Row {
        QByteArray start;
        const char* name;  // nullptr: not recognised
        int picture;
    };
    const Row rows[] = {
        {"QXAT1 ", "ZUN TV", 0},
        {"QXZT1 rest of the image", "ZUN TV", 0},
        {"QXAT2 ", "ZUN TV v.2", 4},
        {"QXAS1 ", "ZUN SAT", 1},
        {"QXAS2 ", "ZUN SAT v.2", 5},
        {"QXAD1 ", "ZUN DVD", 2},
        {"QXAV1 ", "ZUN VCR", 3},
        {"QXAT1", nullptr, -1},  // five bytes
        {"", nullptr, -1},
        {"qxat1 ", nullptr, -1},  // letter case counts
        {"QXAT1X", nullptr, -1},  // the blank is part of it
        {"QXAT3 ", nullptr, -1},
        {QByteArray("QXAT1\0", 6), nullptr, -1},
    };
    for (const Row& row : rows) {
        const auto model = FindRemoteModel(row.start);
        if (row.name == nullptr) {
            EXPECT_FALSE(model) << row.start.toStdString();
            continue;
        }
        ASSERT_TRUE(model) << row.start.toStdString();
        EXPECT_STREQ(model->name, row.name);
        EXPECT_EQ(model->pictureIndex, row.picture);
    }
}

TEST(TextPattern, FillsTextArgumentsAndRefusesWhatDoesNotFit)
{
    struct Row {
        const char* pattern;
        QStringList arguments;
        const char* expected;  // nullptr: does not fit
    };
    const Row rows[] = {
        {"port %s, again %s.", {"COM3", "COM3"}, "port COM3, again COM3."},
        {"no placeholder", {"USB"}, "no placeholder"},
        {"100%% of %s", {"USB"}, "100% of USB"},
        {"%s", {}, nullptr},
        {"%s and %s and %s", {"a", "b"}, nullptr},
        {"%d pages", {"USB"}, nullptr},
        {"ends with %", {"USB"}, nullptr},
        {"%5s", {"USB"}, nullptr},
        {"%S", {"USB"}, nullptr},
        {"", {}, ""},
    };
    for (const Row& row : rows) {
        const auto text = FormatTextPattern(QString::fromUtf8(row.pattern), row.arguments);
        if (row.expected == nullptr) {
            EXPECT_FALSE(text) << row.pattern;
        } else {
            ASSERT_TRUE(text) << row.pattern;
            EXPECT_EQ(*text, QString::fromUtf8(row.expected));
        }
    }
}

TextLookup LookupFrom(QMap<QString, QString> texts)
{
    return [texts](const QString& key, const QString& builtIn) { return texts.value(key, builtIn); };
}

TEST(UpdateMessages, BuiltInTextsNameThePortWhereTheyAskForIt)
{
    const TextLookup none = LookupFrom({});
    const UserMessage ok = UpdateResultMessage(0, QStringLiteral("USB"), none);
    EXPECT_EQ(ok.kind, MessageKind::Information);
    EXPECT_EQ(ok.text, QStringLiteral("Aktualizacja zakończona powodzeniem."));

    const UserMessage port = UpdateResultMessage(1, QStringLiteral("USB"), none);
    EXPECT_EQ(port.kind, MessageKind::Error);
    EXPECT_TRUE(port.text.startsWith(
        QStringLiteral("Błąd otwarcia portu: USB. Proponowane rozwiązania:\r\n\r\n1. ")));
    EXPECT_TRUE(port.text.endsWith(QStringLiteral("3. Zainstaluj najnowsze sterowniki dla portu: USB.")));

    const UserMessage init = UpdateResultMessage(2, QStringLiteral("COM2"), none);
    EXPECT_EQ(init.kind, MessageKind::Error);
    EXPECT_FALSE(init.text.contains(QStringLiteral("COM2")));
    EXPECT_TRUE(init.text.startsWith(QStringLiteral("Błąd inicjalizacji interfejsu.")));

    for (int result : {3, 4, 255}) {
        const UserMessage memory = UpdateResultMessage(result, QStringLiteral("COM2"), none);
        EXPECT_EQ(memory.kind, MessageKind::Error);
        EXPECT_TRUE(
            memory.text.startsWith(QStringLiteral("Błąd zapisu pamięci. Proponowane rozwiązania:\r\n\r\n")))
            << result;
        EXPECT_TRUE(memory.text.endsWith(QStringLiteral("4. Wymień baterie w pilocie na nowe."))) << result;
    }
}

TEST(UpdateMessages, TranslatedPatternsAreUsedWhenTheyFitAndGiveWayWhenNot)
{
    const TextLookup fitting = LookupFrom({{"strUpddatePort", "Port %s failed (%s)"},
                                           {"strUpddateInit", "No answer on %s"},
                                           {"strUpddateMem", "Write failed at 100%"}});
    EXPECT_EQ(UpdateResultMessage(1, "COM3", fitting).text, QStringLiteral("Port COM3 failed (COM3)"));
    EXPECT_EQ(UpdateResultMessage(2, "COM3", fitting).text, QStringLiteral("No answer on COM3"));
    // Not a pattern: shown as it stands, a lone "%" included.
    EXPECT_EQ(UpdateResultMessage(3, "COM3", fitting).text, QStringLiteral("Write failed at 100%"));

    const TextLookup faulty =
        LookupFrom({{"strUpddatePort", "Port %s %s %s"}, {"strUpddateInit", "%d tries on %s"}});
    EXPECT_TRUE(
        UpdateResultMessage(1, "COM3", faulty).text.startsWith(QStringLiteral("Błąd otwarcia portu: COM3.")));
    EXPECT_TRUE(UpdateResultMessage(2, "COM3", faulty)
                    .text.startsWith(QStringLiteral("Błąd inicjalizacji interfejsu.")));
}

TEST(UpdateMessages, MissingFileAndUnknownModel)
{
    const TextLookup none = LookupFrom({});
    EXPECT_EQ(MissingFileMessage(QString(), none).text, QStringLiteral("Brak pliku: "));
    EXPECT_EQ(MissingFileMessage(QStringLiteral("/a/b.eep"), none).text,
              QStringLiteral("Brak pliku: /a/b.eep"));
    EXPECT_EQ(MissingFileMessage(QString(), none).kind, MessageKind::Information);
    EXPECT_EQ(MissingFileMessage(QStringLiteral("x"), LookupFrom({{"strErrFile", "Missing file: "}})).text,
              QStringLiteral("Missing file: x"));
    // A translated prefix holding "%s" is not a pattern.
    EXPECT_EQ(MissingFileMessage(QStringLiteral("x"), LookupFrom({{"strErrFile", "%s: "}})).text,
              QStringLiteral("%s: x"));
    EXPECT_EQ(UnknownModelMessage(none).text, QStringLiteral("Niewłaściwy format pliku"));
    EXPECT_EQ(UnknownModelMessage(none).kind, MessageKind::Information);
}

TEST(PortChoice, SettingValueSelectsAnItemOrUsb)
{
    const std::pair<int, int> rows[] = {{1, 0}, {2, 1}, {3, 2}, {5, 4}, {0, 0}, {6, 0}, {-1, 0}, {9, 0}};
    for (const auto& [value, index] : rows) {
        EXPECT_EQ(PortIndexForSetting(value, 5), index) << value;
        EXPECT_EQ(kStandardPorts.at(StartupPortIndex(value, QString(), {})), kStandardPorts.at(index));
    }
}

TEST(PortChoice, RememberedAdapterIsSelectedOnlyWhilePresent)
{
    const std::vector<SerialDevice> extra{{"ttyACM0", "/dev/ttyACM0"}, {"ttyUSB0", "/dev/ttyUSB0"}};
    EXPECT_EQ(StartupPortIndex(7, QStringLiteral("/dev/ttyUSB0"), extra), 6);
    EXPECT_EQ(StartupPortIndex(7, QStringLiteral("/dev/ttyUSB1"), extra), 0);
    EXPECT_EQ(StartupPortIndex(3, QStringLiteral("/dev/ttyUSB1"), extra), 2);
}

TEST(PortChoice, AdaptersExcludeTheDevicesTheComItemsOpen)
{
    // The devices as the system reports them: COM1 and COM4 are items of their own.
#ifdef _WIN32
    const std::vector<SerialDevice> reported{
        {"COM1", "\\\\.\\COM1"}, {"COM4", "\\\\.\\COM4"}, {"COM5", "\\\\.\\COM5"}, {"COM10", "\\\\.\\COM10"}};
    const QStringList adapters{QStringLiteral("\\\\.\\COM5"), QStringLiteral("\\\\.\\COM10")};
#else
    const std::vector<SerialDevice> reported{{"ttyS0", "/dev/ttyS0"},
                                             {"ttyS3", "/dev/ttyS3"},
                                             {"ttyS4", "/dev/ttyS4"},
                                             {"ttyUSB0", "/dev/ttyUSB0"}};
    const QStringList adapters{QStringLiteral("/dev/ttyS4"), QStringLiteral("/dev/ttyUSB0")};
#endif
    const std::vector<SerialDevice> extra = ExtraSerialDevices(reported);
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0].path, adapters[0]);
    EXPECT_EQ(extra[1].path, adapters[1]);
}

TEST(DriveList, OffersTheRootAndFixedMountsOnly)
{
    const std::vector<MountCandidate> mounts{
        {"/", "ext4", "/", false},
        {"/proc", "proc", "proc", false},
        {"/home", "ext4", "/home", false},
        {"/media/user/STICK", "vfat", "STICK", true},
        {"/run/user/1000", "tmpfs", "tmpfs", false},
        {"/dev/shm", "tmpfs", "shm", false},
        {"/srv/share", "nfs4", "share", false},
        {"/home", "ext4", "/home", false},
    };
    const std::vector<Drive> drives = DrivesFromMounts(mounts);
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].root, QStringLiteral("/"));
    EXPECT_EQ(drives[1].root, QStringLiteral("/home"));
    EXPECT_EQ(drives[2].root, QStringLiteral("/srv/share"));
    EXPECT_EQ(drives[2].label, QStringLiteral("share"));
    EXPECT_EQ(DriveIndexForPath(drives, QStringLiteral("/home/user/pilot")), 1);
    EXPECT_EQ(DriveIndexForPath(drives, QStringLiteral("/homework")), 0);
    EXPECT_EQ(DriveIndexForPath(drives, QStringLiteral("/srv/share")), 2);
}

TEST(FileMasks, WindowsStyleWildcardsWithoutRegardToCase)
{
    struct Row {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Row rows[] = {
        {"*.eez", "pilot.eez", true},       {"*.eez", "PILOT.EEZ", true},   {"*.eez", "pilot.eep", false},
        {"*.eez;*.eep", "pilot.eep", true}, {"A*.eep", "A_2.eep", true},    {"A*.eep", "B.eep", false},
        {"A[1]*.eep", "A[1]_2.eep", true},  {"A[1]*.eep", "A1.eep", false}, {"?.eep", "A.eep", true},
        {"?.eep", "AB.eep", false},         {"*.*", "README", true},        {"a+b*.eep", "a+b.eep", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FileMask(QString::fromUtf8(row.mask)).Matches(QString::fromUtf8(row.name)), row.matches)
            << row.mask << " " << row.name;
    }
}

}  // namespace
}  // namespace zun::app
