/*
 * Turns a key press into a one-byte character code, trying the fixed keys first, then Ctrl+letter,
 * then the typed text.
 */
#include "platform/qt_key_codes.h"

#include <QKeyEvent>
#include <QStringEncoder>

namespace corvelle {

int KeyCharCode(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Escape:
            return kEscapeCode;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnterCode;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
    }
    if (event.modifiers() & Qt::ControlModifier) {
        const int key = event.key();
        // Ctrl+C gives 67 - 65 + 1 = 3; Ctrl with a key outside A to Z goes on to its text.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
    }
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    // Character codes are those of the Windows-1252 code page; a key beyond it has none.
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text.left(1));
    if (encoder.hasError() || bytes.isEmpty()) return 0;
    // Plain char may be signed: é, byte 0xE9, would then come out as -23 instead of 233.
    return static_cast<unsigned char>(bytes.front());
}

}  // namespace corvelle
