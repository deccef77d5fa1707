#include "editor/editor_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <cstring>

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

}  // namespace

QString EditorBytesToWidgetText(const std::string& bytes) {
    // After folding, a CR is a line end (a lone CR counts as one, as the text box reads it).
    QString text = ToQString(FoldCrLf(bytes));
    Swap(text, u'\n', kLineSeparator, u'\r', u'\n');
    return text;
}

std::string WidgetRawTextToEditorBytes(const QString& rawText) {
    // Qt's UTF-8 conversion is vectorised; the separators come out as E2 80 A8 and E2 80 A9,
    // and memchr finds their first byte.
    const QByteArray utf8 = rawText.toUtf8();
    const char* data = utf8.constData();
    const auto size = static_cast<std::size_t>(utf8.size());
    std::string bytes;
    bytes.reserve(size + size / 16);
    std::size_t start = 0;
    while (start < size) {
        const void* found = std::memchr(data + start, '\xE2', size - start);
        const std::size_t at =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
        bytes.append(data + start, at - start);
        if (at == size) break;
        const std::string_view three(data + at, std::min<std::size_t>(3, size - at));
        if (three == "\xE2\x80\xA9") {
            bytes += "\r\n";
        } else if (three == "\xE2\x80\xA8") {
            bytes += '\n';
        } else {
            bytes.append(three);
        }
        start = at + three.size();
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
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
        } else if (u != kLineSeparator) {
            // Beyond ASCII: the whole line is converted, without its lone LFs.
            QString text = blockText.toString();
            text.remove(QChar(kLineSeparator));
            line = FromQString(text);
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
