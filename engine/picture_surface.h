#pragma once
#include <cstdint>
#include <string>

#include "engine/output_surface.h"
#include "platform/seam/system_services.h"

namespace corvelle {

struct TwipRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const TwipRect&) const = default;
};

// What the engine does to the full-screen picture window. Sizes and places are in twips.
class PictureSurface {
public:
    virtual ~PictureSurface() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    virtual void HideImage() = 0;
    // Reads the picture at path (already resolved) and gives its natural size. False when the
    // file cannot be read as a picture.
    virtual bool LoadImage(const std::string& path, TwipSize* naturalSize) = 0;
    // Places the loaded picture, scaled to the rectangle when stretch is on, and shows it.
    // False when the picture cannot be drawn at that size.
    virtual bool PlaceImage(const TwipRect& rect, bool stretch) = 0;
    virtual void SetLabelText(const std::string& text) = 0;
    virtual void SetLabelVisible(bool visible) = 0;
    virtual void SetBackColour(ColourValue colour) = 0;
};

}  // namespace corvelle
