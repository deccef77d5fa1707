#pragma once
#include <string>

namespace corvelle {

// Classic button-set and icon codes, added together: buttons OK 0, Yes/No/Cancel 3, Yes/No 4;
// icons critical 16, question 32, exclamation 48, information 64.
namespace box {
constexpr int kOk = 0;
constexpr int kYesNoCancel = 3;
constexpr int kYesNo = 4;
constexpr int kCritical = 16;
constexpr int kQuestion = 32;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;
// Answers.
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
}  // namespace box

// Title of every message and input box that has none of its own.
inline constexpr const char* kAppTitle = "Tavrin 98";

struct InputBoxAnswer {
    bool accepted = false;  // false: Cancel or closed; text is then empty
    std::string text;       // UTF-8
};

// Modal message and input boxes. Texts are UTF-8.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Returns the answer code (1 OK, 2 Cancel, 6 Yes, 7 No).
    virtual int MsgBox(const std::string& text, int code, const std::string& title) = 0;
    virtual InputBoxAnswer InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) = 0;
    // An input box for a secret: what is typed is not shown, and there is no default text.
    virtual InputBoxAnswer PasswordBox(const std::string& prompt, const std::string& title) = 0;
    // A message box with a check box under its text ("Don't ask again"); *checked tells how the
    // user left it. Boxes that have no check box ask without one.
    virtual int MsgBoxWithCheck(const std::string& text, int code, const std::string& title,
                                const std::string& checkLabel, bool* checked) {
        *checked = false;
        (void)checkLabel;
        return MsgBox(text, code, title);
    }
};

}  // namespace corvelle
