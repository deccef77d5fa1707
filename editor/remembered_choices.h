#pragma once

namespace corvelle {

// Choices the user asked the program to keep between sessions, in the user's settings.

// The answer that Run gives "Check syntax before running?" by itself since the user ticked
// "Don't ask again" (Yes or No); 0 while Run asks.
int RememberedRunAnswer();
// Keeps a Yes or No; 0 forgets, so that Run asks again.
void RememberRunAnswer(int answer);

}  // namespace corvelle
