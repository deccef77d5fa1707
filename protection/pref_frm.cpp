#include "protection/pref_frm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "platform/qt_window_style.h"
#include "platform/text_codec.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

struct Box {
    int left, top, width, height;  // twips
};

void Place(QWidget& widget, const Box& box) {
    widget.setGeometry(TwipsToPixels(box.left), TwipsToPixels(box.top), TwipsToPixels(box.width),
                       TwipsToPixels(box.height));
}

constexpr int kWidth = 3885;
constexpr int kHeight = 1035;

// Said plainly where the passwords are set: the cipher keeps a script from casual reading, but
// its key is part of the program and the passwords travel inside the file.
constexpr const char* kEditTip =
    "Asked for before a protected file opens for editing. It is stored inside the file. "
    "Protection only hides the script from casual reading; it is not encryption.";
constexpr const char* kRunTip =
    "Asked for before a protected file runs from the command line; empty: it runs without one. "
    "It is stored inside the file. Protection only hides the script from casual reading; it is "
    "not encryption.";

// The layout is fixed in twips; a caption wider than its box in this font is drawn a little
// smaller rather than cut off by the field beside it.
void FitText(QLabel& label) {
    QFont font = label.font();
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font).horizontalAdvance(label.text()) > label.width() - 2) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label.setFont(font);
}

QLineEdit* PasswordField(QWidget& parent, const char* name, const Box& box, const char* tip) {
    auto* field = new QLineEdit(&parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet("lineedit-password-character: 42");  // every character shown as "*"
    field->setToolTip(tip);
    Place(*field, box);
    return field;
}

}  // namespace

PrefFRM::PrefFRM(ProtectionState& state, QWidget& mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      mainWindow_(&mainWindow),
      text1_(PasswordField(*this, "Text1", {1170, 0, 2715, 285}, kEditTip)),
      text2_(PasswordField(*this, "Text2", {1170, 300, 2715, 285}, kRunTip)) {
    setObjectName("PrefFRM");
    setWindowTitle("Preferences");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildLayout();
    // Owned by the main window for the window manager, so that it stays out of the task bar; not
    // its child, which would be disabled with it.
    winId();
    if (QWindow* owner = mainWindow.windowHandle()) windowHandle()->setTransientParent(owner);
    // Load: centred, with the current passwords.
    CentreOnScreen(*this);
    text1_->setText(ToQString(state_.editPassword));
    text2_->setText(ToQString(state_.runPassword));
}

void PrefFRM::BuildLayout() {
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
    const struct {
        const char* name;
        const char* caption;
        Box box;
    } labels[] = {{"Label1_0", "Edit Password", {0, 30, 1185, 225}},
                  {"Label1_1", "Run Password", {0, 330, 1185, 225}}};
    for (const auto& l : labels) {
        auto* label = new QLabel(l.caption, this);
        label->setObjectName(l.name);
        Place(*label, l.box);
        FitText(*label);
    }
    text1_->setAccessibleName("Edit Password");
    text2_->setAccessibleName("Run Password");
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Command1");
    Place(*ok, {2130, 660, 885, 315});
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Command2");
    Place(*cancel, {3000, 660, 885, 315});
    connect(ok, &QPushButton::clicked, this, [this] {
        TakePasswords();
        close();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void PrefFRM::TakePasswords() {
    state_.editPassword = FromQString(text1_->text());
    state_.runPassword = FromQString(text2_->text());
}

PrefFRM* PrefFRM::Open(ProtectionState& state, QWidget& mainWindow) {
    auto* dialog = new PrefFRM(state, mainWindow);
    mainWindow.setEnabled(false);
    dialog->show();
    return dialog;
}

// Unload, however the dialog closes (Ok, Cancel, the close box, Escape).
void PrefFRM::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (mainWindow_.isNull()) return;
    mainWindow_->setEnabled(true);
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

}  // namespace corvelle
