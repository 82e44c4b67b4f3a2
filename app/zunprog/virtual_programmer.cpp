#include "virtual_programmer.h"

#include "file_bytes.h"

#include "zun/archive/pending_file.h"
#include "zun/engine/sim/sim_serial_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zun::cli {

namespace {

constexpr const char* kVirtualPortName = "SIM";
constexpr std::uint64_t kSerialCallMicros = 20;

std::runtime_error FileError(const std::string& what, const std::string& path)
{
    return std::runtime_error(what + " \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

std::optional<VirtualPort> ParseVirtualPort(const std::string& portName)
{
    if (portName == kVirtualPortName)
        return VirtualPort{};
    const std::string prefix = std::string(kVirtualPortName) + ":";
    if (portName.size() > prefix.size() && portName.compare(0, prefix.size(), prefix) == 0)
        return VirtualPort{portName.substr(prefix.size())};
    return std::nullopt;
}

std::optional<sim::EepromChip> ParseVirtualChip(const std::string& name)
{
    using Chip = sim::EepromChip;
    static const struct {
        const char* name;
        Chip chip;
    } kChips[] = {{"24C02", Chip::C24C02},
                  {"24C04", Chip::C24C04},
                  {"24C08", Chip::C24C08},
                  {"24C16", Chip::C24C16},
                  {"24C32", Chip::C24C32}};
    for (const auto& known : kChips) {
        if (name == known.name)
            return known.chip;
    }
    return std::nullopt;
}

VirtualProgrammer::VirtualProgrammer(VirtualPort port, sim::EepromChip chip)
    : port_(std::move(port)), model_(clock_, chip), chip_(chip)
{
    // The one remote stays on the clip for good.
    clip_.Put(model_, 0);
    if (port_.memoryFile.empty())
        return;
    std::vector<std::uint8_t> bytes;
    const int error = ReadFileBytes(port_.memoryFile, bytes);
    if (error == ENOENT)
        return;  // a new memory file starts full of 0xFF
    if (error != 0) {
        errno = error;
        throw FileError("Cannot read the virtual memory file", port_.memoryFile);
    }
    if (bytes.size() != model_.Memory().size())
        throw std::runtime_error("The virtual memory file \"" + port_.memoryFile + "\" holds "
                                 + std::to_string(bytes.size()) + " bytes, not "
                                 + std::to_string(model_.Memory().size()));
    std::memcpy(model_.Memory().data(), bytes.data(), bytes.size());
}

namespace {

// A whole decimal number below 'limit' after 'prefix', or nothing.
std::optional<std::uint32_t> NumberAfter(const std::string& text, const std::string& prefix,
                                         std::uint32_t limit)
{
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size())
        return {};
    std::uint32_t value = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return {};
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        if (value >= limit)
            return {};
    }
    return value;
}

}  // namespace

bool VirtualProgrammer::SetFault(const std::string& fault)
{
    using Fault = sim::SerialEepromModel::Fault;
    using Model = sim::SerialEepromModel;
    constexpr auto kPages = static_cast<std::uint32_t>(Model::kSize / Model::kPageSize);
    constexpr auto kBytes = static_cast<std::uint32_t>(Model::kSize);
    std::function<void(Model&)> apply;
    if (fault == "unpowered")
        apply = [](Model& remote) { remote.SetFault(Fault::Unpowered); };
    else if (fault == "absent")
        apply = [](Model& remote) { remote.SetFault(Fault::Absent); };
    else if (fault == "stuck-data")
        apply = [](Model& remote) { remote.SetFault(Fault::DataStuckLow); };
    else if (fault == "write-protect")
        apply = [](Model& remote) { remote.SetWriteProtected(true); };
    else if (auto page = NumberAfter(fault, "protect-page=", kPages))
        apply = [page = *page](Model& remote) { remote.SetWriteProtectedPage(page); };
    else if (auto address = NumberAfter(fault, "refuse-byte=", kBytes))
        apply = [address = *address](Model& remote) { remote.SetRefusedAddress(address); };
    else
        return false;
    apply(model_);
    if (bench_) {
        for (const auto& remote : bench_->Remotes())
            apply(*remote);
    }
    faults_.push_back(std::move(apply));
    return true;
}

void VirtualProgrammer::UseRemotes(std::uint32_t count)
{
    clip_.TakeOffAt(0);
    bench_ = std::make_unique<sim::RemoteBench>(clock_, clip_);
    for (std::uint32_t i = 0; i < count; ++i) {
        sim::SerialEepromModel& remote = bench_->Add(chip_);
        for (const auto& apply : faults_)
            apply(remote);
    }
    bench_->Tick();
}

void VirtualProgrammer::TimePassed()
{
    if (bench_)
        bench_->Tick();
}

void VirtualProgrammer::CycleEnded()
{
    if (bench_)
        bench_->CycleEnded();
}

bool VirtualProgrammer::OutOfRemotes() const
{
    return bench_ && bench_->Done();
}

void VirtualProgrammer::AttachTo(TMemProg& engine)
{
    engine.SetPortName(kVirtualPortName);
    engine.SetClock(&clock_);
    engine.SetSerialPortOpener([this](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
        return std::make_unique<sim::SimSerialLines>(clip_, kSerialCallMicros);
    });
}

void VirtualProgrammer::Save() const
{
    if (port_.memoryFile.empty())
        return;
    // As the archive writes its files: complete under a new temporary name, then renamed.
    PendingFile file(port_.memoryFile);
    file.Write(model_.Memory().data(), model_.Memory().size());
    file.Commit();
}

}  // namespace zun::cli
