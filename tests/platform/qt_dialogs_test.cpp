#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace corvelle {
namespace {

// Types into the next input box, notes how it shows what is typed, and presses OK.
struct TypeInto {
    QString name;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    explicit TypeInto(const QString& text) {
        QTimer::singleShot(0, [this, text] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            name = dialog->objectName();
            auto* field = dialog->findChild<QLineEdit*>();
            echo = field->echoMode();
            QTest::keyClicks(field, text);
            dialog->accept();
        });
    }
};

TEST(QtDialogs, PasswordBoxesMaskWhatIsTypedAndInputBoxesDoNot) {
    QtDialogs dialogs;
    {
        TypeInto typing("S3cret word");
        const InputBoxAnswer answer = dialogs.PasswordBox("Password?", "Tavrin 98");
        EXPECT_EQ(typing.name, "passwordbox");
        EXPECT_EQ(typing.echo, QLineEdit::Password);
        EXPECT_TRUE(answer.accepted);
        EXPECT_EQ(answer.text, "S3cret word");
    }
    {
        TypeInto typing("plain");
        const InputBoxAnswer answer = dialogs.InputBox("Title?", "Tavrin 98", "");
        EXPECT_EQ(typing.name, "inputbox");
        EXPECT_EQ(typing.echo, QLineEdit::Normal);
        EXPECT_EQ(answer.text, "plain");
    }
}

}  // namespace
}  // namespace corvelle
