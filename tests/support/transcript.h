#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvelle::testing {

// The recording fake's log: one readable line per call to the outside world.
class Transcript {
public:
    void Add(std::string line) {
        if (onAdd) onAdd(line);
        lines_.push_back(std::move(line));
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // Lines that start with one of the prefixes, in order.
    std::vector<std::string> Filter(const std::vector<std::string>& prefixes) const;
    std::string Joined() const;

    // Sees every line as it is added: lets a test or benchmark act at a given call.
    std::function<void(const std::string&)> onAdd;

private:
    std::vector<std::string> lines_;
};

// A text in double quotes, with CR, LF, TAB, quotes, backslashes and bytes outside printable
// ASCII escaped, so that every call reads as one line.
std::string Quote(std::string_view text);

}  // namespace corvelle::testing
