/*
 * Names the character codes that KeyCharCode returns for Enter and Escape.
 */
#pragma once

namespace corvelle {

inline constexpr int kEnterCode = 13;
inline constexpr int kEscapeCode = 27;

}  // namespace corvelle
