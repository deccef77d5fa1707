#include "windows/picture_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cmath>

#include "platform/file_kind.h"
#include "platform/picture_size.h"
#include "platform/qt_colour.h"
#include "platform/qt_key_codes.h"
#include "platform/text_codec.h"
#include "platform/twips.h"
#include "windows/picture_decoder.h"

namespace corvelle {

namespace {

// A fully transparent pointer: nothing of it shows over the window.
QCursor InvisiblePointer() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return QCursor(pixmap, 0, 0);
}

// The device pixels a rectangle of logical ones covers: its edges scaled and rounded, so that
// neighbouring rectangles still meet.
QRect ToDevicePixels(const QRect& logical, double ratio) {
    const auto scale = [ratio](int value) { return static_cast<int>(std::lround(value * ratio)); };
    const QPoint topLeft(scale(logical.left()), scale(logical.top()));
    const QPoint end(scale(logical.left() + logical.width()),
                     scale(logical.top() + logical.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// Screen readers see Image1 as a picture, named after its file.
QAccessibleInterface* PictureAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureImage::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

void InstallPictureAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PictureAccessibility);
        return true;
    }();
    (void)installed;
}

}  // namespace

// --- Image1 ---

PictureImage::PictureImage(const ScriptWindowEvents& events, QWidget* parent)
    : QWidget(parent), events_(events) {
    InstallPictureAccessibility();
    setObjectName("Image1");
    setCursor(InvisiblePointer());
}

void PictureImage::SetPicture(QImage picture, const QRect& part) {
    picture_ = std::move(picture);
    part_ = part;
    update();
}

void PictureImage::ClearPicture() {
    picture_ = QImage();
    part_ = QRect();
}

void PictureImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    // The part comes in the screen's own pixels, with their ratio to logical ones: it is
    // copied pixel for pixel, unsmoothed, which keeps it sharp at a fractional ratio too.
    painter.drawImage(QPointF(part_.topLeft()), picture_);
}

void PictureImage::mousePressEvent(QMouseEvent* event) {
    if (events_.onContinue) events_.onContinue();
    event->accept();
}

// --- Label1 ---

FileNameLabel::FileNameLabel(QWidget* parent) : QLabel(parent) {
    setObjectName("Label1");
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    move(0, 0);
}

void FileNameLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

// --- viewpic ---

PictureWindow::PictureWindow(const ScriptWindowEvents& events)
    // A tool window stays out of the task bar.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      events_(events),
      image_(new PictureImage(events, this)),
      label_(new FileNameLabel(this)) {
    setObjectName("viewpic");
    setCursor(InvisiblePointer());
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    image_->hide();
    label_->hide();
}

void PictureWindow::keyPressEvent(QKeyEvent* event) {
    if (events_.onKey) events_.onKey(KeyCharCode(*event));
    QWidget::keyPressEvent(event);
}

void PictureWindow::mousePressEvent(QMouseEvent* event) {
    if (events_.onContinue) events_.onContinue();
    QWidget::mousePressEvent(event);
}

// --- the host ---

PictureWindowHost::PictureWindowHost(ScriptWindowEvents events, std::function<QScreen*()> screen)
    : events_(std::move(events)), screen_(std::move(screen)) {}

PictureWindowHost::~PictureWindowHost() = default;

PictureWindow& PictureWindowHost::Ensure() {
    if (!window_) window_ = std::make_unique<PictureWindow>(events_);
    return *window_;
}

QScreen* PictureWindowHost::Screen() const {
    QScreen* screen = screen_ ? screen_() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QRect PictureWindowHost::ScreenGeometry() const {
    const QScreen* screen = Screen();
    return screen != nullptr ? screen->geometry() : QRect();
}

void PictureWindowHost::Show() {
    PictureWindow& window = Ensure();
    if (QScreen* screen = Screen()) {
        window.setScreen(screen);
        // Without a window manager full screen alone keeps the old size.
        window.setGeometry(screen->geometry());
    }
    window.showFullScreen();
    window.raise();
    window.activateWindow();
    window.setFocus(Qt::ActiveWindowFocusReason);
}

void PictureWindowHost::Hide() {
    if (window_) window_->hide();
}

bool PictureWindowHost::IsVisible() {
    return window_ && window_->isVisible();
}

void PictureWindowHost::HideImage() {
    PictureImage* image = Ensure().Image1();
    image->hide();
    // The next picture is decoded without this one still held.
    image->ClearPicture();
}

bool PictureWindowHost::LoadImage(const std::string& path, TwipSize* naturalSize) {
    Ensure();
    loaded_ = false;
    path_ = ToQString(path);
    preloaded_ = QImage();
    // A pipe without a writer would block the read for ever, a device may have no end.
    if (KindOf(path_) != FileKind::Regular) return false;
    // The header is enough to fit the picture; it is decoded once its shown size is known.
    const QSize size = ReadNaturalSize(path_, &preloaded_);
    if (size.isEmpty()) return false;
    natural_ = size;
    const QScreen* screen = Screen();
    naturalTwips_ = {PixelsToTwips(size.width(), screen), PixelsToTwips(size.height(), screen)};
    *naturalSize = naturalTwips_;
    loaded_ = true;
    return true;
}

bool PictureWindowHost::PlaceImage(const TwipRect& rect, bool stretch) {
    PictureWindow& window = Ensure();
    if (!loaded_) return false;
    const QScreen* screen = Screen();
    // Unscaled, the control takes the picture's own size in pixels, free of rounding.
    const bool scaled = stretch && TwipSize{rect.width, rect.height} != naturalTwips_;
    const QSize shownSize =
        scaled ? QSize(TwipsToPixels(rect.width, screen), TwipsToPixels(rect.height, screen))
               : natural_;
    const QRect target(QPoint(TwipsToPixels(rect.left, screen), TwipsToPixels(rect.top, screen)),
                       shownSize);
    const QRect onScreen = QRect(QPoint(0, 0), ScreenGeometry().size()).intersected(target);
    const QRect part =
        onScreen.translated(-target.topLeft()).intersected(QRect(QPoint(0, 0), shownSize));
    QImage picture;
    if (!part.isEmpty()) {
        // Decoded straight to the screen's real pixels: on a HiDPI screen a logical pixel is
        // several, and a picture decoded in logical pixels would be stretched when painted.
        const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
        const QSize deviceSize = ToDevicePixels(QRect(QPoint(0, 0), shownSize), ratio).size();
        const QRect devicePart = ToDevicePixels(part, ratio);
        picture = preloaded_.isNull() ? DecodeShownPart(path_, natural_, deviceSize, devicePart)
                                      : CutShownPart(preloaded_, deviceSize, devicePart);
        preloaded_ = QImage();
        if (picture.isNull()) return false;
        picture.setDevicePixelRatio(ratio);
    }
    PictureImage* image = window.Image1();
    image->setGeometry(target);
    image->SetPicture(std::move(picture), part);
    image->setAccessibleName(QFileInfo(path_).fileName());
    image->show();
    window.Label1()->raise();
    return true;
}

void PictureWindowHost::SetLabelText(const std::string& text) {
    QLabel* label = Ensure().Label1();
    label->setText(ToQString(text));
    label->adjustSize();
}

void PictureWindowHost::SetLabelVisible(bool visible) {
    Ensure().Label1()->setVisible(visible);
}

void PictureWindowHost::SetBackColour(ColourValue colour) {
    PictureWindow& window = Ensure();
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, ToQColor(colour));
    window.setPalette(colours);
}

}  // namespace corvelle
