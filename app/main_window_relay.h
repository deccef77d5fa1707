#pragma once
#include <string>

#include "engine/main_window_surface.h"

namespace corvelle {

// The engine's view of the main window, passed on to the window once it exists. The engine
// context is made before the main window, which is built on it; nothing runs in between.
class MainWindowRelay : public MainWindowSurface {
public:
    void Attach(MainWindowSurface& window) { window_ = &window; }

    void SetStatusText(const std::string& text) override { window_->SetStatusText(text); }
    void ShowCurrentLine() override { window_->ShowCurrentLine(); }
    void SetBusyPointer(bool busy) override { window_->SetBusyPointer(busy); }
    std::string EditorText() override { return window_->EditorText(); }
    void RequestClose() override { window_->RequestClose(); }
    std::string DocumentFolder() override { return window_->DocumentFolder(); }
    void RunStateChanged() override {
        if (window_ != nullptr) window_->RunStateChanged();
    }

private:
    MainWindowSurface* window_ = nullptr;
};

}  // namespace corvelle
