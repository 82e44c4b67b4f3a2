// The cycle's reports: signals only, each received on the window's thread, the start first and
// the end after every progress report.
#include "cycle_runner.h"

#include "sim_programmer.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zun::test {
namespace {

TEST(CycleRunner, ReportsBySignalsOnTheWindowsThreadAndEndsLast)
{
    SimProgrammer programmer;
    session::CycleRunner runner;
    TMemProg engine(&runner.Progress());
    programmer.Attach(engine);
    engine.Image().assign(2048, 0x5A);

    std::vector<std::string> reports;
    bool onWindowsThread = true;
    const auto record = [&](const std::string& report) {
        onWindowsThread = onWindowsThread && QThread::currentThread() == runner.thread();
        reports.push_back(report);
    };
    QObject::connect(&runner, &session::CycleRunner::Busy, &runner, [&] { record("busy"); });
    QObject::connect(&runner, &session::CycleRunner::ProgressMaximum, &runner,
                     [&](int maximum) { record("max " + std::to_string(maximum)); });
    QObject::connect(&runner, &session::CycleRunner::ProgressPosition, &runner,
                     [&](int) { record("position"); });
    QObject::connect(&runner, &session::CycleRunner::Finished, &runner,
                     [&](int result) { record("end " + std::to_string(result)); });
    QSignalSpy finished(&runner, &session::CycleRunner::Finished);

    ASSERT_TRUE(runner.Start(engine));
    EXPECT_TRUE(runner.Running());
    EXPECT_FALSE(runner.Start(engine));  // one cycle at a time
    ASSERT_TRUE(finished.wait(60000));

    EXPECT_FALSE(runner.Running());
    EXPECT_TRUE(onWindowsThread);
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports.front(), "busy");
    EXPECT_EQ(reports.back(), "end 0");
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "busy"), 1);
    EXPECT_NE(std::find_if(reports.begin(), reports.end(),
                           [](const std::string& report) { return report.rfind("max ", 0) == 0; }),
              reports.end());
    EXPECT_GT(std::count(reports.begin(), reports.end(), "position"), 0);
}

TEST(CycleRunner, ReadsOnItsThreadAndEndsWithTheReadsSignal)
{
    SimProgrammer programmer;
    session::CycleRunner runner;
    TMemProg engine(&runner.Progress());
    programmer.Attach(engine);
    std::fill(programmer.model.Memory().begin(), programmer.model.Memory().end(), 0xA5);
    std::vector<std::uint8_t> memory;
    QSignalSpy cycles(&runner, &session::CycleRunner::Finished);
    QSignalSpy reads(&runner, &session::CycleRunner::ReadFinished);

    ASSERT_TRUE(runner.StartRead(engine, memory));
    EXPECT_FALSE(runner.Start(engine));  // one engine run at a time
    ASSERT_TRUE(reads.wait(60000));
    EXPECT_EQ(reads.takeFirst().at(0).toInt(), 0);
    EXPECT_TRUE(cycles.isEmpty());
    EXPECT_EQ(memory, std::vector<std::uint8_t>(2048, 0xA5));
    EXPECT_EQ(programmer.model.PageWrites(), 0u);
}

}  // namespace
}  // namespace zun::test
