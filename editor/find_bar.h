#pragma once
#include <QWidget>

#include "editor/text_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QsciScintilla;
class QPushButton;

namespace corvelle {

// Find and Replace, as a bar under the editor: it takes room from the editor instead of lying
// over it, so a match it selects is never hidden behind it. Find Next and Find Previous also
// work with the bar closed, on the text last searched for. Escape closes it and gives the
// editor the keyboard.
class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(QsciScintilla& editor, QWidget* parent);

    // Shows the bar for finding, or with its replace row for replacing; the selection, when it
    // is part of one line, becomes the text to find.
    void OpenFind();
    void OpenReplace();
    // Hides the bar; the editor has the keyboard again.
    void Close();
    // False when the text is not found (or nothing has been searched for yet).
    bool FindNext();
    bool FindPrevious();
    bool ReplaceOne();
    int ReplaceAll();

    QLineEdit* FindText() const { return findText_; }
    QLineEdit* ReplaceText() const { return replaceText_; }
    QCheckBox* MatchCase() const { return matchCase_; }
    bool Replacing() const;
    // What the last command found or replaced, in words.
    QString Outcome() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(bool replacing);
    bool Find(bool backward);
    // Finds on from the start of the selection as the text to find is typed, so that a match
    // grows with it.
    void FindAsTyped();
    SearchOptions Options(bool backward) const;
    void Tell(const QString& outcome);
    bool RefusedAsReadOnly();

    QsciScintilla& editor_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QLabel* replaceLabel_;
    QCheckBox* matchCase_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
    QLabel* outcome_;
};

}  // namespace corvelle
