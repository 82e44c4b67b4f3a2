// A series over the virtual programmer's bench with remotes of mixed kinds, logged and backed up as
// zunprog and the window do it: the counts, one log row per remote with its result and detail, and
// one backup file per remote that was read.

#include "scratch_folder.h"
#include "zun/app/csv.h"
#include "zun/app/local_time.h"
#include "zun/app/series_log.h"
#include "zun/engine/memprog.h"
#include "zun/engine/series_run.h"
#include "zun/engine/sim/remote_bench.h"
#include "zun/engine/sim/remote_clip.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_series_waiter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zun::app {
namespace {

using sim::EepromChip;

// Logs every remote as it comes, and lets the technician take it off.
class LoggingObserver final : public SeriesObserver {
public:
    LoggingObserver(const SeriesLog& log, SeriesLogContext context, sim::RemoteBench& bench)
        : log_(log), context_(std::move(context)), bench_(bench)
    {}
    void OnStep(SeriesStep) override {}
    void OnRemote(const RemoteOutcome& outcome, const SeriesCounts&) override
    {
        std::string error;
        EXPECT_TRUE(log_.Append(SeriesLogRowOf(outcome, context_, LocalTimeOf(outcome.finishedAt)), error))
            << error;
        bench_.CycleEnded();
    }

private:
    const SeriesLog& log_;
    SeriesLogContext context_;
    sim::RemoteBench& bench_;
};

std::vector<std::string> Rows(const std::string& text)
{
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        rows.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return rows;
}

// The fields after the time: image, CRC, port, result, words, detail, pages, backup.
std::string RowAfterTime(const std::string& row)
{
    return row.substr(row.find(',') + 1, row.rfind(',') - row.find(',') - 1);
}

TEST(SeriesWithItsLog, RemotesOfMixedKindsGetTheirRowsAndBackups)
{
    const test::ScratchFolder scratch("series_run_log_");
    sim::SimulatedClock clock;
    sim::RemoteClip clip(clock);
    // The first remote comes after 5 s of an empty clip; each next one a second after the last left.
    sim::RemoteBench bench(clock, clip, {5'000'000, 1'000'000, 60'000'000});
    bench.Add();
    bench.Add(EepromChip::C24C02);
    bench.Add().SetWriteProtected(true);
    bench.Add(EepromChip::C24C16, 40);
    bench.Add();
    bench.Tick();

    TMemProg prog(nullptr);
    prog.SetClock(&clock);
    prog.SetPortName("SIM");
    prog.SetSerialPortOpener([&clip](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
        return std::make_unique<sim::SimSerialLines>(clip);
    });
    prog.Image() = std::vector<std::uint8_t>(2048, 0x42);

    const SeriesLog log(scratch.Path("series.csv"));
    std::string error;
    ASSERT_TRUE(log.Prepare(error)) << error;
    LoggingObserver observer(log, {"TV.eep", ImageCrc32(prog.Image()), "SIM"}, bench);
    sim::SimulatedSeriesWaiter waiter(clock, [&bench] { bench.Tick(); });
    SeriesSettings settings;
    settings.count = 5;
    settings.backup = [&scratch](const std::vector<std::uint8_t>& memory, std::uint32_t number) {
        const std::string file = scratch.Path("backup-" + std::to_string(number) + ".eep");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
        return SavedBackup{file, {}};
    };
    SeriesRun run(prog, observer, waiter, settings);

    EXPECT_EQ(run.Run(), SeriesEnd::CountReached);

    EXPECT_EQ(run.Counts().passed, 2u);
    EXPECT_EQ(run.Counts().failed, 2u);
    EXPECT_EQ(run.Counts().wrongMemory, 1u);
    const std::vector<std::string> rows = Rows(test::ReadWholeFile(scratch.Path("series.csv")));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0],
              "time,image,image_crc32,port,result,result_text,detail,pages_written,backup,duration_ms");
    const std::string crc = "TV.eep,6B286DAC,SIM,";
    const std::vector<std::string> expected = {
        crc + "0,passed,,128," + scratch.Path("backup-1.eep"),
        crc
            + "4,wrong memory,\"only block 0 answers: a 256-byte memory (24C02) or one with two-byte "
              "addresses "
              "(24C32 and larger) is fitted, not a 24C16\",0,",
        crc
            + "3,writing or verifying failed,\"read-back: 16 of 16 bytes differ, the first at 0x000 (written "
              "0x42, read 0xFF); 1 of 1 page differs; no page read back holds the bytes written: the memory "
              "kept its former contents, so check its write-protect pin (WP) and the batteries (a weak "
              "supply "
              "does not write); 128 pages written before\",128,"
            + scratch.Path("backup-3.eep"),
        // The remote slipped off as page 39 was taken: its polling ran out, page 40 was not answered.
        crc
            + "3,writing or verifying failed,writing page 40 (address 0x280): the control byte 0xA4 was not "
              "acknowledged; acknowledge polling after page 39 ran out after 10 attempts in 11 ms; 40 pages "
              "written before,40,"
            + scratch.Path("backup-4.eep"),
        crc + "0,passed,,128," + scratch.Path("backup-5.eep"),
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(RowAfterTime(rows[i + 1]), expected[i]) << rows[i + 1];
    // One backup for each 24C16, none for the 24C02: what each held before it was written.
    for (const int number : {1, 3, 4, 5})
        EXPECT_EQ(test::ReadWholeFile(scratch.Path("backup-" + std::to_string(number) + ".eep")),
                  std::string(2048, '\xFF'))
            << number;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("backup-2.eep")));
}

}  // namespace
}  // namespace zun::app
