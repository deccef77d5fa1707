#pragma once
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/seam/common_dialogs.h"
#include "platform/seam/message_boxes.h"

class QPrinter;
class QWidget;

namespace corvelle {

// The buttons and icon of a classic message box code.
QMessageBox::StandardButtons ButtonsForCode(int code);
QMessageBox::Icon IconForCode(int code);
int AnswerForButton(QMessageBox::StandardButton button);

// Message boxes, input boxes and the common dialogs on Qt's standard dialogs.
class QtDialogs : public MessageBoxes, public CommonDialogs {
public:
    QtDialogs();
    ~QtDialogs() override;
    // The window the modal dialogs belong to (the main window once it exists).
    void SetParentWindow(QWidget* parent) { parent_ = parent; }
    // The window the boxes belong to while it names one (a running script's window in front);
    // otherwise they belong to the active window.
    void SetOwnerWindow(std::function<QWidget*()> owner) { owner_ = std::move(owner); }

    int MsgBox(const std::string& text, int code, const std::string& title) override;
    int MsgBoxWithCheck(const std::string& text, int code, const std::string& title,
                        const std::string& checkLabel, bool* checked) override;
    InputBoxAnswer InputBox(const std::string& prompt, const std::string& title,
                            const std::string& defaultText) override;
    InputBoxAnswer PasswordBox(const std::string& prompt, const std::string& title) override;
    int ShowOpen(CommonDialog& dialog) override;
    int ShowSave(CommonDialog& dialog) override;
    int ShowPrinter(int flags) override;
    QPrinter& Printer();

private:
    int ShowFileDialog(CommonDialog& dialog, bool save);
    InputBoxAnswer AskText(const std::string& prompt, const std::string& title,
                           const std::string& defaultText, bool masked);
    QWidget* DialogParent() const;
    QPointer<QWidget> parent_;
    std::function<QWidget*()> owner_;
    std::unique_ptr<QPrinter> printer_;
};

// "Desc|pattern|Desc|pattern|" as Qt name filters.
QStringList NameFiltersFor(const std::string& filter);

}  // namespace corvelle
