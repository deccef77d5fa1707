/*
 * Stands in for the user and the system while a benchmark runs: one object implements the message
 * box, file dialog and system service interfaces and answers at once from path and password. Both
 * must be set before the command that asks for them.
 */
#pragma once
#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/seam/common_dialogs.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/system_services.h"

namespace corvelle::bench {

// The dialogs always choose one file and password boxes give one answer; nothing else is asked
// during the measured commands, and the system services do nothing.
class ChosenFile : public MessageBoxes, public CommonDialogs, public SystemServices {
public:
    std::string path;
    std::string password;
    // A message box is not expected during a measurement, so its text goes to stderr, apart from
    // the figures on stdout, and the answer is Cancel.
    int MsgBox(const std::string& text, int, const std::string&) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        return box::kAnswerCancel;
    }
    InputBoxAnswer InputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    InputBoxAnswer PasswordBox(const std::string&, const std::string&) override {
        return {true, password};
    }
    int ShowOpen(CommonDialog& dialog) override { return Choose(dialog); }
    int ShowSave(CommonDialog& dialog) override { return Choose(dialog); }
    int ShowPrinter(int) override { return kCancelError; }
    bool StartProcess(const std::string&, const std::string&) override { return false; }
    bool CopyFile(const std::string&, const std::string&, std::string*) override { return false; }
    DeleteResult DeleteFiles(const std::string&) override { return {}; }
    void Beep() override {}
    // Blocks until an event arrives instead of returning at once, so a caller that loops on it
    // does not spin; it needs some event still to come.
    void ProcessEvents() override {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    void EndProgram(int) override {}
    void SetBeforeEnd(std::function<void()>) override {}
    TwipSize ScreenSize() override { return {}; }
    void SetBusyPointer(bool) override {}

private:
    // Returning 0 reports a choice, in contrast to the kCancelError that ShowPrinter gives.
    int Choose(CommonDialog& dialog) {
        dialog.fileName = path;
        return 0;
    }
};

}  // namespace corvelle::bench
