#pragma once
#include <QDialog>

#include "editor/text_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QsciScintilla;
class QPushButton;

namespace corvelle {

// The non-modal Find and Replace dialog of the editor. Find Next and Find Previous also work
// with the dialog closed, on the text last searched for.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(QsciScintilla& editor, QWidget* parent);

    // Shows the dialog for finding, or with its replace row for replacing; the selection, when
    // it is part of one line, becomes the text to find.
    void OpenFind();
    void OpenReplace();
    // False when the text is not found (or nothing has been searched for yet).
    bool FindNext();
    bool FindPrevious();
    bool ReplaceOne();
    int ReplaceAll();

    QLineEdit* FindText() const { return findText_; }
    QLineEdit* ReplaceText() const { return replaceText_; }
    QCheckBox* MatchCase() const { return matchCase_; }
    // What the last command found or replaced, in words.
    QString Outcome() const;

private:
    void Open(bool replacing);
    bool Find(bool backward);
    SearchOptions Options(bool backward) const;
    void Tell(const QString& outcome);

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
