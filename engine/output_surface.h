#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace corvelle {

// A colour as the language builds it: red + 256 * green + 65536 * blue.
using ColourValue = std::uint32_t;

// What the engine does to the output window. The window is created on first use and, when the
// user has closed it, created anew by the next call.
class OutputSurface {
public:
    virtual ~OutputSurface() = default;
    virtual void Append(std::string_view item) = 0;
    virtual void Clear() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetForeColour(ColourValue colour) = 0;
    virtual void SetBackColour(ColourValue colour) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    // The one-second timer whose ticks count a TIMER wait.
    virtual void SetTimerEnabled(bool enabled) = 0;
};

}  // namespace corvelle
