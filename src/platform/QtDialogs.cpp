#include "platform/QtDialogs.h"

#include "platform/FolderPath.h"
#include "platform/HelpRequest.h"
#include "platform/PickerTexts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <vector>

namespace {

struct ButtonChoice {
    Dialogs::Answer answer;
    QMessageBox::StandardButton standard;
    const char* caption;
};

const ButtonChoice kOk{Dialogs::Answer::Ok, QMessageBox::Ok, "OK"};
const ButtonChoice kCancel{Dialogs::Answer::Cancel, QMessageBox::Cancel, "キャンセル"};
const ButtonChoice kYes{Dialogs::Answer::Yes, QMessageBox::Yes, "はい(&Y)"};
const ButtonChoice kNo{Dialogs::Answer::No, QMessageBox::No, "いいえ(&N)"};
const ButtonChoice kAll{Dialogs::Answer::All, QMessageBox::YesToAll, "全て(&A)"};
const ButtonChoice kAbort{Dialogs::Answer::Abort, QMessageBox::Abort, "中止(&A)"};
const ButtonChoice kRetry{Dialogs::Answer::Retry, QMessageBox::Retry, "再試行(&R)"};

std::vector<ButtonChoice> buttonsOf(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::Ok: return {kOk};
    case Dialogs::Buttons::OkCancel: return {kOk, kCancel};
    case Dialogs::Buttons::YesNo: return {kYes, kNo};
    case Dialogs::Buttons::YesNoCancel: return {kYes, kNo, kCancel};
    case Dialogs::Buttons::YesNoCancelAll: return {kYes, kNo, kCancel, kAll};
    case Dialogs::Buttons::AbortRetry: return {kAbort, kRetry};
    }
    return {kOk};
}

QMessageBox::Icon iconOf(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None: return QMessageBox::NoIcon;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Qt's own file dialogs, not the desktop's: they speak the program's
// language (Qt's Japanese translation) on every desktop.
constexpr QFileDialog::Options kOwnDialog = QFileDialog::DontUseNativeDialog;

std::optional<QString> chosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().front();
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

// Keeps `box` wide enough for its whole caption in the window manager's
// title bar: the caption in a bold face of the box's font (as title bars
// draw it), and room for the bar's icon and its buttons.  The boxes size
// themselves to their layouts when shown, so the layout gets a row that
// wide.
void fitCaption(QDialog& box)
{
    constexpr int titleBarRoom = 120;
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + titleBarRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    else if (box.layout())
        box.layout()->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// The folder picker's help page, opened by its help button and by F1.
constexpr int kFolderPickerHelp = 300;

// The folder picker.  The folder chosen is the name in its name field as
// typed, double quotes and blanks included (Qt's own picker would read
// quotes as marks around several names), taken in the folder shown unless it
// is a full path; with the field empty, the folder shown.  Where new folders
// are offered, a folder that does not exist yet is made (with the folders
// above it) once the user says yes to the question; refused, the picker
// stays open.
class FolderPicker : public QFileDialog {
public:
    FolderPicker(QWidget* owner, const QString& caption, const QString& startFolder, bool offersNewFolders)
        : QFileDialog(owner, caption, startFolder)
        , offersNewFolders_(offersNewFolders)
    {
        setOptions(kOwnDialog | QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        useJapaneseTexts(*this, QStringLiteral("選択(&C)"));
        setProperty("helpContext", kFolderPickerHelp);
        typed_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            choose_ = buttons->button(QDialogButtonBox::Open);
            buttons->addButton(QDialogButtonBox::Help)->setText(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
            connect(buttons, &QDialogButtonBox::helpRequested, this, [] { requestHelp(kFolderPickerHelp); });
        }
        if (!offersNewFolders_) {
            setOption(QFileDialog::ReadOnly);
            if (auto* create = findChild<QWidget*>(QStringLiteral("newFolderButton")))
                create->hide();
        }
        // Qt's picker keeps its choose button disabled while the folder it
        // reads from the name field does not exist: a folder to be made, or
        // one whose name Qt misreads, can still be chosen here.
        if (typed_ && choose_)
            choose_->installEventFilter(this);
    }

    // The folder accepted; empty until then.
    QString chosen() const { return chosen_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == choose_ && event->type() == QEvent::EnabledChange && !choose_->isEnabled()
            && !typed_->text().trimmed().isEmpty() && (offersNewFolders_ || QFileInfo(typedFolder()).isDir()))
            choose_->setEnabled(true);
        return QFileDialog::eventFilter(watched, event);
    }

    void accept() override
    {
        const QString folder = typedFolder();
        const QFileInfo info(folder);
        if (!info.isDir()) {
            if (info.exists() || !offersNewFolders_) {
                notFound(folder);
                return;
            }
            if (!makeFolder(folder))
                return;
        }
        chosen_ = folder;
        QDialog::accept();
    }

private:
    QString typedFolder() const
    {
        const QString typed = typed_ ? typed_->text() : QString();
        if (typed.trimmed().isEmpty())
            return QDir::cleanPath(directory().absolutePath());
        QString path = directory().absoluteFilePath(typed);
        // "~" is the home folder, unless the folder shown holds one of that name.
        if ((typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/"))) && !QFileInfo::exists(path))
            path = QDir::homePath() + typed.mid(1);
        return QDir::cleanPath(path);
    }

    void notFound(const QString& folder)
    {
        // Qt's own words for it, from its translation.
        tell(QMessageBox::Warning,
             QCoreApplication::translate(
                 "QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                 .arg(folder));
    }

    // A box over the picker with one OK button.
    void tell(QMessageBox::Icon icon, const QString& text)
    {
        QMessageBox box(icon, windowTitle(), text, QMessageBox::NoButton, this);
        box.addButton(kOk.standard)->setText(QString::fromUtf8(kOk.caption));
        fitCaption(box);
        box.exec();
    }

    bool makeFolder(const QString& folder)
    {
        QMessageBox question(QMessageBox::Question, windowTitle(),
                             QStringLiteral("フォルダ") + folder + QStringLiteral("は存在しません。\n作成しますか。"),
                             QMessageBox::NoButton, this);
        question.addButton(kYes.standard)->setText(QString::fromUtf8(kYes.caption));
        question.addButton(kNo.standard)->setText(QString::fromUtf8(kNo.caption));
        question.setDefaultButton(QMessageBox::Yes);
        question.setEscapeButton(QMessageBox::No);
        fitCaption(question);
        if (question.exec() != QMessageBox::Yes)
            return false;
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
            return true;
        tell(QMessageBox::Critical, QStringLiteral("フォルダ") + folder + QStringLiteral("を作成できません。"));
        return false;
    }

    bool offersNewFolders_;
    QLineEdit* typed_ = nullptr;
    QPushButton* choose_ = nullptr;
    QString chosen_;
};

} // namespace

Dialogs::Answer QtDialogs::message(const Message& box)
{
    QMessageBox dialog(iconOf(box.icon), box.caption, box.text, QMessageBox::NoButton, box.owner);
    const std::vector<ButtonChoice> choices = buttonsOf(box.buttons);
    QAbstractButton* escape = nullptr;
    for (const ButtonChoice& choice : choices) {
        QPushButton* button = dialog.addButton(choice.standard);
        button->setText(QString::fromUtf8(choice.caption));
        if ((box.defaultButton && *box.defaultButton == choice.answer)
            || (!box.defaultButton && &choice == &choices.front()))
            dialog.setDefaultButton(button);
        if (choice.answer == Answer::Cancel || choice.answer == Answer::No || choice.answer == Answer::Abort
            || choices.size() == 1)
            escape = button;
    }
    if (escape)
        dialog.setEscapeButton(escape);
    fitCaption(dialog);
    dialog.exec();
    QAbstractButton* clicked = dialog.clickedButton();
    for (const ButtonChoice& choice : choices) {
        if (clicked == dialog.button(choice.standard))
            return choice.answer;
    }
    // Closed without a button: the escape answer.
    if (box.buttons == Buttons::Ok)
        return Answer::Ok;
    if (box.buttons == Buttons::YesNo)
        return Answer::No;
    if (box.buttons == Buttons::AbortRetry)
        return Answer::Abort;
    return Answer::Cancel;
}

std::optional<QString> QtDialogs::input(QWidget* owner, const QString& caption,
                                        const QString& prompt, const QString& initial)
{
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    fitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::chooseFolder(QWidget* owner, const QString& caption,
                                               const QString& startFolder, NewFolders newFolders)
{
    FolderPicker dialog(owner, caption, startFolder, newFolders == NewFolders::Offered);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return std::nullopt;
    return withTrailingSlash(dialog.chosen());
}

std::optional<QString> QtDialogs::openFile(QWidget* owner, const QString& caption,
                                           const QString& startFolder, const QString& filter)
{
    QFileDialog dialog(owner, caption, startFolder, filter);
    dialog.setOptions(kOwnDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    useJapaneseTexts(dialog, QStringLiteral("開く(&O)"));
    return chosenFile(dialog);
}

std::optional<QString> QtDialogs::saveFile(QWidget* owner, const QString& caption,
                                           const QString& startPath, const QString& filter)
{
    QFileDialog dialog(owner, caption, startPath, filter);
    dialog.setOptions(kOwnDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks before replacing a file, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    useJapaneseTexts(dialog, QStringLiteral("保存(&S)"));
    return chosenFile(dialog);
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* owner, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, owner);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

int QtDialogs::exec(QDialog& dialog)
{
    return dialog.exec();
}
