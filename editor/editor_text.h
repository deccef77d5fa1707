#pragma once
#include <QString>
#include <QStringView>
#include <string>

class QPlainTextEdit;

namespace corvelle {

// The editor text is UTF-8 with lines joined by CR LF; a lone LF may stand inside a
// line. In the widget each line is a block and a lone LF is a line separator (U+2028), so both
// survive display and come back unchanged.
QString EditorBytesToWidgetText(const std::string& bytes);
std::string WidgetRawTextToEditorBytes(const QString& rawText);

// One block's text as the line that a run or check hands over: a lone LF inside it is dropped.
std::string BlockTextToScriptLine(QStringView blockText);
// The same into line, whose storage is used again: judging a long text line by line.
void BlockTextToScriptLine(QStringView blockText, std::string& line);

void SetEditorBytes(QPlainTextEdit& editor, const std::string& bytes);
std::string EditorBytes(const QPlainTextEdit& editor);

}  // namespace corvelle
