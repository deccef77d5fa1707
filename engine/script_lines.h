#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace corvelle {

// Cuts a script into its lines as a run sees them: only the pair CR LF ends a line, and a lone
// CR or LF inside a line is dropped.
class ScriptLines {
public:
    explicit ScriptLines(std::string_view text) : text_(text) {}
    // The next line that ends in CR LF, without it; false when only the last line is left. The
    // line is a view of the text itself when it holds no lone CR or LF (nearly every line), else
    // of scratch, where it is put together; it stays valid until scratch next changes.
    bool NextEnded(std::string_view& line, std::string& scratch);
    bool NextEnded(std::string& line);
    // The text after the last CR LF: the last line, possibly empty.
    void Last(std::string& line) const;

private:
    bool NextAssembled(std::string_view& line, std::string& scratch);

    std::string_view text_;
    std::size_t start_ = 0;
};

}  // namespace corvelle
