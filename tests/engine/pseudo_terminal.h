#pragma once

// A pseudo-terminal stands in for a serial port in the tests of the POSIX serial port: its slave
// opens and takes terminal settings like a serial device, although it has no modem lines. Reading
// the settings through the master shows the slave's.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace zun::test {

class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const char* name = ptsname(master_);
        ASSERT_NE(name, nullptr);
        device_ = name;
    }
    void TearDown() override
    {
        if (master_ >= 0)
            close(master_);
    }

    int master_ = -1;
    std::string device_;  // the slave, as a port name
};

}  // namespace zun::test
