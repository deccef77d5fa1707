#pragma once
#include "platform/seam/key_codes.h"

class QKeyEvent;

namespace corvelle {

// The character code a key press delivers to the script windows: 1 to 255 (Enter 13, Escape 27,
// Backspace 8, Ctrl+letter 1 to 26, printable characters their Windows-1252 code), 0 for keys
// without a character.
int KeyCharCode(const QKeyEvent& event);

}  // namespace corvelle
