#include "editor/find_bar.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "editor/editor_text.h"

namespace corvelle {

namespace {

// The bar lies in the main window, whose menu titles answer Alt and a letter (F, I, T, E, A):
// its own keys keep clear of those letters, and of each other's, as a letter that two take
// would reach neither.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

FindBar::FindBar(QsciScintilla& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      findText_(new QLineEdit(this)),
      replaceText_(new QLineEdit(this)),
      replaceLabel_(new QLabel("Re&place with:", this)),
      matchCase_(new QCheckBox("Match &case", this)),
      replaceButton_(Button("&Replace", "Replace", this)),
      replaceAllButton_(Button("Replace A&ll", "ReplaceAll", this)),
      outcome_(new QLabel(this)) {
    setObjectName("FindBar");
    findText_->setObjectName("FindText");
    findText_->setAccessibleName("Text to find");
    replaceText_->setObjectName("ReplaceText");
    replaceText_->setAccessibleName("Replacement");
    matchCase_->setObjectName("MatchCase");
    outcome_->setObjectName("Outcome");
    auto* findLabel = new QLabel("Find &what:", this);
    findLabel->setBuddy(findText_);
    replaceLabel_->setBuddy(replaceText_);

    QPushButton* next = Button("Find &Next", "FindNext", this);
    QPushButton* previous = Button("Find Pre&vious", "FindPrevious", this);
    // A small cross at the end, as editors' find bars have, leaves the room to the fields.
    auto* close = new QToolButton(this);
    close->setObjectName("Close");
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setAccessibleName("Close");
    close->setToolTip("Close (Esc)");
    connect(next, &QPushButton::clicked, this, &FindBar::FindNext);
    connect(previous, &QPushButton::clicked, this, &FindBar::FindPrevious);
    connect(replaceButton_, &QPushButton::clicked, this, &FindBar::ReplaceOne);
    connect(replaceAllButton_, &QPushButton::clicked, this, &FindBar::ReplaceAll);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    connect(findText_, &QLineEdit::textEdited, this, &FindBar::FindAsTyped);
    // Enter finds on, Shift+Enter back (see eventFilter); Enter in the replacement replaces.
    findText_->installEventFilter(this);
    connect(replaceText_, &QLineEdit::returnPressed, this, &FindBar::ReplaceOne);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setVerticalSpacing(2);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(findText_, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(previous, 0, 3);
    layout->addWidget(close, 0, 4, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(replaceLabel_, 1, 0);
    layout->addWidget(replaceText_, 1, 1);
    layout->addWidget(replaceButton_, 1, 2);
    layout->addWidget(replaceAllButton_, 1, 3);
    auto* notes = new QHBoxLayout;
    notes->addWidget(matchCase_);
    notes->addWidget(outcome_, 1);
    layout->addLayout(notes, 2, 1, 1, 4);
    layout->setColumnStretch(1, 1);
    QWidget* const order[] = {findText_,      replaceText_,      next,       previous,
                              replaceButton_, replaceAllButton_, matchCase_, close};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    hide();
}

void FindBar::OpenFind() {
    Open(false);
}

void FindBar::OpenReplace() {
    Open(true);
}

bool FindBar::Replacing() const {
    return !replaceText_->isHidden();
}

void FindBar::Open(bool replacing) {
    setAccessibleName(replacing ? "Replace" : "Find");
    for (QWidget* row : std::initializer_list<QWidget*>{replaceLabel_, replaceText_, replaceButton_,
                                                        replaceAllButton_}) {
        row->setVisible(replacing);
    }
    const QString selected = editor_.selectedText();
    // A selection across lines is no use as a search text.
    if (!selected.isEmpty() && !selected.contains('\n') && !selected.contains('\r')) {
        findText_->setText(selected);
    }
    Tell({});
    show();
    // The editor gives up its room now, not at the next event pass, so that what is selected
    // can be brought into the part of it that is still shown.
    if (parentWidget() != nullptr && parentWidget()->layout() != nullptr) {
        parentWidget()->layout()->activate();
    }
    ShowSelection(editor_);
    findText_->setFocus();
    findText_->selectAll();
}

void FindBar::Close() {
    hide();
    editor_.setFocus();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == findText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
            Find(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SearchOptions FindBar::Options(bool backward) const {
    return {matchCase_->isChecked(), backward};
}

bool FindBar::Find(bool backward) {
    if (findText_->text().isEmpty()) {
        Open(Replacing());
        return false;
    }
    const bool found = FindInEditor(editor_, findText_->text(), Options(backward));
    Tell(found ? QString() : "\"" + findText_->text() + "\" was not found.");
    return found;
}

void FindBar::FindAsTyped() {
    const long start = Sci(editor_, QsciScintillaBase::SCI_GETSELECTIONSTART);
    Sci(editor_, QsciScintillaBase::SCI_SETEMPTYSELECTION, start);
    if (findText_->text().isEmpty()) {
        Tell({});
        return;
    }
    Find(false);
}

bool FindBar::FindNext() {
    return Find(false);
}

bool FindBar::FindPrevious() {
    return Find(true);
}

// A read-only editor (a paused run holds its text still) takes no replacement; saying that
// its text "was not found" would be wrong.
bool FindBar::RefusedAsReadOnly() {
    if (!editor_.isReadOnly()) return false;
    Tell("The script cannot be changed now.");
    return true;
}

bool FindBar::ReplaceOne() {
    if (findText_->text().isEmpty() || RefusedAsReadOnly()) return false;
    const bool replaced =
        ReplaceInEditor(editor_, findText_->text(), replaceText_->text(), Options(false));
    Tell(replaced ? "Replaced 1." : QString());
    return replaced;
}

int FindBar::ReplaceAll() {
    if (RefusedAsReadOnly()) return 0;
    const int count =
        ReplaceAllInEditor(editor_, findText_->text(), replaceText_->text(), Options(false));
    Tell(count == 0 ? "\"" + findText_->text() + "\" was not found."
                    : QString("Replaced %1.").arg(count));
    return count;
}

QString FindBar::Outcome() const {
    return outcome_->text();
}

void FindBar::Tell(const QString& outcome) {
    outcome_->setText(outcome);
}

}  // namespace corvelle
