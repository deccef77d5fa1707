#include "editor/editor_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "platform/text_codec.h"

namespace corvelle {

namespace {
constexpr QChar kLineSeparator(0x2028);
constexpr QChar kParagraphSeparator(0x2029);
}  // namespace

QString EditorBytesToWidgetText(const std::string& bytes) {
    QString text = ToQString(bytes);
    text.replace(QStringLiteral("\r\n"), QString(kParagraphSeparator));
    text.replace(QChar('\n'), kLineSeparator);
    text.replace(kParagraphSeparator, QChar('\n'));
    return text;
}

std::string WidgetRawTextToEditorBytes(const QString& rawText) {
    QString text = rawText;
    text.replace(kLineSeparator, QChar('\n'));
    text.replace(kParagraphSeparator, QStringLiteral("\r\n"));
    return FromQString(text);
}

void SetEditorBytes(QPlainTextEdit& editor, const std::string& bytes) {
    editor.setPlainText(EditorBytesToWidgetText(bytes));
}

std::string EditorBytes(const QPlainTextEdit& editor) {
    return WidgetRawTextToEditorBytes(editor.document()->toRawText());
}

}  // namespace corvelle
