/*
 * Turns the outcome of one remote's programming cycle into a CSV row and adds it to a log file.
 * SeriesLogRowOf builds the row from the outcome, the series' context and the finishing time, with
 * the wording taken from RemoteResultWords and RemoteDetail. SeriesLogLine then formats the row,
 * and SeriesLog::Append passes it to AppendDurably together with the header line. The log methods
 * report a failure through their return value and an error text that names the log's path.
 */
#include "zun/app/series_log.h"

#include "durable_append.h"
#include "zun/app/csv.h"
#include "zun/engine/failure_detail.h"
#include "zun/engine/memory_probe.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace zun::app {

const std::vector<std::string>& SeriesLogHeader()
{
    // The order must match the values in SeriesLogLine: ten names here, ten values there. A column
    // added or moved in one place only would put values under the wrong heading.
    static const std::vector<std::string> header = {"time",   "image",       "image_crc32", "port",
                                                    "result", "result_text", "detail",      "pages_written",
                                                    "backup", "duration_ms"};
    return header;
}

std::string SeriesLogLine(const SeriesLogRow& row)
{
    // Eight hex digits and the terminating zero. Leading zeros are kept, so 0x1A2B is logged as
    // "00001A2B".
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(row.imageCrc32));
    return CsvLine({row.localTime, row.imageFile, crc, row.port, std::to_string(row.result), row.resultText,
                    row.detail, std::to_string(row.pagesWritten), row.backupFile,
                    std::to_string(row.durationMs)});
}

const char* RemoteResultWords(RemoteResult result)
{
    switch (result) {
    case RemoteResult::Passed:
        return "passed";
    case RemoteResult::PortNotOpened:
        return "the port did not open";
    case RemoteResult::BusNotFree:
        return "the remote did not answer (the bus did not come free)";
    case RemoteResult::WriteFailed:
        return "writing or verifying failed";
    case RemoteResult::WrongMemory:
        return "wrong memory";
    case RemoteResult::BackupFailed:
        return "the backup failed";
    }
    // Reached only by a value that is none of the enumerators. Without a default label a compiler
    // can warn when a new result has no words here.
    return "";
}

std::string RemoteDetail(const RemoteOutcome& outcome)
{
    switch (outcome.result) {
    case RemoteResult::Passed:
        return {};
    case RemoteResult::WrongMemory:
        return AnsweredBlocksText(outcome.answeredBlocks);
    case RemoteResult::BackupFailed:
        // A backup can fail at two stages. A text in backupError means that saving it failed; when
        // that is empty, the reading failed and outcome.failure describes it.
        if (!outcome.backupError.empty())
            return "saving the backup: " + outcome.backupError;
        return "reading the backup: " + FailureText(outcome.failure);
    case RemoteResult::PortNotOpened:
    case RemoteResult::BusNotFree:
    case RemoteResult::WriteFailed:
        break;
    }
    return FailureText(outcome.failure);
}

SeriesLogRow SeriesLogRowOf(const RemoteOutcome& outcome, const SeriesLogContext& context,
                            const LocalTime& finished)
{
    SeriesLogRow row;
    row.localTime = IsoLocalTime(finished);
    row.imageFile = context.imageFile;
    row.imageCrc32 = context.imageCrc32;
    row.port = context.port;
    row.result = static_cast<int>(outcome.result);
    row.resultText = RemoteResultWords(outcome.result);
    row.detail = RemoteDetail(outcome);
    row.pagesWritten = outcome.pagesWritten;
    row.backupFile = outcome.backupFile;
    row.durationMs = outcome.durationMs;
    return row;
}

std::uint32_t ImageCrc32(const std::vector<std::uint8_t>& bytes)
{
    // With a null buffer zlib returns the CRC's starting value, so an empty image skips the loop
    // and gives 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call; an image is 2 KiB, but the loop costs nothing.
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The cap of 1 GiB keeps each part within uInt, so the cast below loses nothing. An image
        // of 2048 bytes takes one pass.
        const std::size_t part = std::min<std::size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(part));
        done += part;
    }
    return static_cast<std::uint32_t>(crc);
}

namespace {

std::string HeaderLine()
{
    return CsvLine(SeriesLogHeader());
}

}  // namespace

bool SeriesLog::Prepare(std::string& error) const
{
    std::string reason;
    // The same call as in Append but with an empty row, so a log that cannot be written is
    // reported while no row is at stake.
    if (AppendDurably(path_, HeaderLine(), std::string(), reason))
        return true;
    error = "cannot write the log \"" + path_ + "\": " + reason;
    return false;
}

bool SeriesLog::Append(const SeriesLogRow& row, std::string& error) const
{
    std::string reason;
    if (AppendDurably(path_, HeaderLine(), SeriesLogLine(row), reason))
        return true;
    // The error is set on failure only; after a success the caller's string is unchanged.
    error = "cannot append to the log \"" + path_ + "\": " + reason;
    return false;
}

}  // namespace zun::app
