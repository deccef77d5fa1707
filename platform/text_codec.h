#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvelle {

// The program's texts are UTF-8 (see engine/script_encoding.h): the lines a run carries out,
// the editor's text, messages, and paths, which are then the bytes QFile::encodeName gives.

// True when bytes hold a byte above 0x7F. Text without one (nearly all script text) is ASCII and
// converts byte for byte, which is fast.
bool HasNonAsciiBytes(std::string_view bytes);

// The one place where the program's text meets Qt's. Any thread may convert.
QString ToQString(std::string_view bytes);

// Items of text gathered as they come and then handed out as one string each. The strings
// share one block, allocated for them all instead of one allocation each; the block is freed
// with the last of them, and a string changed while others share it gets a copy of its own, as
// any shared string does.
class SharedItemStrings {
public:
    SharedItemStrings() = default;
    ~SharedItemStrings();
    SharedItemStrings(const SharedItemStrings&) = delete;
    SharedItemStrings& operator=(const SharedItemStrings&) = delete;

    // Converts as ToQString does.
    void Append(std::string_view bytes);
    std::size_t Count() const { return count_; }
    // Characters gathered so far, counting one after each item.
    std::size_t Characters() const { return static_cast<std::size_t>(used_); }
    // Appends every item gathered to strings, in order, and starts afresh.
    void MoveInto(QStringList& strings);
    // Hands every item gathered to take, in order, and starts afresh: take copies what it keeps.
    // Cheaper than MoveInto for that: the list's own references go all at once.
    void HandOut(const std::function<void(const QStringList&)>& take);
    void Clear();

private:
    void AppendSlowly(std::string_view bytes);
    // MoveInto with items to move; returns the block their strings share.
    QTypedArrayData<char16_t>* MoveBlockInto(QStringList& strings);
    char16_t* Room(qsizetype characters);
    // The item of this many characters just written at the end is one of them now; Room
    // was made for it.
    void Commit(qsizetype characters) {
        data_[used_ + characters] = u'\0';
        ends_[count_++] = used_ + characters;
        used_ += characters + 1;
    }
    void Grow(qsizetype needed);

    QTypedArrayData<char16_t>* block_ = nullptr;
    char16_t* data_ = nullptr;
    qsizetype used_ = 0;
    qsizetype capacity_ = 0;
    // A new block starts a little larger than the last one was when handed out.
    qsizetype nextCapacity_ = 0;
    // Where each of the first count_ items ends in the block, its terminating NUL excluded;
    // sized ahead, so that an item is noted without a check.
    std::vector<qsizetype> ends_;
    std::size_t count_ = 0;
    // The list HandOut gives; kept, so that its room serves every hand-out.
    QStringList handed_;
};
// Qt's text as the program's; nothing is lost.
std::string FromQString(const QString& text);
// The same, appended to bytes: converts part of a long text without copying it first.
void AppendFromQString(std::string& bytes, QStringView text);

}  // namespace corvelle
