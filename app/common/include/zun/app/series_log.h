#pragma once

#include "zun/app/local_time.h"
#include "zun/engine/series_run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zun::app {

// The log's name where no file is given: the window keeps it in its data folder, beside the
// backups' folder (AppDataLocation/series.csv). zunprog writes a log only where --log names one.
constexpr const char* kSeriesLogFileName = "series.csv";

// What a series is run with, for its log's rows.
struct SeriesLogContext {
    std::string imageFile;
    std::uint32_t imageCrc32 = 0;
    std::string port;
};

// One row of the series log: one remote.
struct SeriesLogRow {
    std::string localTime;  // ISO 8601 with its offset, "2026-12-17T21:50:12+01:00"
    std::string imageFile;
    std::uint32_t imageCrc32 = 0;  // written as 8 hexadecimal digits
    std::string port;
    int result = 0;  // the remote's result number, 0-5
    std::string resultText;
    std::string detail;  // the failure's detail line; empty for a remote that passed
    std::uint32_t pagesWritten = 0;
    std::string backupFile;
    std::uint32_t durationMs = 0;
};

// The log's column names, its first line.
const std::vector<std::string>& SeriesLogHeader();
// The row as the log's line, ended by CR LF.
std::string SeriesLogLine(const SeriesLogRow& row);

// The remote's result in words: "passed", "wrong memory" ...
const char* RemoteResultWords(RemoteResult result);
// What went wrong with the remote as one line: the cycle's or the backup's detail, or for a wrong
// memory which blocks answered and what that means. Empty for a remote that passed.
std::string RemoteDetail(const RemoteOutcome& outcome);

// The row of a remote, dated in local time 'finished' (the local time of outcome.finishedAt).
SeriesLogRow SeriesLogRowOf(const RemoteOutcome& outcome, const SeriesLogContext& context,
                            const LocalTime& finished);

// zlib's CRC-32 of an image's bytes (the one of gzip and PNG).
std::uint32_t ImageCrc32(const std::vector<std::uint8_t>& bytes);

// A CSV file that takes one row per remote. Each row is appended and pushed to the disk before
// Append returns (open, append, flush to the device, close), so a crash or a power cut loses at
// most the remote in progress; the header goes first into a file that is new or empty.
class SeriesLog {
public:
    explicit SeriesLog(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    // Creates the file with its header when it is missing or empty; a log that cannot be written
    // is found out before the first remote. False with the reason, naming the file.
    bool Prepare(std::string& error) const;
    bool Append(const SeriesLogRow& row, std::string& error) const;

private:
    std::string path_;
};

}  // namespace zun::app
