#pragma once
#include "engine/picture_surface.h"

namespace corvelle {

// Stands in for the picture window until it is built: it never shows anything.
class PlaceholderPicture : public PictureSurface {
public:
    void Show() override {}
    void Hide() override {}
    bool IsVisible() override { return false; }
    void HideImage() override {}
    bool LoadImage(const std::string&, TwipSize*) override { return false; }
    bool PlaceImage(const TwipRect&, bool) override { return false; }
    void SetLabelText(const std::string&) override {}
    void SetLabelVisible(bool) override {}
    void SetBackColour(ColourValue) override {}
};

}  // namespace corvelle
