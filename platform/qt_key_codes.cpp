#include "platform/qt_key_codes.h"

#include <QKeyEvent>

#include "platform/text_codec.h"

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
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
    }
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    const std::string bytes = FromQString(text.left(1));
    const int code = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front());
    return code == 0x1A && text.at(0) != QChar(0x1A) ? 0 : code;
}

}  // namespace corvelle
