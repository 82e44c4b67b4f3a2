#include "zun/engine/sim/remote_bench.h"

namespace zun::sim {

RemoteBench::RemoteBench(SimulatedClock& clock, RemoteClip& clip, Timing timing)
    : clock_(clock), clip_(clip), timing_(timing)
{}

SerialEepromModel& RemoteBench::Add(EepromChip chip, std::uint64_t cutAfterPages)
{
    remotes_.push_back(std::make_unique<SerialEepromModel>(clock_, chip));
    cutsAfterPages_.push_back(cutAfterPages);
    return *remotes_.back();
}

void RemoteBench::Tick()
{
    if (nextRemote_ == remotes_.size() || !clip_.Empty())
        return;
    // The clip has been empty since the last visit ended: the next remote goes on a moment later.
    const std::uint64_t from = clock_.Micros() + timing_.putOnMicros;
    clip_.Put(*remotes_[nextRemote_], from, from + timing_.longestVisitMicros, cutsAfterPages_[nextRemote_]);
    ++nextRemote_;
}

void RemoteBench::CycleEnded()
{
    clip_.TakeOffAt(clock_.Micros() + timing_.takeOffMicros);
}

bool RemoteBench::Done() const
{
    return nextRemote_ == remotes_.size() && clip_.Empty();
}

}  // namespace zun::sim
