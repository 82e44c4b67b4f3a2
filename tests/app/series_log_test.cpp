// The series' files: the CSV log's quoting and rows, appended one at a time with the header only at
// the top of a new file; local time with its offset; the image's CRC-32; the backups' names.

#include "scratch_folder.h"
#include "zun/app/backup_name.h"
#include "zun/app/csv.h"
#include "zun/app/local_time.h"
#include "zun/app/series_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zun::app {
namespace {

struct CsvCase {
    const char* text;
    const char* field;
};

TEST(Csv, FieldsAreQuotedAsRfc4180Asks)
{
    const CsvCase cases[] = {
        {"", ""},
        {"plain", "plain"},
        {" spaces kept ", " spaces kept "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"both\r\n", "\"both\r\n\""},
        {"Pilot Łódź.eep", "Pilot Łódź.eep"},
        {"C:\\remotes\\tv;1.eep", "C:\\remotes\\tv;1.eep"},
    };
    for (const CsvCase& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    EXPECT_EQ(CsvLine({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

std::tm Fields(int year, int month, int day, int hour, int minute, int second, int dayOfYear)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_yday = dayOfYear;
    return t;
}

TEST(LocalTimes, AreWrittenWithTheirOffset)
{
    struct Case {
        long offset;
        const char* text;
    };
    const Case cases[] = {
        {3600, "2026-12-17T21:50:12+01:00"},  {7200, "2026-12-17T21:50:12+02:00"},
        {0, "2026-12-17T21:50:12+00:00"},     {-5 * 3600, "2026-12-17T21:50:12-05:00"},
        {19800, "2026-12-17T21:50:12+05:30"}, {-12600, "2026-12-17T21:50:12-03:30"},
        {49500, "2026-12-17T21:50:12+13:45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsoLocalTime({Fields(2026, 12, 17, 21, 50, 12, 350), c.offset}), c.text) << c.offset;
}

TEST(LocalTimes, OffsetFromTheTwoBrokenDownTimes)
{
    struct Case {
        const char* name;
        std::tm local;
        std::tm utc;
        long offset;
    };
    const Case cases[] = {
        {"same day east", Fields(2026, 6, 1, 14, 0, 0, 151), Fields(2026, 6, 1, 12, 0, 0, 151), 7200},
        {"same day west", Fields(2026, 6, 1, 7, 0, 0, 151), Fields(2026, 6, 1, 12, 0, 0, 151), -18000},
        {"past midnight east", Fields(2026, 6, 2, 0, 30, 0, 152), Fields(2026, 6, 1, 23, 30, 0, 151), 3600},
        {"before midnight west", Fields(2026, 6, 1, 20, 0, 0, 151), Fields(2026, 6, 2, 1, 0, 0, 152), -18000},
        {"new year east", Fields(2027, 1, 1, 0, 15, 0, 0), Fields(2026, 12, 31, 23, 15, 0, 364), 3600},
        {"old year west", Fields(2026, 12, 31, 19, 0, 0, 364), Fields(2027, 1, 1, 0, 0, 0, 0), -18000},
        {"half hour", Fields(2026, 6, 1, 17, 30, 0, 151), Fields(2026, 6, 1, 12, 0, 0, 151), 19800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffsetSeconds(c.local, c.utc), c.offset) << c.name;
}

TEST(LocalTimes, OfAMomentAreTheSystemsLocalTime)
{
    const auto moment = std::chrono::system_clock::from_time_t(1'797'000'000);
    LocalTime local = LocalTimeOf(moment);
    // mktime reads broken-down local time back into the moment.
    EXPECT_EQ(std::mktime(&local.fields), std::time_t{1'797'000'000});
    EXPECT_EQ(local.offsetSeconds % 900, 0) << "offsets are whole quarter hours";
}

TEST(ImageCrc, IsZlibsCrc32)
{
    EXPECT_EQ(ImageCrc32({}), 0u);
    const std::string check = "123456789";
    EXPECT_EQ(ImageCrc32(std::vector<std::uint8_t>(check.begin(), check.end())), 0xCBF43926u);
}

TEST(BackupNames, TakeTheTimeAndTheImagesSafeName)
{
    struct Case {
        const char* image;
        const char* name;
    };
    const Case cases[] = {
        {"/home/tech/TV.eep", "2026-12-15_193005_TV.eep"},
        {"C:\\pakiety\\SAT 2.eep", "2026-12-15_193005_SAT_2.eep"},
        {"a.b.eep", "2026-12-15_193005_a.b.eep"},
        {"Pilot Łódź:1.eep", "2026-12-15_193005_Pilot_Łódź_1.eep"},
        {"", "2026-12-15_193005_remote.eep"},
        {"bad\xff.eep", "2026-12-15_193005_bad_.eep"},
        {"ŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁ.eep",
         "2026-12-15_193005_ŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁ.eep"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupFileName(Fields(2026, 12, 15, 19, 30, 5, 348), c.image), c.name) << c.image;
}

RemoteOutcome Outcome(RemoteResult result)
{
    RemoteOutcome outcome;
    outcome.number = 3;
    outcome.result = result;
    outcome.durationMs = 4752;
    return outcome;
}

TEST(SeriesLogRows, TellEachResultInWordsWithItsDetail)
{
    RemoteOutcome passed = Outcome(RemoteResult::Passed);
    passed.pagesWritten = 128;
    passed.backupFile = "/b/2026-12-15_193005_TV.eep";
    RemoteOutcome wrong = Outcome(RemoteResult::WrongMemory);
    wrong.answeredBlocks = 0x01;
    RemoteOutcome failed = Outcome(RemoteResult::WriteFailed);
    failed.failure.phase = FailureDetail::Phase::PageWrite;
    failed.failure.page = 40;
    failed.failure.address = 0x280;
    failed.failure.refusal = FailureDetail::Refusal::ControlByte;
    failed.failure.refusedValue = 0xA4;
    failed.failure.writing = true;
    failed.failure.pagesWritten = 40;
    failed.pagesWritten = 40;
    RemoteOutcome backup = Outcome(RemoteResult::BackupFailed);
    backup.backupError = "No space left on device";

    const SeriesLogContext context{"/p/TV, \"new\".eep", 0xCBF43926u, "COM1"};
    const LocalTime finished{Fields(2026, 12, 17, 21, 50, 12, 350), 3600};
    struct Case {
        const RemoteOutcome& outcome;
        const char* line;
    };
    const Case cases[] = {
        {passed,
         "2026-12-17T21:50:12+01:00,\"/p/TV, \"\"new\"\".eep\",CBF43926,COM1,0,passed,,128,"
         "/b/2026-12-15_193005_TV.eep,4752\r\n"},
        {wrong,
         "2026-12-17T21:50:12+01:00,\"/p/TV, \"\"new\"\".eep\",CBF43926,COM1,4,wrong memory,"
         "\"only block 0 answers: a 256-byte memory (24C02) or one with two-byte addresses (24C32 and "
         "larger) is fitted, not a 24C16\",0,,4752\r\n"},
        {failed,
         "2026-12-17T21:50:12+01:00,\"/p/TV, \"\"new\"\".eep\",CBF43926,COM1,3,writing or verifying "
         "failed,writing page 40 (address 0x280): the control byte 0xA4 was not acknowledged; 40 pages "
         "written before,40,,4752\r\n"},
        {backup,
         "2026-12-17T21:50:12+01:00,\"/p/TV, \"\"new\"\".eep\",CBF43926,COM1,5,the backup failed,"
         "saving the backup: No space left on device,0,,4752\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesLogLine(SeriesLogRowOf(c.outcome, context, finished)), c.line);
}

class SeriesLogFile : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    static std::string Read(const std::string& path) { return test::ReadWholeFile(path); }
    static SeriesLogRow Row(std::uint32_t duration)
    {
        SeriesLogRow row;
        row.localTime = "2026-12-17T21:50:12+01:00";
        row.imageFile = "TV.eep";
        row.port = "SIM";
        row.resultText = "passed";
        row.durationMs = duration;
        return row;
    }

    test::ScratchFolder scratch_{"series_log_test_"};
};

constexpr const char* kHeader =
    "time,image,image_crc32,port,result,result_text,detail,pages_written,backup,duration_ms\r\n";

TEST_F(SeriesLogFile, TakesItsHeaderOnlyWhenNewOrEmpty)
{
    struct Case {
        const char* name;
        const char* before;  // null: no file
        std::string after;
    };
    const std::string row1 = SeriesLogLine(Row(1));
    const std::string row2 = SeriesLogLine(Row(2));
    const Case cases[] = {
        {"new", nullptr, kHeader + row1 + row2},
        {"empty", "", kHeader + row1 + row2},
        {"earlier rows", "earlier\r\n", "earlier\r\n" + row1 + row2},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.name) + ".csv");
        if (c.before != nullptr)
            std::ofstream(path, std::ios::binary) << c.before;
        const SeriesLog log(path);
        std::string error;
        ASSERT_TRUE(log.Prepare(error)) << error;
        ASSERT_TRUE(log.Append(Row(1), error)) << error;
        EXPECT_EQ(Read(path),
                  (c.before == nullptr || *c.before == '\0' ? std::string(kHeader) : c.before) + row1)
            << c.name << ": the row is in the file once Append returns";
        ASSERT_TRUE(log.Append(Row(2), error)) << error;
        EXPECT_EQ(Read(path), c.after) << c.name;
    }
}

TEST_F(SeriesLogFile, ThatCannotBeWrittenIsAnErrorNamingIt)
{
    for (const std::string& path : {Path("missing/log.csv"), scratch_.Folder().string()}) {
        const SeriesLog log(path);
        std::string error;
        EXPECT_FALSE(log.Prepare(error)) << path;
        EXPECT_NE(error.find("cannot write the log \"" + path + "\": "), std::string::npos) << error;
        EXPECT_FALSE(log.Append(Row(1), error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

}  // namespace
}  // namespace zun::app
