#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace corvelle {

// Runs probes on other threads and waits for each up to a time limit, or until it is
// cancelled. A probe that does not answer in time is left to finish on its own: nothing of the
// watchdog that it could touch goes away before it does.
class ProbeWatchdog {
public:
    // Hands work to another thread and returns at once.
    using Starter = std::function<void(std::function<void()> work)>;

    ProbeWatchdog(std::chrono::milliseconds limit, Starter start)
        : limit_(limit), start_(std::move(start)), signal_(std::make_shared<Signal>()) {}

    // Any thread: the waiting probe, and every one after it, returns at once.
    void Cancel() {
        {
            const std::lock_guard lock(signal_->mutex);
            signal_->cancelled = true;
        }
        signal_->changed.notify_all();
    }

    bool Cancelled() const {
        const std::lock_guard lock(signal_->mutex);
        return signal_->cancelled;
    }

    // The probe's answer; nothing when it took longer than the limit or was cancelled.
    template <typename Result>
    std::optional<Result> Await(std::function<Result()> probe) {
        auto answer = std::make_shared<std::optional<Result>>();
        start_([signal = signal_, answer, probe = std::move(probe)] {
            Result result = probe();
            {
                const std::lock_guard lock(signal->mutex);
                *answer = std::move(result);
            }
            signal->changed.notify_all();
        });
        std::unique_lock lock(signal_->mutex);
        signal_->changed.wait_for(lock, limit_,
                                  [&] { return answer->has_value() || signal_->cancelled; });
        if (signal_->cancelled) return std::nullopt;
        return *answer;
    }

private:
    struct Signal {
        std::mutex mutex;
        std::condition_variable changed;
        bool cancelled = false;
    };

    std::chrono::milliseconds limit_;
    Starter start_;
    std::shared_ptr<Signal> signal_;
};

}  // namespace corvelle
