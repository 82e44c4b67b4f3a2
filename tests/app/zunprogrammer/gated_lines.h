#pragma once

// A programmer box whose lines hold the engine's thread until the test lets it go: a command
// seen while it runs, without any waiting for time.
#include "zun/engine/serial_lines.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace zun::test {

// Holds the cycle's thread at its first line call until the test lets it go.
class Gate {
public:
    void WaitHere()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void AwaitArrival()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

class GatedLines final : public SerialLines {
public:
    GatedLines(std::unique_ptr<SerialLines> inner, Gate& gate) : inner_(std::move(inner)), gate_(gate) {}
    bool SetRts(bool on) override
    {
        Pass();
        return inner_->SetRts(on);
    }
    bool SetDtr(bool on) override
    {
        Pass();
        return inner_->SetDtr(on);
    }
    bool ReadCts(bool& ok) override
    {
        Pass();
        return inner_->ReadCts(ok);
    }
    bool ReadDsr(bool& ok) override
    {
        Pass();
        return inner_->ReadDsr(ok);
    }

private:
    void Pass()
    {
        if (!passed_) {
            passed_ = true;
            gate_.WaitHere();
        }
    }
    std::unique_ptr<SerialLines> inner_;
    Gate& gate_;
    bool passed_ = false;
};

// Every port `inner` opens, gated.
inline SerialPortOpener GatedOpener(SerialPortOpener inner, Gate& gate)
{
    return [inner = std::move(inner), &gate](const std::string& port, std::string& error) {
        return std::unique_ptr<SerialLines>(std::make_unique<GatedLines>(inner(port, error), gate));
    };
}

}  // namespace zun::test
