#include "zun/engine/memprog.h"

#include "zun/engine/com_link.h"
#include "zun/engine/device_table.h"
#include "zun/engine/memory_comparison.h"
#include "zun/engine/programmer_link.h"
#include "zun/engine/progress_host.h"
#include "zun/engine/usb_link.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zun {

namespace {

constexpr const char* kUsbPortName = "USB";
// Nine clock pulses walk an EEPROM that was left mid-byte through the rest of its byte and its
// acknowledge slot, after which it releases the data line.
constexpr int kRecoveryPulses = 9;

// Marks a cycle as running for as long as it lives, so that a cycle started from the host's
// message processing during another is refused instead of sharing its link.
class CycleGuard {
public:
    explicit CycleGuard(bool& running) : running_(running) { running_ = true; }
    ~CycleGuard() { running_ = false; }
    CycleGuard(const CycleGuard&) = delete;
    CycleGuard& operator=(const CycleGuard&) = delete;

private:
    bool& running_;
};

// The image as the pages see it: the bytes at a page's addresses where the image has them, 0xFF
// (the erased state) past its end. Bytes past the memory's size are never asked for.
class PageSource {
public:
    explicit PageSource(const std::vector<std::uint8_t>& image) : image_(image) {}

    void Fill(std::uint8_t* page, std::size_t count, std::size_t address) const
    {
        const std::size_t available = Available(count, address);
        if (available > 0)
            std::copy_n(image_.data() + address, available, page);
        std::fill(page + available, page + count, std::uint8_t{0xFF});
    }

    // Compares every byte of the page, also after a difference.
    bool Matches(const std::uint8_t* page, std::size_t count, std::size_t address) const
    {
        const std::size_t available = Available(count, address);
        bool equal = available == 0 || std::equal(page, page + available, image_.data() + address);
        for (std::size_t i = available; i < count; ++i)
            equal = (page[i] == 0xFF) && equal;
        return equal;
    }

private:
    std::size_t Available(std::size_t count, std::size_t address) const
    {
        return address >= image_.size() ? 0 : std::min(count, image_.size() - address);
    }

    const std::vector<std::uint8_t>& image_;
};

}  // namespace

TMemProg::TMemProg(ProgressHost* progress)
    : progress_(progress), serialPortOpener_(&OpenSystemSerialPort),
      usbDriverRoutes_(ftdi::DefaultDriverRoutes())
{}

TMemProg::~TMemProg()
{
    CloseLink();
}

bool TMemProg::LinkOpen() const
{
    return link_ != nullptr;
}

void TMemProg::SetSerialPortOpener(SerialPortOpener opener)
{
    serialPortOpener_ = opener ? std::move(opener) : SerialPortOpener(&OpenSystemSerialPort);
}

void TMemProg::SetUsbDriverRoutes(ftdi::DriverRoutes routes)
{
    usbDriverRoutes_ = std::move(routes);
}

void TMemProg::SetClock(const MillisecondClock* clock)
{
    pollTimer_.SetClock(clock);
    readBackTimer_.SetClock(clock);
}

std::uint8_t TMemProg::ProgramMemory()
{
    return RunCycle([this] { return WriteAndVerify(); });
}

std::uint8_t TMemProg::VerifyMemory()
{
    std::vector<std::uint8_t> memory;
    return VerifyMemory(memory);
}

std::uint8_t TMemProg::VerifyMemory(std::vector<std::uint8_t>& memory)
{
    bool read = false;
    const std::uint8_t result = RunCycle([this, &memory, &read] {
        read = ReadAll(memory);
        return read && CompareWithImage(memory);
    });
    if (!read)
        memory.clear();
    return result;
}

std::uint8_t TMemProg::ReadMemory(std::vector<std::uint8_t>& memory)
{
    const std::uint8_t result = RunCycle([this, &memory] { return ReadAll(memory); });
    // Only a whole memory is a backup; a partial read must not be mistaken for one.
    if (result != ResultOk)
        memory.clear();
    return result;
}

ProbeOutcome TMemProg::ProbeMemory()
{
    ProbeOutcome outcome;
    const FailureDetail lastFailure = failure_;
    outcome.result = RunCycle(
        [this, &outcome] {
            ProgrammerLink& link = *link_;
            // The probe writes nothing. Each block is addressed as the acknowledge polling after a
            // page addresses the memory: START, the device select for writing, STOP. An EEPROM of
            // the 24C16's family enters its internal write cycle only at a STOP that follows the
            // word address and at least one data byte (the datasheets' byte and page writes); a
            // STOP right after the device select's acknowledge ends the command with nothing
            // latched and the address counter untouched. The datasheets' acknowledge polling
            // begins with this very select, and the cycle sends it, STOP and all, after every
            // page. A read select would not do: after its acknowledge the chip drives the first
            // bit of the byte at its address counter, and a 0 there holds the data line low, so
            // no STOP could be given before a whole byte had been clocked out.
            std::uint8_t controls[kBlockCount];
            for (unsigned block = 0; block < kBlockCount; ++block)
                controls[block] = BlockControlByte(block);
            outcome.answeredBlocks = link.AddressDevices(controls, kBlockCount);
            if (!link.Failed())
                return true;
            // A line that failed reads as released, which is also how a missing answer reads.
            outcome.answeredBlocks = 0;
            NoteLinkFailure();
            return false;
        },
        false);
    outcome.failure = failure_;
    failure_ = lastFailure;
    return outcome;
}

std::uint8_t TMemProg::RunCycle(const std::function<bool()>& memoryWork, bool traced)
{
    // A cycle already running holds the link: the port is busy for this one.
    if (cycleRunning_)
        return ResultPortError;
    CycleGuard guard(cycleRunning_);
    failure_ = FailureDetail{};
    if (traced)
        trace_.Clear();
    std::uint8_t result = ResultPortError;
    try {
        if (!OpenLink(traced)) {
            failure_.phase = FailureDetail::Phase::LinkOpen;
            failure_.linkError = linkError_;
            result = ResultPortError;
        } else if (!RecoverBus()) {
            result = ResultInitError;
        } else {
            result = memoryWork() ? ResultOk : ResultMemoryError;
            if (result == ResultOk)
                failure_ = FailureDetail{};
        }
    } catch (...) {
        // Nothing may leave the engine: a failure before the link was open is a port error, any
        // later one leaves the memory in an unknown state.
        result = LinkOpen() ? ResultMemoryError : ResultPortError;
    }
    CloseLink();
    return result;
}

bool TMemProg::OpenLink(bool traced)
{
    CloseLink();
    linkError_.clear();
    // The link kind is taken here, once: a port name changed during the cycle cannot split it.
    std::unique_ptr<ProgrammerLink> link;
    UsbLink* usbLink = nullptr;
    if (portName_ == kUsbPortName) {
        auto usb = std::make_unique<UsbLink>(usbDriverRoutes_, pollTimer_, readBackTimer_);
        usbLink = usb.get();
        link = std::move(usb);
    } else {
        link = std::make_unique<ComLink>(portName_, linePolarity_, serialPortOpener_, pollTimer_);
    }
    // The link counts as open only once Open has succeeded; a failed or interrupted open is
    // undone by the link's own destructor.
    const bool opened = link->Open();
    usbDriverName_ = usbLink != nullptr ? usbLink->DriverName() : std::string();
    if (!opened) {
        linkError_ = link->OpenError();
        return false;
    }
    link_ = std::move(link);
    link_->SetTrace(traced ? &trace_ : nullptr);
    return true;
}

void TMemProg::CloseLink() noexcept
{
    if (!link_)
        return;
    // Dropping the link releases whatever it still holds (port, device, driver library), also when
    // closing it fails.
    std::unique_ptr<ProgrammerLink> link = std::move(link_);
    try {
        link->Close();
        if (const auto* usbLink = dynamic_cast<const UsbLink*>(link.get()))
            usbDriverName_ = usbLink->DriverName();
    } catch (...) {
    }
}

bool TMemProg::RecoverBus()
{
    ProgrammerLink& link = *link_;
    failure_.phase = FailureDetail::Phase::BusRecovery;
    link.SetClockLine(1);
    link.SetDataLine(1);
    int data = 0;
    for (int pulse = 0; pulse < kRecoveryPulses; ++pulse) {
        link.SetClockLine(0);
        link.SetClockLine(1);
        ++failure_.clockPulses;
        data = link.ReadDataLine();
        if (data == 1)
            break;
    }
    if (data != 1 || link.Failed()) {
        failure_.dataLineLow = !link.Failed();
        NoteLinkFailure();
        return false;
    }
    if (link.ReadClockLine() == 0 || link.Failed()) {
        failure_.clockLineLow = !link.Failed();
        NoteLinkFailure();
        return false;
    }
    // A start condition followed at once by a stop condition resets every EEPROM on the bus to
    // waiting for its device select.
    link.SetDataLine(0);
    link.SetDataLine(1);
    failure_ = FailureDetail{};
    return true;
}

void TMemProg::NoteLinkFailure()
{
    if (link_ && link_->Failed() && failure_.failedCall.empty()) {
        failure_.failedCall = link_->FailedCall();
        failure_.systemText = link_->FailureText();
    }
}

void TMemProg::NoteTransactionFailure(FailureDetail::Phase phase, std::uint32_t address)
{
    const std::uint32_t pageSize = kDeviceTable[deviceIndex_].pageSize;
    failure_.phase = phase;
    failure_.address = address;
    failure_.page = pageSize != 0 ? address / pageSize : 0;
    const ProgrammerLink::Refusal& refusal = link_->LastRefusal();
    failure_.refusal = link_->Failed() ? FailureDetail::Refusal::None : refusal.which;
    failure_.refusedValue = refusal.value;
    failure_.refusedAddress = address + refusal.index;
    NoteLinkFailure();
}

bool TMemProg::CompareWithImage(const std::vector<std::uint8_t>& readBack)
{
    const MemoryComparison comparison = CompareMemory(image_, readBack);
    const std::optional<std::uint32_t> first = comparison.FirstDifference();
    if (!first)
        return true;
    failure_.phase = FailureDetail::Phase::ReadBack;
    failure_.page = *first / MemoryComparison::kPageSize;
    failure_.address = failure_.page * MemoryComparison::kPageSize;
    failure_.firstDifference = *first;
    failure_.written = comparison.image[*first];
    failure_.read = comparison.memory[*first];
    failure_.differingBytes = comparison.differingBytes;
    failure_.comparedBytes = comparison.ComparedBytes();
    failure_.differingPages = comparison.DifferingPages();
    failure_.comparedPages = comparison.ComparedPages();
    // Only pages that were just written can show that writing did not take hold.
    failure_.noPageTookHold = failure_.writing && failure_.differingPages == failure_.comparedPages;
    return false;
}

bool TMemProg::BeginRandomRead(std::uint8_t mode)
{
    ProgrammerLink& link = *link_;
    // The dummy write sets the EEPROM's address counter to 0; the repeated start then turns the
    // same transaction into a read.
    if (mode != 0 && !link.SelectForWrite(0, mode)) {
        NoteTransactionFailure(FailureDetail::Phase::RandomReadSetup, 0);
        link.BusStop();
        return false;
    }
    if (!link.SelectForRead(0, mode)) {
        NoteTransactionFailure(FailureDetail::Phase::RandomReadSetup, 0);
        link.BusStop();
        return false;
    }
    return true;
}

bool TMemProg::WriteAndVerify()
{
    if (deviceIndex_ >= kDeviceTable.size())
        return false;
    const DeviceRow& device = kDeviceTable[deviceIndex_];
    const std::uint32_t size = device.size;
    const std::uint32_t pageSize = device.pageSize;
    if (size == 0 || pageSize == 0)
        return false;

    failure_.writing = true;
    SetProgress(0);
    SetProgressRange(static_cast<int>(2 * size));
    std::vector<std::uint8_t> page(pageSize);
    PageSource source(image_);
    ProgrammerLink& link = *link_;

    for (std::uint32_t address = 0; address < size;) {
        source.Fill(page.data(), pageSize, address);
        if (!link.SelectForWrite(address, device.mode)) {
            NoteTransactionFailure(FailureDetail::Phase::PageWrite, address);
            link.BusStop();
            return false;
        }
        if (!link.WriteBlock(page.data(), pageSize, true)) {
            NoteTransactionFailure(FailureDetail::Phase::PageWrite, address);
            return false;
        }
        link.PollWriteCycle(address, device.mode);
        const ProgrammerLink::PollOutcome& poll = link.LastPoll();
        if (!poll.acknowledged && !failure_.pollingRanOut && !link.Failed()) {
            failure_.pollingRanOut = true;
            failure_.pollingPage = address / pageSize;
            failure_.pollingAttempts = poll.attempts;
            failure_.pollingMilliseconds = poll.milliseconds;
        }
        ++failure_.pagesWritten;
        address += pageSize;
        SetProgress(static_cast<int>(address + 1));
        ProcessPendingMessages();
    }

    if (!BeginRandomRead(device.mode))
        return false;
    // The pages read back so far, from address 0, for the detail of a difference.
    std::vector<std::uint8_t> readBack(size);
    for (std::uint32_t address = 0; address < size;) {
        const bool final = address + pageSize >= size;
        std::uint8_t* const pageRead = readBack.data() + address;
        bool ok = link.ReadBlock(pageRead, pageSize, final);
        if (!ok) {
            failure_.delivered = false;
            NoteTransactionFailure(FailureDetail::Phase::ReadBack, address);
        } else if (!source.Matches(pageRead, pageSize, address)) {
            readBack.resize(address + pageSize);
            ok = CompareWithImage(readBack);
        }
        if (!ok) {
            // A read that is still open ends with a byte that is not acknowledged and a stop.
            if (!final)
                link.ReadFinalByte();
            return false;
        }
        address += pageSize;
        SetProgress(static_cast<int>(size + address + 1));
        ProcessPendingMessages();
    }
    return true;
}

bool TMemProg::ReadAll(std::vector<std::uint8_t>& memory)
{
    if (deviceIndex_ >= kDeviceTable.size())
        return false;
    const DeviceRow& device = kDeviceTable[deviceIndex_];
    if (device.size == 0 || device.pageSize == 0)
        return false;

    memory.assign(device.size, 0xFF);
    SetProgress(0);
    SetProgressRange(static_cast<int>(device.size));
    if (!BeginRandomRead(device.mode))
        return false;
    // One sequential read of the whole memory, taken a page at a time so that the host sees
    // progress and a batching link never queues more than a page; no stop between the pages.
    ProgrammerLink& link = *link_;
    for (std::uint32_t address = 0; address < device.size;) {
        const std::uint32_t count = std::min<std::uint32_t>(device.pageSize, device.size - address);
        const bool final = address + count >= device.size;
        if (!link.ReadBlock(memory.data() + address, count, final)) {
            failure_.delivered = false;
            NoteTransactionFailure(FailureDetail::Phase::ReadBack, address);
            if (!final)
                link.ReadFinalByte();
            return false;
        }
        address += count;
        SetProgress(static_cast<int>(address));
        ProcessPendingMessages();
    }
    return true;
}

void TMemProg::SetProgressRange(int maximum)
{
    if (progress_ != nullptr)
        progress_->SetProgressRange(maximum);
}

void TMemProg::SetProgress(int position)
{
    if (progress_ != nullptr)
        progress_->SetProgressPosition(position);
}

void TMemProg::ProcessPendingMessages()
{
    if (progress_ != nullptr)
        progress_->ProcessPendingMessages();
}

}  // namespace zun
