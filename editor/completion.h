#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/completion_offers.h"

class QKeyEvent;
class QsciScintilla;

namespace corvelle {

// Completion in the script editor: a list of the command words behind two typed letters at the
// start of a line, of the entries of the folder typed in a file name (after a typed "/"), or of
// the installed fonts in FONT's argument, each also on Ctrl+Space; and the shape of the
// argument the caret is in, for the status bar. The list is Scintilla's own user list; it is
// filled again as the user types, and takes only the keys that work it (Up, Down, Page Up,
// Page Down, Enter and Tab to take an offer, Escape to close it). Enter or Tab on an offer that
// the line already reads as goes to the text.
//
// Everything a keystroke costs here reads the caret's line only. Folders are listed on a thread
// of their own, whose first entries are offered as soon as they arrive.
class Completion : public QObject {
    Q_OBJECT
public:
    // folder: the folder of the script (empty while it is untitled, when relative names resolve
    // against the working directory, as a run resolves them).
    Completion(QsciScintilla& editor, std::function<std::string()> folder);
    ~Completion() override;

    // Off, nothing opens by itself and no hint is shown; Ctrl+Space still lists the offers.
    void SetAutomatic(bool on);
    bool Automatic() const { return automatic_; }

    // The editor's key handling calls these around its own: KeyPressed before (true: the key
    // was taken here), KeyHandled after.
    bool KeyPressed(QKeyEvent& event);
    void KeyHandled(QKeyEvent& event);

    // Lists the offers where the caret stands, as Ctrl+Space does.
    void ShowOffers();
    bool ListShown() const;
    // The texts of the list as shown, in order.
    QStringList ShownItems() const { return shown_; }
    QString Hint() const { return hint_; }

signals:
    // The shape of the argument the caret is in; empty when it is in none.
    void HintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CaretLine;
    struct Offer {
        QString shown;
        Replacement replacement;
        bool folder = false;
    };
    struct Listing;

    // Lists the offers of the caret's site; closes the list when there are none.
    void Refresh();
    void ShowWords(const CompletionSite& site);
    void ShowFonts(const CompletionSite& site);
    void ShowFiles(const CaretLine& line, const CompletionSite& site);
    void Show(std::vector<Offer> offers, int kind, const CaretLine& line);
    void Close();
    // Takes the offer; false when the line has changed since it was listed.
    bool Take(int index);
    void TakeShown(const char* text);
    bool TakeOnKey();
    void UpdateHint();
    void SetHint(const QString& hint);
    void StartListing(const QString& folder);
    void ListingArrived(int generation, std::vector<FolderEntry> entries, bool complete);
    void OfferArrivedEntries();
    QString ResolveFolder(std::string_view typedFolder) const;

    QsciScintilla& editor_;
    std::function<std::string()> folder_;
    bool automatic_ = true;
    bool ours_ = false;  // the list shown is ours
    bool shownBeforeKey_ = false;
    // The user moved the selection: it stays on the offer chosen while typing on.
    bool moved_ = false;
    QString selectedBeforeKey_;
    // The offers were asked for with Ctrl+Space rather than opened by typing.
    bool asked_ = false;
    // Files were asked for and the folder is still being listed.
    bool filesPending_ = false;
    int kind_ = 0;
    std::vector<Offer> offers_;
    QStringList shown_;
    // The line and caret the offers were made for.
    std::string offeredLine_;
    std::size_t offeredCaret_ = 0;
    QString hint_;
    // The folder listed last, and what has arrived of it.
    QString listedFolder_;
    std::vector<FolderEntry> entries_;
    bool listingComplete_ = false;
    bool refreshQueued_ = false;
    // What of the listing the offers shown were made from.
    std::size_t entriesOffered_ = 0;
    bool completeOffered_ = false;
    int generation_ = 0;
    std::vector<std::unique_ptr<Listing>> listings_;
    std::vector<std::string> pictureSuffixes_;
    bool suffixesRead_ = false;
    QStringList fonts_;
    bool fontsRead_ = false;
};

}  // namespace corvelle
