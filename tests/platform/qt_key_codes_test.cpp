/*
 * Builds key press events by hand and compares the code KeyCharCode gives for each with a table,
 * so plain, keypad, control and textless keys can be tested without a window or a keyboard.
 */
#include "platform/qt_key_codes.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace corvelle {
namespace {

TEST(KeyCharCode, GivesTheCodeTheScriptSees) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // For a key with text the expected code is the character's Windows-1252 byte, so the euro
        // sign U+20AC gives 0x80 while U+00E9 keeps 0xE9. Keys with empty text, such as F5, give
        // 0.
        int code;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
        {Qt::Key_Return, Qt::NoModifier, "\r", kEnterCode},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", kEnterCode},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", kEscapeCode},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 3},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 26},
        {Qt::Key_Shift, Qt::ShiftModifier, "", 0},
        {Qt::Key_Control, Qt::ControlModifier, "", 0},
        {Qt::Key_F5, Qt::NoModifier, "", 0},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), 0x80},
        {Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0xE9},
        // Outside the code page: no character to give.
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0416)), 0},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(KeyCharCode(event), c.code) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace corvelle
