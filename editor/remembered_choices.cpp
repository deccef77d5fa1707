#include "editor/remembered_choices.h"

#include <QSettings>

#include "platform/seam/message_boxes.h"

namespace corvelle {

namespace {
constexpr const char* kRunAnswer = "run/checkSyntaxAnswer";
}

int RememberedRunAnswer() {
    const int answer = QSettings().value(kRunAnswer, 0).toInt();
    return answer == box::kAnswerYes || answer == box::kAnswerNo ? answer : 0;
}

void RememberRunAnswer(int answer) {
    QSettings settings;
    if (answer == 0) {
        settings.remove(kRunAnswer);
    } else {
        settings.setValue(kRunAnswer, answer);
    }
    settings.sync();  // the program may end at once, without the settings' own flush
}

}  // namespace corvelle
