#pragma once

#include <string>
#include <vector>

// The program's command line: only the first argument is a switch, compared in lower case; the
// further arguments are positional and mean what the switch makes of them.
namespace zun::batch {

enum class BatchSwitch {
    None,  // no argument: the window opens normally
    Pack,  // "/z": the source folder without its subfolders
    PackRecursive,  // "/d": the source folder with all its subfolders
    Unpack,  // "/u"
    CompressionMode,  // "/i": the window with the compression tab
    Help,  // "/?": the help window first, then the window
    Other,  // any other first argument: the window opens normally, the argument unused
};

// What the command line asks for, with the defaults applied and nothing looked up on disk yet.
struct BatchRequest {
    BatchSwitch kind = BatchSwitch::None;
    // The folder of the program's own file, without a trailing delimiter.
    std::string programFolder;
    // Packing: second argument, the program's folder for "." or when missing.
    std::string sourceFolder;
    // Packing: third argument, empty for "." or when missing. Unpacking: second argument, or empty.
    std::string packageName;
    // Packing: fourth argument (a "." stays the working folder), else the source folder.
    // Unpacking: third argument, else the program's folder.
    std::string destinationFolder;
};

// The switch's text in lower case (ASCII only, as the switches are ASCII); other bytes unchanged.
std::string LowerCaseSwitch(const std::string& argument);

// args are the program's arguments without the program's own name.
BatchRequest ParseBatchCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

// True for "/z", "/d" and "/u": the switches that work without the user and close the program.
bool IsBatchWork(BatchSwitch kind);

}  // namespace zun::batch
