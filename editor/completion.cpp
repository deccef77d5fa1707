#include "editor/completion.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "editor/command_inserter.h"
#include "editor/editor_text.h"
#include "platform/font_families.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

enum ListKind { kWordList = 1, kFileList = 2, kFontList = 3 };

// A folder of 100,000 entries must not make a list that takes long to show.
constexpr std::size_t kMostShown = 100;
// The longest command word has eight letters; behind the answer prefix, a caret further right
// cannot be in a word that completion offers.
constexpr long kLastWordColumn = 2 + 8;
// Enough of a line to hold the answer prefix and any command word.
constexpr int kHeadBytes = 64;

// Scintilla's list separates items by a character no offer holds (names with line breaks are
// never offered) and must not read "?" in a file name as the start of an image number.
constexpr char kSeparator = '\n';
constexpr char kNoTypeSeparator = '\x1e';

bool IsAsciiLetter(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The entries of a folder, in batches: the first few at once, then every 4096 or every tenth
// of a second; at the end all of them, sorted.
void ListFolder(const QString& folder, const std::atomic<bool>& stop,
                const std::function<void(std::vector<FolderEntry>, bool)>& deliver) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::vector<FolderEntry> all;
    std::vector<FolderEntry> batch;
    std::size_t batchSize = 64;
    QElapsedTimer clock;
    clock.start();
    while (!stop && it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        FolderEntry entry{FromQString(info.fileName()), info.isDir(),
                          info.isFile() && info.isExecutable()};
        batch.push_back(entry);
        all.push_back(std::move(entry));
        if (batch.size() >= batchSize || clock.elapsed() >= 100) {
            deliver(std::move(batch), false);
            batch.clear();
            batchSize = 4096;
            clock.restart();
        }
    }
    if (stop) return;
    FileOffers::Sort(all);
    deliver(std::move(all), true);
}

std::vector<std::string> PictureSuffixes() {
    std::vector<std::string> suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        suffixes.push_back(format.toLower().toStdString());
    }
    return suffixes;
}

// The index in a script line of the byte at offset of its widget bytes, which may hold the lone
// CRs and LFs that a run drops.
std::size_t ScriptIndex(std::string_view widgetBytes, long offset) {
    const std::string_view before = widgetBytes.substr(0, static_cast<std::size_t>(offset));
    return before.size() -
           static_cast<std::size_t>(std::count_if(before.begin(), before.end(),
                                                  [](char c) { return c == '\r' || c == '\n'; }));
}

bool OpensMixer(const CommandEntry& command) {
    const std::string key = InsertedWord(command);
    const auto entries = InsertEntries();
    return std::any_of(entries.begin(), entries.end(), [&key](const InsertEntry& entry) {
        return entry.key == key && entry.from == ArgumentFrom::kPicker &&
               entry.frame == PickerFrame::kColour;
    });
}

}  // namespace

// The script line the caret is on, as a run reads it, and the caret's place in it.
class Completion::CaretLine {
public:
    explicit CaretLine(const QsciScintilla& editor)
        : caretPosition_(static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETCURRENTPOS))),
          span_(ScriptLineAround(
              editor, static_cast<int>(
                          Sci(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, caretPosition_)))),
          widgetBytes_(ReadRange(editor, span_.start, span_.end)),
          text_(widgetBytes_, 0, static_cast<int>(widgetBytes_.size())) {
        caret_ = ScriptIndex(widgetBytes_, caretPosition_ - span_.start);
    }
    CaretLine(const CaretLine&) = delete;
    CaretLine& operator=(const CaretLine&) = delete;

    std::string_view Bytes() const { return text_.Bytes(); }
    std::size_t Caret() const { return caret_; }
    int PositionOf(std::size_t index) const { return span_.start + text_.PositionOf(index); }
    // The caret's column on its widget line.
    static long Column(const QsciScintilla& editor) {
        const long caret = Sci(editor, QsciScintillaBase::SCI_GETCURRENTPOS);
        const long line = Sci(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
        return caret - Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    }

    static std::string ReadRange(const QsciScintilla& editor, int start, int end) {
        std::string bytes(static_cast<std::size_t>(end - start) + 1, '\0');
        editor.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, static_cast<long>(start),
                             static_cast<long>(end), bytes.data());
        bytes.pop_back();
        return bytes;
    }

private:
    int caretPosition_;
    ScriptLineSpan span_;
    std::string widgetBytes_;
    ScriptLineText text_;
    std::size_t caret_ = 0;
};

struct Completion::Listing {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::thread thread;
};

Completion::Completion(QsciScintilla& editor, std::function<std::string()> folder)
    : QObject(&editor), editor_(editor), folder_(std::move(folder)) {
    editor_.installEventFilter(this);
    connect(&editor_, &QsciScintilla::cursorPositionChanged, this, &Completion::UpdateHint);
    connect(&editor_, QOverload<const char*, int>::of(&QsciScintillaBase::SCN_USERLISTSELECTION),
            this, [this](const char* text, int id) {
                if (ours_ && id == kind_) TakeShown(text);
            });
}

Completion::~Completion() {
    for (const auto& listing : listings_) listing->stop = true;
    for (const auto& listing : listings_) listing->thread.join();
}

void Completion::SetAutomatic(bool on) {
    automatic_ = on;
    UpdateHint();
}

bool Completion::ListShown() const {
    return ours_ && Sci(editor_, QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

bool Completion::KeyPressed(QKeyEvent& event) {
    shownBeforeKey_ = ListShown();
    // Scintilla moves the selection by what it takes for the typed word; it is put back.
    const long current =
        shownBeforeKey_ && moved_ ? Sci(editor_, QsciScintillaBase::SCI_AUTOCGETCURRENT) : -1;
    selectedBeforeKey_ = current >= 0 ? shown_.value(current) : QString();
    if (editor_.isReadOnly()) return false;  // a text is loading
    if (event.key() == Qt::Key_Space && event.modifiers() == Qt::ControlModifier) {
        ShowOffers();
        return true;
    }
    if (!shownBeforeKey_) return false;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            if (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::KeypadModifier) {
                Close();
                return false;
            }
            return TakeOnKey();
        case Qt::Key_Escape:
            Close();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            moved_ = true;
            return false;
        case Qt::Key_Home:
        case Qt::Key_End:
            // The list would move to its first or last offer; these keys are the text's.
            Close();
            return false;
        default:
            return false;
    }
}

void Completion::KeyHandled(QKeyEvent& event) {
    if (editor_.isReadOnly()) return;
    const QString text = event.text();
    const bool typed = !text.isEmpty() && text.back().isPrint() &&
                       (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool erased = event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
    if ((shownBeforeKey_ || filesPending_) && (typed || erased)) {
        asked_ = false;
        Refresh();
        return;
    }
    if (!automatic_ || !typed) return;
    asked_ = false;
    const QChar last = text.back();
    if (last == '/') {
        const CaretLine line(editor_);
        const CompletionSite site = FindCompletionSite(line.Bytes(), line.Caret());
        if (site.kind == CompletionKind::kFileName) {
            listedFolder_.clear();  // a folder opened anew is listed anew
            ShowFiles(line, site);
        }
    } else if (IsAsciiLetter(last) && CaretLine::Column(editor_) <= kLastWordColumn) {
        const CaretLine line(editor_);
        const CompletionSite site = FindCompletionSite(line.Bytes(), line.Caret());
        // Only at the end of the letters typed: a word being changed inside is left alone.
        const std::size_t letters =
            site.end > site.start && line.Bytes()[site.end - 1] == '.' ? site.end - 1 : site.end;
        if (site.kind == CompletionKind::kCommandWord && site.typed.size() >= 2 &&
            line.Caret() == letters) {
            ShowWords(site);
        }
    }
}

void Completion::ShowOffers() {
    if (editor_.isReadOnly()) return;
    listedFolder_.clear();
    asked_ = true;
    Refresh();
}

void Completion::Refresh() {
    const CaretLine line(editor_);
    const CompletionSite site = FindCompletionSite(line.Bytes(), line.Caret());
    switch (site.kind) {
        case CompletionKind::kCommandWord:
            return ShowWords(site);
        case CompletionKind::kFontName:
            return ShowFonts(site);
        case CompletionKind::kFileName:
            return ShowFiles(line, site);
        case CompletionKind::kNone:
            return Close();
    }
}

void Completion::ShowWords(const CompletionSite& site) {
    const CaretLine line(editor_);
    std::vector<Offer> offers;
    for (const CommandEntry* command : OfferedCommands(site.typed)) {
        offers.push_back({ToQString(command->word) + "  " + ToQString(command->help),
                          ReplacementForWord(site, *command)});
    }
    Show(std::move(offers), kWordList, line);
}

void Completion::ShowFonts(const CompletionSite& site) {
    if (!fontsRead_) {
        // By the names the font picker lists: each family once, without its foundry.
        fonts_ = FontFamilies();
        fontsRead_ = true;
    }
    const CaretLine line(editor_);
    const QString typed = ToQString(site.typed);
    std::vector<Offer> offers;
    for (const QString& family : std::as_const(fonts_)) {
        if (!family.startsWith(typed, Qt::CaseInsensitive)) continue;
        offers.push_back({family, ReplacementForFont(site, FromQString(family))});
        if (offers.size() >= kMostShown) break;
    }
    Show(std::move(offers), kFontList, line);
}

void Completion::ShowFiles(const CaretLine& line, const CompletionSite& site) {
    const QString folder = ResolveFolder(site.folder);
    if (folder != listedFolder_) StartListing(folder);
    if (!suffixesRead_) {
        pictureSuffixes_ = PictureSuffixes();
        suffixesRead_ = true;
    }
    const FileOffers rules(site, pictureSuffixes_);
    std::vector<FolderEntry> matches;
    for (const FolderEntry& entry : entries_) {
        if (!rules.Offers(entry)) continue;
        matches.push_back(entry);
        // Once complete, the entries are in order already.
        if (listingComplete_ && matches.size() >= kMostShown) break;
    }
    if (!listingComplete_ && matches.size() > kMostShown) {
        std::nth_element(matches.begin(), matches.begin() + kMostShown, matches.end(),
                         FileOffers::Before);
        matches.resize(kMostShown);
    }
    if (!listingComplete_) FileOffers::Sort(matches);
    std::vector<Offer> offers;
    for (const FolderEntry& entry : matches) {
        offers.push_back({ToQString(entry.name) + (entry.folder ? "/" : ""),
                          ReplacementForEntry(site, entry, line.Bytes()), entry.folder});
    }
    const bool pending = !listingComplete_;
    entriesOffered_ = entries_.size();
    completeOffered_ = listingComplete_;
    Show(std::move(offers), kFileList, line);
    filesPending_ = pending;
}

void Completion::Show(std::vector<Offer> offers, int kind, const CaretLine& line) {
    // Nothing to offer, or only what the line already reads (which is still shown, with its
    // help, when asked for).
    if (offers.empty() ||
        (!asked_ && offers.size() == 1 && AlreadyReads(line.Bytes(), offers.front().replacement))) {
        return Close();
    }
    QStringList shown;
    for (const Offer& offer : offers) shown << offer.shown;
    offeredLine_ = line.Bytes();
    offeredCaret_ = line.Caret();
    offers_ = std::move(offers);
    using B = QsciScintillaBase;
    if (ListShown() && kind == kind_ && shown == shown_) {
        // The same list again: only the selection, which Scintilla moved by what it takes for
        // the typed word, is put back; making the list anew would cost more than the key.
        const QString selected =
            moved_ && shown_.contains(selectedBeforeKey_) ? selectedBeforeKey_ : shown_.front();
        editor_.SendScintilla(B::SCI_AUTOCSELECT, selected.toUtf8().constData());
        return;
    }
    shown_ = shown;
    kind_ = kind;
    Sci(editor_, B::SCI_AUTOCSETSEPARATOR, kSeparator);
    Sci(editor_, B::SCI_AUTOCSETTYPESEPARATOR, kNoTypeSeparator);
    Sci(editor_, B::SCI_AUTOCSETORDER, B::SC_ORDER_CUSTOM);
    Sci(editor_, B::SCI_AUTOCSETAUTOHIDE, 0);
    Sci(editor_, B::SCI_AUTOCSETCANCELATSTART, 0);
    Sci(editor_, B::SCI_AUTOCSETIGNORECASE, 1);
    Sci(editor_, B::SCI_AUTOCSETMAXHEIGHT, 10);
    const QByteArray list = shown_.join(QChar(kSeparator)).toUtf8();
    editor_.SendScintilla(B::SCI_USERLISTSHOW, static_cast<std::uintptr_t>(kind), list.constData());
    ours_ = true;
    const qsizetype selected =
        selectedBeforeKey_.isEmpty() ? -1 : shown_.indexOf(selectedBeforeKey_);
    if (selected > 0) {
        editor_.SendScintilla(B::SCI_AUTOCSELECT, selectedBeforeKey_.toUtf8().constData());
    }
}

void Completion::Close() {
    filesPending_ = false;
    moved_ = false;
    if (ListShown()) Sci(editor_, QsciScintillaBase::SCI_AUTOCCANCEL);
    ours_ = false;
    offers_.clear();
    shown_.clear();
}

bool Completion::TakeOnKey() {
    const long current = Sci(editor_, QsciScintillaBase::SCI_AUTOCGETCURRENT);
    if (current < 0 || static_cast<std::size_t>(current) >= offers_.size()) {
        Close();
        return false;
    }
    const CaretLine line(editor_);
    if (AlreadyReads(line.Bytes(), offers_[static_cast<std::size_t>(current)].replacement)) {
        Close();  // the key is the text's: Enter breaks the line
        return false;
    }
    return Take(static_cast<int>(current));
}

bool Completion::Take(int index) {
    const Offer offer = offers_.at(static_cast<std::size_t>(index));
    Close();
    selectedBeforeKey_.clear();
    const CaretLine line(editor_);
    if (line.Bytes() != offeredLine_ || line.Caret() != offeredCaret_) return false;
    const Replacement& r = offer.replacement;
    const int from = line.PositionOf(r.start);
    const int to = line.PositionOf(r.end);
    using B = QsciScintillaBase;
    // One step for Undo.
    editor_.beginUndoAction();
    Sci(editor_, B::SCI_SETTARGETRANGE, from, to);
    editor_.SendScintilla(B::SCI_REPLACETARGET, static_cast<std::uintptr_t>(r.text.size()),
                          r.text.c_str());
    editor_.endUndoAction();
    Sci(editor_, B::SCI_GOTOPOS, from + static_cast<long>(r.text.size()));
    if (offer.folder) ShowOffers();  // goes on into the folder
    return true;
}

void Completion::TakeShown(const char* text) {
    const QString shown = ToQString(text);
    const auto found = std::find_if(offers_.begin(), offers_.end(),
                                    [&shown](const Offer& offer) { return offer.shown == shown; });
    if (found != offers_.end()) Take(static_cast<int>(found - offers_.begin()));
}

void Completion::UpdateHint() {
    if (!automatic_ || !editor_.hasFocus()) return SetHint({});
    // The word decides, so only the head of the line is read: a keystroke at the end of a
    // line of megabytes costs no more than one in a short line.
    const long caret = Sci(editor_, QsciScintillaBase::SCI_GETCURRENTPOS);
    const ScriptLineSpan span = ScriptLineAround(
        editor_, static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_LINEFROMPOSITION, caret)));
    const int headEnd = std::min(span.end, span.start + kHeadBytes);
    const std::string head = CaretLine::ReadRange(editor_, span.start, headEnd);
    const ScriptLineText text(head, 0, static_cast<int>(head.size()));
    // The caret's index in the script line; beyond the head it is beyond any word.
    std::size_t index = std::string::npos;
    if (caret - span.start <= static_cast<long>(head.size())) {
        index = ScriptIndex(head, caret - span.start);
    }
    const CommandEntry* command = ArgumentCommandAt(text.Bytes(), index);
    if (command == nullptr) return SetHint({});
    QString hint = ToQString(ArgumentHint(*command));
    // Short enough for the status bar beside the encoding at the window's first width.
    if (OpensMixer(*command)) hint += "  Ctrl+E: mixer";
    SetHint(hint);
}

void Completion::SetHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    emit HintChanged(hint_);
}

QString Completion::ResolveFolder(std::string_view typedFolder) const {
    const QString typed = ToQString(typedFolder);
    if (typed.startsWith('/')) return QDir::cleanPath(typed);
    QString base = ToQString(folder_ ? folder_() : std::string());
    if (base.isEmpty()) base = QDir::currentPath();
    return QDir::cleanPath(QDir(base).filePath(typed));
}

void Completion::StartListing(const QString& folder) {
    for (const auto& listing : listings_) listing->stop = true;
    std::erase_if(listings_, [](const std::unique_ptr<Listing>& listing) {
        if (!listing->done) return false;
        listing->thread.join();
        return true;
    });
    listedFolder_ = folder;
    entries_.clear();
    listingComplete_ = false;
    const int generation = ++generation_;
    auto listing = std::make_unique<Listing>();
    Listing* running = listing.get();
    running->thread = std::thread([this, folder, generation, running] {
        ListFolder(folder, running->stop, [&](std::vector<FolderEntry> entries, bool complete) {
            auto batch = std::make_shared<std::vector<FolderEntry>>(std::move(entries));
            QMetaObject::invokeMethod(
                this,
                [this, generation, batch, complete] {
                    ListingArrived(generation, std::move(*batch), complete);
                },
                Qt::QueuedConnection);
        });
        running->done = true;
    });
    listings_.push_back(std::move(listing));
}

void Completion::ListingArrived(int generation, std::vector<FolderEntry> entries, bool complete) {
    if (generation != generation_) return;
    if (complete) {
        entries_ = std::move(entries);
        listingComplete_ = true;
    } else {
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    }
    // Batches that arrive together are offered together, at most ten times a second while
    // the folder is still being listed: each offering costs the keys typed meanwhile.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(complete ? 0 : 100, this, [this] {
        refreshQueued_ = false;
        OfferArrivedEntries();
    });
}

void Completion::OfferArrivedEntries() {
    if (!filesPending_ && !(ListShown() && kind_ == kFileList)) return;
    if (entries_.size() == entriesOffered_ && listingComplete_ == completeOffered_) return;
    const CaretLine line(editor_);
    const CompletionSite site = FindCompletionSite(line.Bytes(), line.Caret());
    if (site.kind == CompletionKind::kFileName && ResolveFolder(site.folder) == listedFolder_) {
        ShowFiles(line, site);
    } else {
        Close();
    }
}

bool Completion::eventFilter(QObject* watched, QEvent* event) {
    // The hint follows the caret while the editor has the keyboard; coming back (after a run)
    // leaves the status bar to what the run wrote until the caret moves.
    if (watched == &editor_ && event->type() == QEvent::FocusOut) SetHint({});
    return QObject::eventFilter(watched, event);
}

}  // namespace corvelle
