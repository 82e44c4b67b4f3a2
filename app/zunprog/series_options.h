#pragma once

#include "commands.h"
#include "virtual_programmer.h"

#include "zun/engine/memprog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zun::cli {

// The options of probe and series.
struct SeriesOptions {
    std::string port;
    std::string image;  // series: the image to write into every remote
    std::uint32_t count = 0;  // series: remotes before it ends; 0 until stopped
    std::string log;  // series: the CSV log, none when empty
    std::string backupFolder;  // series: one backup per remote there, none when empty
    bool allowLongerImage = false;  // series: an image longer than the memory, its first 2048 bytes
    // With the virtual programmer.
    std::string simChip;
    std::string simFault;
    std::uint32_t simRemotes = 0;  // series: blank remotes one after another; 0 for one
};

// Takes "--port PORT" (or "--port=PORT"), "--sim-chip CHIP", "--sim-fault FAULT", and with
// 'series' IMAGE, "--count N", "--log FILE", "--backup-folder DIR", "--sim-remotes N" and
// "--allow-longer-image", in any
// order. False with the reason for the user.
bool ParseSeriesOptions(const std::vector<std::string>& args, bool series, SeriesOptions& options,
                        std::string& error);

// The virtual programmer that the options name, attached to the engine (null for a real port).
// On an error it has been reported and 'status' holds the exit status.
std::unique_ptr<VirtualProgrammer> AttachVirtualProgrammer(const SeriesOptions& options, TMemProg& engine,
                                                           CommandIo& io, int& status);

}  // namespace zun::cli
