#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpacerItem>

#include "platform/picture_size.h"
#include "platform/text_codec.h"
#include "platform/title_width.h"

namespace corvelle {

QMessageBox::StandardButtons ButtonsForCode(int code) {
    switch (code & 7) {
        case 1:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case 2:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case 3:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case 4:
            return QMessageBox::Yes | QMessageBox::No;
        case 5:
            return QMessageBox::Retry | QMessageBox::Cancel;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconForCode(int code) {
    switch (code & 0x70) {
        case box::kCritical:
            return QMessageBox::Critical;
        case box::kQuestion:
            return QMessageBox::Question;
        case box::kExclamation:
            return QMessageBox::Warning;
        case box::kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int AnswerForButton(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return 1;
        case QMessageBox::Cancel:
            return 2;
        case QMessageBox::Abort:
            return 3;
        case QMessageBox::Retry:
            return 4;
        case QMessageBox::Ignore:
            return 5;
        case QMessageBox::Yes:
            return 6;
        case QMessageBox::No:
            return 7;
        default:
            return 2;
    }
}

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

// A box belongs to the window the user works in, so that a question asked by a running script
// does not pull the editor over the output window. The owner, when it names one, comes first:
// a run's window may not be active yet when the run asks its first question.
QWidget* QtDialogs::DialogParent() const {
    if (owner_) {
        if (QWidget* owner = owner_()) return owner;
    }
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : parent_.data();
}

namespace {

// Shows a modal box and gives the keyboard back to the window it belongs to, which the window
// system would otherwise hand to whichever window it likes.
int ExecFor(QDialog& dialog, QWidget* parent) {
    QPointer<QWidget> owner(parent);
    const int result = dialog.exec();
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    return result;
}

constexpr qsizetype kLongestText = 4000;
constexpr int kMostLines = 40;
const QString kShortened = QStringLiteral("\n\u2026");

// A box never grows past the screen: a long text is cut, visibly, so that the buttons stay on it.
void FitTextOnScreen(QMessageBox& box, const QString& text) {
    QString shown = text;
    bool cut = false;
    if (shown.size() > kLongestText) shown.truncate(kLongestText), cut = true;
    const qsizetype lines = shown.count('\n');
    if (lines >= kMostLines) {
        qsizetype at = -1;
        for (int i = 0; i < kMostLines; ++i) at = shown.indexOf('\n', at + 1);
        shown.truncate(at);
        cut = true;
    }
    box.setText(cut ? shown + kShortened : shown);
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const int room = screen->availableGeometry().height() * 9 / 10;
    while (box.sizeHint().height() > room && shown.size() > 1) {
        shown.truncate(shown.size() * 3 / 4);
        box.setText(shown + kShortened);
    }
}

// Qt sizes a box for its title in the text's font with room for one button; window managers
// draw titles bold beside up to three, and cut the rest ("Acces…CP File"). A row as wide as
// the whole title keeps it readable; the box's own layout takes the row.
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    // Qt still keeps the box narrower than the screen.
    grid->addItem(
        new QSpacerItem(TitleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int QtDialogs::MsgBox(const std::string& text, int code, const std::string& title) {
    return MsgBoxWithCheck(text, code, title, "", nullptr);
}

int QtDialogs::MsgBoxWithCheck(const std::string& text, int code, const std::string& title,
                               const std::string& checkLabel, bool* checked) {
    // A CR alone breaks the line on the classic boxes.
    QString body = ToQString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    QWidget* parent = DialogParent();
    QMessageBox box(IconForCode(code), ToQString(title), QString(), ButtonsForCode(code), parent);
    box.setObjectName("msgbox");
    box.setTextFormat(Qt::PlainText);
    FitTextOnScreen(box, body);
    FitTitle(box);
    const auto buttons = ButtonsForCode(code);
    // The first button is the default, as on the classic boxes.
    for (QMessageBox::StandardButton first :
         {QMessageBox::Ok, QMessageBox::Abort, QMessageBox::Yes, QMessageBox::Retry}) {
        if (buttons.testFlag(first)) {
            box.setDefaultButton(first);
            break;
        }
    }
    if (checked != nullptr) {
        auto* check = new QCheckBox(ToQString(checkLabel), &box);
        check->setObjectName("msgboxcheck");
        box.setCheckBox(check);
    }
    const int result = ExecFor(box, parent);
    if (checked != nullptr) *checked = box.checkBox()->isChecked();
    return AnswerForButton(static_cast<QMessageBox::StandardButton>(result));
}

InputBoxAnswer QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
    return AskText(prompt, title, defaultText, false);
}

InputBoxAnswer QtDialogs::PasswordBox(const std::string& prompt, const std::string& title) {
    return AskText(prompt, title, "", true);
}

InputBoxAnswer QtDialogs::AskText(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText, bool masked) {
    QWidget* parent = DialogParent();
    QInputDialog dialog(parent);
    dialog.setObjectName(masked ? "passwordbox" : "inputbox");
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setWindowTitle(ToQString(title));
    dialog.setLabelText(ToQString(prompt));
    dialog.setTextValue(ToQString(defaultText));
    if (ExecFor(dialog, parent) != QDialog::Accepted) return {};
    return {true, FromQString(dialog.textValue())};
}

QStringList NameFiltersFor(const std::string& filter) {
    const QStringList parts = ToQString(filter).split('|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        const QString description = parts[i].trimmed();
        // Qt reads the patterns from the last parentheses of an entry.
        const QString base = description.contains('(')
                                 ? description.left(description.lastIndexOf('(')).trimmed()
                                 : description;
        result << base + " (" + pattern.replace(';', ' ') + ")";
    }
    return result;
}

namespace {

// Adds the default extension only to a name that does not exist as typed: a file without an
// extension is opened or replaced under its own name, a folder is entered.
class ScriptFileDialog : public QFileDialog {
public:
    ScriptFileDialog(QWidget* parent, const QString& title, QString suffix)
        : QFileDialog(parent, title), suffix_(std::move(suffix)) {
        setDefaultSuffix(suffix_);
    }

    void accept() override {
        setDefaultSuffix(QString());
        const QStringList typed = selectedFiles();
        const bool exists = !typed.isEmpty() && QFileInfo::exists(typed.front());
        setDefaultSuffix(exists ? QString() : suffix_);
        QFileDialog::accept();
    }

private:
    QString suffix_;
};

}  // namespace

namespace {

constexpr const char* kProgramsFilter = "Programs (*)";
constexpr const char* kAllFilesFilter = "All files (*)";

// The entries a dialog offers after its filter's own.
QStringList MoreNameFilters(MoreFileTypes more) {
    switch (more) {
        case MoreFileTypes::kNone:
            return {};
        case MoreFileTypes::kPictures: {
            QStringList patterns;
            for (const QString& suffix : PictureSuffixes()) patterns << "*." + suffix;
            return {"All pictures (" + patterns.join(' ') + ")", kAllFilesFilter};
        }
        case MoreFileTypes::kPrograms:
            return {kProgramsFilter, kAllFilesFilter};
    }
    return {};
}

// While "Programs" is chosen, the dialog lists only the files that can be run, and folders: on
// Linux a program's name says nothing of what it is, and no name filter can tell.
class ProgramsOnly : public QSortFilterProxyModel {
public:
    explicit ProgramsOnly(QFileDialog& dialog) : QSortFilterProxyModel(&dialog) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, this,
                         [this](const QString& chosen) {
                             programsOnly_ = chosen == QLatin1String(kProgramsFilter);
                             invalidateFilter();
                         });
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!programsOnly_ || files == nullptr) return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }

private:
    bool programsOnly_ = false;
};

// The encodings a save offers, in a list under the file type's, as the dialog's own rows are
// laid out; nullptr when it offers none.
QComboBox* AddEncodingChoice(QFileDialog& dialog, const CommonDialog& d) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (d.encodings.empty() || grid == nullptr) return nullptr;
    auto* list = new QComboBox(&dialog);
    list->setObjectName("encoding");
    for (const std::string& encoding : d.encodings) list->addItem(ToQString(encoding));
    list->setCurrentText(ToQString(d.encoding));
    auto* label = new QLabel(QStringLiteral("&Encoding:"), &dialog);
    label->setBuddy(list);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

}  // namespace

int QtDialogs::ShowFileDialog(CommonDialog& d, bool save) {
    QString suffix = ToQString(d.defaultExt);
    while (suffix.startsWith('*') || suffix.startsWith('.')) suffix.remove(0, 1);
    ScriptFileDialog dialog(parent_, ToQString(d.title), suffix);
    dialog.setObjectName(save ? "savedialog" : "opendialog");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The default extension follows the rule above, which a native dialog would not know.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList filters = NameFiltersFor(d.filter) + MoreNameFilters(d.more);
    if (d.more == MoreFileTypes::kPrograms) dialog.setProxyModel(new ProgramsOnly(dialog));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const qsizetype index = std::clamp<qsizetype>(d.filterIndex - 1, 0, filters.size() - 1);
        dialog.selectNameFilter(filters[index]);
    }
    // Each dialog opens where it was last used, unless it is given a file in a folder of its own.
    const QString lastFolderKey = "lastFolder/" + ToQString(d.title);
    const QFileInfo preset(ToQString(d.fileName));
    const QString lastFolder = QSettings().value(lastFolderKey).toString();
    if ((d.fileName.empty() || !preset.isAbsolute()) && QFileInfo(lastFolder).isDir()) {
        dialog.setDirectory(lastFolder);
    }
    if (!d.fileName.empty()) dialog.selectFile(ToQString(d.fileName));
    QComboBox* encodings = save ? AddEncodingChoice(dialog, d) : nullptr;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return kCancelError;
    }
    d.fileName = FromQString(dialog.selectedFiles().front());
    if (encodings != nullptr) d.encoding = FromQString(encodings->currentText());
    QSettings settings;
    settings.setValue(lastFolderKey, QFileInfo(dialog.selectedFiles().front()).absolutePath());
    settings.sync();  // the program may end at once, without the settings' own flush
    return 0;
}

int QtDialogs::ShowOpen(CommonDialog& dialog) {
    return ShowFileDialog(dialog, false);
}
int QtDialogs::ShowSave(CommonDialog& dialog) {
    return ShowFileDialog(dialog, true);
}

namespace {

// Where the program keeps what it remembers between runs: the printer chosen in Printer Setup.
constexpr const char* kSettingsName = "Corvelle";
constexpr const char* kPrinterKey = "printer/name";

QString RememberedPrinter() {
    const QSettings settings(QSettings::UserScope, kSettingsName, kSettingsName);
    return settings.value(kPrinterKey).toString();
}

void RememberPrinter(const QString& name) {
    QSettings settings(QSettings::UserScope, kSettingsName, kSettingsName);
    settings.setValue(kPrinterKey, name);
}

}  // namespace

QPrinter& QtDialogs::Printer() {
    if (printer_) return *printer_;
    printer_ = std::make_unique<QPrinter>();
    // A printer that has gone since leaves the system's default in place.
    const QString remembered = RememberedPrinter();
    if (!remembered.isEmpty() && QPrinterInfo::availablePrinterNames().contains(remembered)) {
        printer_->setPrinterName(remembered);
    }
    return *printer_;
}

namespace {

// Qt's print dialog moves the printer object to each printer picked in it at once, so a
// cancelled dialog has to put back what was there.
class PrinterSnapshot {
public:
    explicit PrinterSnapshot(const QPrinter& printer)
        : name_(printer.printerName()),
          format_(printer.outputFormat()),
          fileName_(printer.outputFileName()),
          layout_(printer.pageLayout()),
          copies_(printer.copyCount()),
          collate_(printer.collateCopies()),
          duplex_(printer.duplex()),
          colour_(printer.colorMode()),
          order_(printer.pageOrder()) {}

    void Restore(QPrinter& printer) const {
        // The printer first: choosing one resets the page to that printer's default.
        printer.setPrinterName(name_);
        printer.setOutputFormat(format_);
        printer.setOutputFileName(fileName_);
        printer.setPageLayout(layout_);
        printer.setCopyCount(copies_);
        printer.setCollateCopies(collate_);
        printer.setDuplex(duplex_);
        printer.setColorMode(colour_);
        printer.setPageOrder(order_);
    }

private:
    QString name_;
    QPrinter::OutputFormat format_;
    QString fileName_;
    QPageLayout layout_;
    int copies_;
    bool collate_;
    QPrinter::DuplexMode duplex_;
    QPrinter::ColorMode colour_;
    QPrinter::PageOrder order_;
};

}  // namespace

int QtDialogs::ShowPrinter(int flags) {
    const PrinterSnapshot before(Printer());
    QPrintDialog dialog(&Printer(), parent_);
    // The whole text is always printed, so no page range or selection is offered. Print to file
    // stays out of the setup dialog too: it would bring back what the print dialog hides.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (!(flags & (kHidePrintToFileFlag | kPrinterSetupFlag))) {
        options |= QAbstractPrintDialog::PrintToFile;
    }
    dialog.setOptions(options);
    if (flags & kPrinterSetupFlag) {
        // Qt's page setup dialog cannot choose the printer; the print dialog, which can, sets up
        // the printer object without printing.
        dialog.setObjectName("printersetupdialog");
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
        }
    } else {
        dialog.setObjectName("printdialog");
    }
    if (dialog.exec() == QDialog::Accepted) {
        if (flags & kPrinterSetupFlag) RememberPrinter(Printer().printerName());
        return 0;
    }
    before.Restore(Printer());
    return kCancelError;
}

}  // namespace corvelle
