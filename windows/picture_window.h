#pragma once
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/picture_surface.h"
#include "windows/output_window.h"

class QScreen;

namespace corvelle {

// Image1: shows the decoded part of the picture at its place within the control. The part is
// already at the size it is shown in the screen's real pixels (its device pixel ratio says how
// many to a logical pixel), so painting is a plain copy.
class PictureImage : public QWidget {
    Q_OBJECT
public:
    PictureImage(const ScriptWindowEvents& events, QWidget* parent);

    void SetPicture(QImage picture, const QRect& part);
    void ClearPicture();
    const QImage& Picture() const { return picture_; }
    // Where the decoded picture goes, in the control's (logical) coordinates.
    QRect PicturePart() const { return part_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const ScriptWindowEvents& events_;
    QImage picture_;
    QRect part_;
};

// Label1: the file name, black on white. It has no click handler of its own, so a click on it
// does nothing.
class FileNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit FileNameLabel(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The picture window "viewpic": no frame, covering the screen, no visible mouse pointer.
// Clicks on the background and on Image1 continue a wait; every key goes to the script.
class PictureWindow : public QWidget {
    Q_OBJECT
public:
    explicit PictureWindow(const ScriptWindowEvents& events);

    PictureImage* Image1() const { return image_; }
    QLabel* Label1() const { return label_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const ScriptWindowEvents& events_;
    PictureImage* image_;
    FileNameLabel* label_;
};

// The program-wide picture window: created hidden on first use and kept, so its colour, label
// and picture persist while it is hidden. The screen it covers is the one screen() gives (the
// main window's); without one, the primary screen.
class PictureWindowHost : public PictureSurface {
public:
    PictureWindowHost(ScriptWindowEvents events, std::function<QScreen*()> screen);
    ~PictureWindowHost() override;

    void Show() override;
    void Hide() override;
    bool IsVisible() override;
    void HideImage() override;
    bool LoadImage(const std::string& path, TwipSize* naturalSize) override;
    bool PlaceImage(const TwipRect& rect, bool stretch) override;
    void SetLabelText(const std::string& text) override;
    void SetLabelVisible(bool visible) override;
    void SetBackColour(ColourValue colour) override;

    // The window, or nullptr before its first use.
    PictureWindow* Window() const { return window_.get(); }
    PictureWindow& Ensure();

private:
    QScreen* Screen() const;
    QRect ScreenGeometry() const;

    ScriptWindowEvents events_;
    std::function<QScreen*()> screen_;
    std::unique_ptr<PictureWindow> window_;
    bool loaded_ = false;
    QString path_;           // the picture last loaded
    QSize natural_;          // its size in pixels, upright
    TwipSize naturalTwips_;  // the same in twips
    QImage preloaded_;       // decoded already, for formats that tell their size only that way
};

}  // namespace corvelle
