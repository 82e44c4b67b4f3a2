#include "batch_command_line.h"

namespace zun::batch {

namespace {

BatchSwitch SwitchOf(const std::string& first)
{
    const std::string lowered = LowerCaseSwitch(first);
    if (lowered == "/z")
        return BatchSwitch::Pack;
    if (lowered == "/d")
        return BatchSwitch::PackRecursive;
    if (lowered == "/u")
        return BatchSwitch::Unpack;
    if (lowered == "/i")
        return BatchSwitch::CompressionMode;
    if (lowered == "/?")
        return BatchSwitch::Help;
    return BatchSwitch::Other;
}

const std::string* Argument(const std::vector<std::string>& args, std::size_t index)
{
    return index < args.size() ? &args[index] : nullptr;
}

}  // namespace

std::string LowerCaseSwitch(const std::string& argument)
{
    std::string lowered = argument;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

BatchRequest ParseBatchCommandLine(const std::vector<std::string>& args, const std::string& programFolder)
{
    BatchRequest request;
    request.programFolder = programFolder;
    if (args.empty())
        return request;
    request.kind = SwitchOf(args[0]);
    const std::string* second = Argument(args, 1);
    const std::string* third = Argument(args, 2);
    const std::string* fourth = Argument(args, 3);
    switch (request.kind) {
    case BatchSwitch::Pack:
    case BatchSwitch::PackRecursive:
        request.sourceFolder = (second == nullptr || *second == ".") ? programFolder : *second;
        request.packageName = (third == nullptr || *third == ".") ? std::string() : *third;
        request.destinationFolder = fourth != nullptr ? *fourth : request.sourceFolder;
        break;
    case BatchSwitch::Unpack:
        request.packageName = second != nullptr ? *second : std::string();
        request.destinationFolder = third != nullptr ? *third : programFolder;
        break;
    case BatchSwitch::None:
    case BatchSwitch::CompressionMode:
    case BatchSwitch::Help:
    case BatchSwitch::Other:
        break;
    }
    return request;
}

bool IsBatchWork(BatchSwitch kind)
{
    return kind == BatchSwitch::Pack || kind == BatchSwitch::PackRecursive || kind == BatchSwitch::Unpack;
}

}  // namespace zun::batch
