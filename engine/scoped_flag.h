#pragma once

namespace corvelle {

// Sets a flag for the lifetime of the guard and gives it back its earlier value, so that nested
// runs and waits, and a program end thrown through them in tests, leave it as it was.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), outer_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = outer_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool outer_;
};

}  // namespace corvelle
