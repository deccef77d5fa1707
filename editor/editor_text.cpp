#include "editor/editor_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <cstdint>
#include <cstring>

#include "engine/script_lines.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

// Long scripts make these conversions hot: they are single passes, without QString::replace
// and its two-character pattern.

// CR LF -> CR; everything else as it is.
std::string FoldCrLf(const std::string& bytes) {
    std::string folded;
    folded.reserve(bytes.size());
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const void* found = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        const char* cr = found ? static_cast<const char*>(found) : end;
        folded.append(p, cr);
        if (cr == end) break;
        folded += '\r';
        p = cr + 1;
        if (p < end && *p == '\n') ++p;
    }
    return folded;
}

void Swap(QString& text, char16_t from1, char16_t to1, char16_t from2, char16_t to2) {
    for (QChar& c : text) {
        if (c.unicode() == from1) {
            c = QChar(to1);
        } else if (c.unicode() == from2) {
            c = QChar(to2);
        }
    }
}

bool IsSeparatorOrQuestionMark(char16_t c) {
    return c == u'?' || c == kLineSeparator || c == kParagraphSeparator;
}

std::string ConvertSlowly(const QString& rawText) {
    QString text = rawText;
    text.replace(QChar(kLineSeparator), QChar('\n'));
    text.replace(QChar(kParagraphSeparator), QStringLiteral("\r\n"));
    return FromQString(text);
}

}  // namespace

QString EditorBytesToWidgetText(const std::string& bytes) {
    // After folding, a CR is a line end (a lone CR counts as one, as the text box reads it).
    QString text = ToQString(FoldCrLf(bytes));
    Swap(text, u'\n', kLineSeparator, u'\r', u'\n');
    return text;
}

std::string WidgetRawTextToEditorBytes(const QString& rawText) {
    // Qt's Latin-1 conversion is vectorised; it leaves '?' for every character above 0xFF, the
    // line and paragraph separators among them, and memchr finds those.
    const QByteArray latin1 = rawText.toLatin1();
    if (HasWindows1252OnlyBytes(
            std::string_view(latin1.constData(), static_cast<std::size_t>(latin1.size())))) {
        return ConvertSlowly(rawText);
    }
    const char* data = latin1.constData();
    const auto size = static_cast<std::size_t>(latin1.size());
    std::string bytes;
    bytes.reserve(size + size / 16);
    std::size_t start = 0;
    while (start < size) {
        const void* found = std::memchr(data + start, '?', size - start);
        const std::size_t at =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
        bytes.append(data + start, at - start);
        if (at == size) break;
        std::size_t next = at + 1;
        const char16_t c = rawText[at].unicode();
        if (c == u'?') {
            bytes += '?';
        } else if (c == kParagraphSeparator) {
            bytes += "\r\n";
        } else if (c == kLineSeparator) {
            bytes += '\n';
        } else {
            // Outside Latin-1: through the code page converter, a run at a time.
            while (next < size && data[next] == '?' &&
                   !IsSeparatorOrQuestionMark(rawText[next].unicode())) {
                ++next;
            }
            AppendFromQString(bytes, QStringView(rawText).mid(at, next - at));
        }
        start = next;
    }
    return bytes;
}

void BlockTextToScriptLine(QStringView blockText, std::string& line) {
    // Written through a pointer: appending a character at a time cost as much as judging the
    // line does.
    line.resize(static_cast<std::size_t>(blockText.size()));
    char* out = line.data();
    for (const QChar c : blockText) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = static_cast<char>(u);
        } else if (u != kLineSeparator) {
            // Beyond Latin-1: the code page converter takes the whole line.
            QString text = blockText.toString();
            text.replace(QChar(kLineSeparator), QChar('\n'));
            const std::string bytes = FromQString(text);
            // A block holds no CR LF, so it is all one last line, cut as a run cuts it.
            ScriptLines(bytes).Last(line);
            return;
        }
        // A lone LF kept inside the line is dropped, as a run drops it.
    }
    line.resize(static_cast<std::size_t>(out - line.data()));
}

std::string BlockTextToScriptLine(QStringView blockText) {
    std::string line;
    BlockTextToScriptLine(blockText, line);
    return line;
}

void SetEditorBytes(QPlainTextEdit& editor, const std::string& bytes) {
    editor.setPlainText(EditorBytesToWidgetText(bytes));
}

std::string EditorBytes(const QPlainTextEdit& editor) {
    return WidgetRawTextToEditorBytes(editor.document()->toRawText());
}

}  // namespace corvelle
