// The man page, as it is installed: it reads without a warning from groff, names every command
// of the command table with its help and example, and lists every key of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <string>

#include "editor/form1.h"
#include "engine/command_table.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

struct Rendered {
    QString text;      // as a terminal shows it, every run of white space made one blank
    QString warnings;  // what groff says of it
};

// Rendered as plain text on lines long enough that nothing is broken or hyphenated.
Rendered RenderManPage() {
    QProcess groff;
    groff.setProgram("groff");
    groff.setArguments({"-man", "-Tascii", "-ww", "-P-cbou", "-rLL=2000n", "-rHY=0",
                        QStringLiteral(CORVELLE_MAN_PAGE)});
    groff.start();
    if (!groff.waitForFinished(60000)) return {};
    QString text = QString::fromUtf8(groff.readAllStandardOutput());
    text.replace(QRegularExpression("\\s+"), " ");
    return {text, QString::fromUtf8(groff.readAllStandardError())};
}

// The text of one section: from its heading to the next.
QString Section(const QString& text, const QString& heading) {
    const qsizetype start = text.indexOf(" " + heading + " ");
    if (start < 0) return {};
    const QRegularExpression next(" [A-Z][A-Z ]+[A-Z] (?=[A-Z][a-z])");
    const QRegularExpressionMatch end = next.match(text, start + heading.size() + 2);
    return text.mid(start, end.hasMatch() ? end.capturedStart() - start : -1);
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(ManPage, ReadsCleanlyAndNamesEveryCommandWithItsHelpAndExample) {
    const Rendered page = RenderManPage();
    ASSERT_FALSE(page.text.isEmpty()) << "groff rendered nothing";
    EXPECT_EQ(page.warnings.toStdString(), "");
    const QString commands = Section(page.text, "COMMANDS");
    ASSERT_FALSE(commands.isEmpty()) << page.text.toStdString();
    for (const CommandEntry& command : CommandTable()) {
        SCOPED_TRACE(std::string(command.word));
        const QString entry =
            Text(command.word) + " " + Text(command.help) + " Example: " + Text(command.example);
        EXPECT_TRUE(commands.contains(entry)) << entry.toStdString();
    }
    for (const char* section : {"KEYS", "EXAMPLES"}) {
        EXPECT_FALSE(Section(page.text, section).isEmpty()) << section;
    }
}

TEST(ManPage, ListsEveryKeyOfTheMainWindow) {
    const QString keys = Section(RenderManPage().text, "KEYS");
    ASSERT_FALSE(keys.isEmpty());
    TestProgram test;
    int shortcuts = 0;
    for (const QAction* action : test.form1().findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            ++shortcuts;
            const QString name = key.toString(QKeySequence::PortableText);
            // Each key as a word of its own: Ctrl+A is not found inside Ctrl+Shift+A.
            const QRegularExpression word("(^|[ ,])" + QRegularExpression::escape(name) +
                                          "($|[ ,])");
            EXPECT_TRUE(keys.contains(word))
                << name.toStdString() << " (" << action->objectName().toStdString() << ", "
                << action->text().toStdString() << ")";
        }
    }
    EXPECT_GT(shortcuts, 0) << "the main window has keys";
}

}  // namespace
}  // namespace corvelle::testing
