/*
 * Turns findings into plain lines or into elements of one JSON array, and writes each to a stream
 * as it comes. The writer remembers only whether something has been written, which decides the
 * brackets and commas. Finish comes once, after the last Write, because it closes the array.
 */
#include "app/finding_report.h"

#include "platform/text_codec.h"

namespace corvelle {

namespace {

// A JSON string of UTF-8 text, quotes included. Bytes that are not UTF-8 come from a name the
// system gave, and JSON cannot hold them: they are shown as the replacement character.
std::string JsonString(std::string_view text) {
    const QByteArray utf8 = ToQString(text).toUtf8();
    std::string json = "\"";
    for (const char c : utf8) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would pass for
        // control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

const char* SeverityName(const Finding& finding) {
    return finding.waiting ? "note" : VerdictName(finding.severity);
}

}  // namespace

std::string FindingLine(const Finding& finding) {
    std::string line(finding.file);
    line += ':';
    line += std::to_string(finding.line);
    line += ": ";
    line += SeverityName(finding);
    line += ": ";
    line += finding.message;
    if (!finding.starts.empty()) line += " starts=" + finding.starts;
    return line;
}

std::string FindingJson(const Finding& finding) {
    std::string json = "{\"file\": " + JsonString(finding.file) +
                       ", \"line\": " + std::to_string(finding.line) + ", \"severity\": \"" +
                       SeverityName(finding) + "\", \"message\": " + JsonString(finding.message);
    if (!finding.starts.empty()) json += ", \"starts\": " + JsonString(finding.starts);
    return json + "}";
}

FindingWriter::FindingWriter(std::FILE* stream, bool json) : stream_(stream), json_(json) {}

void FindingWriter::Write(const Finding& finding) {
    std::string text;
    if (json_) {
        // The separator goes before a finding, since the last one is not known in advance: two
        // findings give "[", the first, ",", the second, and Finish adds "]".
        text = (first_ ? "[\n  " : ",\n  ") + FindingJson(finding);
    } else {
        text = FindingLine(finding) + '\n';
    }
    first_ = false;
    std::fwrite(text.data(), 1, text.size(), stream_);
}

bool FindingWriter::Finish() {
    if (json_) std::fputs(first_ ? "[]\n" : "\n]\n", stream_);
    // The stream's error flag stays set, so a failed fwrite in an earlier Write is noticed here.
    return std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
}

}  // namespace corvelle
