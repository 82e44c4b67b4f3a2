#include "zun/engine/sim/remote_clip.h"

#include <algorithm>

namespace zun::sim {

void RemoteClip::Put(SerialEepromModel& remote, std::uint64_t fromMicros, std::uint64_t untilMicros,
                     std::uint64_t cutAfterPages)
{
    visits_.push_back(Visit{&remote, fromMicros, untilMicros, cutAfterPages});
}

void RemoteClip::TakeOffAt(std::uint64_t atMicros)
{
    if (visits_.empty())
        return;
    Visit& visit = visits_.back();
    visit.until = std::max(visit.from, std::min(visit.until, atMicros));
}

RemoteClip::Visit* RemoteClip::Current()
{
    const std::uint64_t now = clock_.Micros();
    while (next_ < visits_.size() && visits_[next_].until <= now)
        ++next_;
    if (next_ == visits_.size() || visits_[next_].from > now) {
        attached_ = kNone;
        return nullptr;
    }
    Visit& visit = visits_[next_];
    if (attached_ != next_) {
        // Clipped on: the remote finds the lines as the box holds them and waits for a start.
        attached_ = next_;
        visit.remote->Attach(hostScl_, hostSda_);
        visit.pagesAtStart = visit.remote->PageWrites();
    }
    return &visit;
}

SerialEepromModel* RemoteClip::OnClip()
{
    Visit* visit = Current();
    return visit != nullptr ? visit->remote : nullptr;
}

bool RemoteClip::Empty() const
{
    const std::uint64_t now = clock_.Micros();
    return std::all_of(visits_.begin() + static_cast<std::ptrdiff_t>(next_), visits_.end(),
                       [now](const Visit& visit) { return visit.until <= now; });
}

BusLevels RemoteClip::Drive(int hostScl, int hostSda)
{
    hostScl_ = hostScl != 0 ? 1 : 0;
    hostSda_ = hostSda != 0 ? 1 : 0;
    Visit* visit = Current();
    if (visit == nullptr)
        return {hostScl_, hostSda_};
    const BusLevels levels = visit->remote->Drive(hostScl_, hostSda_);
    // The contact goes as the page is taken: from the next operation on, nothing answers.
    if (visit->cutAfterPages != kNeverCut
        && visit->remote->PageWrites() - visit->pagesAtStart >= visit->cutAfterPages)
        visit->until = clock_.Micros();
    return levels;
}

BusLevels RemoteClip::Sense()
{
    Visit* visit = Current();
    if (visit == nullptr)
        return {hostScl_, hostSda_};
    return visit->remote->Sense();
}

bool RemoteClip::ConsumeOperation()
{
    if (operations_ >= disconnectAfter_)
        return false;
    ++operations_;
    return true;
}

}  // namespace zun::sim
