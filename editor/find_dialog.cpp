/*
 * Runs find and replace on an editor it holds by reference, from a window that stays open beside
 * it. Opening sets which rows show, takes a one-line selection as the search text and gives that
 * field the keyboard. Each command reads the fields and the case box afresh, passes them to the
 * search functions on the editor and puts the result in the outcome label. The fields are the only
 * memory between commands, so a search can be repeated while the window is closed.
 */
#include "editor/find_dialog.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvelle {

namespace {

// Push buttons in a dialog are auto-default unless told otherwise, and one with the focus would
// then take Enter. Turning that off leaves Enter to the one button made default, Find Next.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

FindDialog::FindDialog(QsciScintilla& editor, QWidget* parent)
    : QDialog(parent),
      editor_(editor),
      findText_(new QLineEdit(this)),
      replaceText_(new QLineEdit(this)),
      replaceLabel_(new QLabel("Replace &with:", this)),
      matchCase_(new QCheckBox("Match &case", this)),
      replaceButton_(Button("&Replace", "Replace", this)),
      replaceAllButton_(Button("Replace &All", "ReplaceAll", this)),
      outcome_(new QLabel(this)) {
    setObjectName("FindDialog");
    setModal(false);
    findText_->setObjectName("FindText");
    replaceText_->setObjectName("ReplaceText");
    matchCase_->setObjectName("MatchCase");
    outcome_->setObjectName("Outcome");
    auto* findLabel = new QLabel("Fi&nd what:", this);
    findLabel->setBuddy(findText_);
    replaceLabel_->setBuddy(replaceText_);

    QPushButton* next = Button("Find &Next", "FindNext", this);
    next->setDefault(true);
    QPushButton* previous = Button("Find &Previous", "FindPrevious", this);
    QPushButton* close = Button("Close", "Close", this);
    connect(next, &QPushButton::clicked, this, &FindDialog::FindNext);
    connect(previous, &QPushButton::clicked, this, &FindDialog::FindPrevious);
    connect(replaceButton_, &QPushButton::clicked, this, &FindDialog::ReplaceOne);
    connect(replaceAllButton_, &QPushButton::clicked, this, &FindDialog::ReplaceAll);
    // Closing only hides the dialog, as delete-on-close is not set here, so the search text
    // survives for the next Find Next.
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findText_, 0, 1);
    fields->addWidget(replaceLabel_, 1, 0);
    fields->addWidget(replaceText_, 1, 1);
    fields->addWidget(matchCase_, 2, 1);
    fields->addWidget(outcome_, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {next, previous, replaceButton_, replaceAllButton_, close}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
}

void FindDialog::OpenFind() {
    Open(false);
}

void FindDialog::OpenReplace() {
    Open(true);
}

void FindDialog::Open(bool replacing) {
    setWindowTitle(replacing ? "Replace" : "Find");
    for (QWidget* row : std::initializer_list<QWidget*>{replaceLabel_, replaceText_, replaceButton_,
                                                        replaceAllButton_}) {
        row->setVisible(replacing);
    }
    const QString selected = editor_.selectedText();
    // A selection across lines is no use as a search text.
    if (!selected.isEmpty() && !selected.contains('\n') && !selected.contains('\r')) {
        findText_->setText(selected);
    }
    // The old outcome goes before the size is worked out, so a long message does not widen the
    // reopened dialog.
    Tell({});
    adjustSize();
    show();
    // For a dialog already open, show() changes nothing; these two calls bring it forward.
    raise();
    activateWindow();
    findText_->setFocus();
    findText_->selectAll();
}

SearchOptions FindDialog::Options(bool backward) const {
    return {matchCase_->isChecked(), backward};
}

// With no text to find, this opens the dialog and returns false without searching, even if Open
// has just filled the field from the selection. A successful search clears the message left by an
// earlier failure.
bool FindDialog::Find(bool backward) {
    if (findText_->text().isEmpty()) {
        Open(replaceText_->isVisible());
        return false;
    }
    const bool found = FindInEditor(editor_, findText_->text(), Options(backward));
    Tell(found ? QString() : "\"" + findText_->text() + "\" was not found.");
    return found;
}

bool FindDialog::FindNext() {
    return Find(false);
}

bool FindDialog::FindPrevious() {
    return Find(true);
}

// An empty search text returns before the outcome is touched, so the label keeps its last message.
bool FindDialog::ReplaceOne() {
    if (findText_->text().isEmpty()) return false;
    const bool replaced =
        ReplaceInEditor(editor_, findText_->text(), replaceText_->text(), Options(false));
    Tell(replaced ? "Replaced 1." : QString());
    return replaced;
}

int FindDialog::ReplaceAll() {
    const int count =
        ReplaceAllInEditor(editor_, findText_->text(), replaceText_->text(), Options(false));
    // A count of 3 reads "Replaced 3."; zero is reported as not found.
    Tell(count == 0 ? "\"" + findText_->text() + "\" was not found."
                    : QString("Replaced %1.").arg(count));
    return count;
}

QString FindDialog::Outcome() const {
    return outcome_->text();
}

void FindDialog::Tell(const QString& outcome) {
    outcome_->setText(outcome);
}

}  // namespace corvelle
