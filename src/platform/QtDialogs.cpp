#include "platform/QtDialogs.h"

#include "platform/FolderPath.h"

#include <QColorDialog>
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

// The folder picker.  Where new folders are offered, a folder typed that
// does not exist yet is made (with the folders above it) once the user says
// yes to the question; refused, the picker stays open.
class FolderPicker : public QFileDialog {
public:
    FolderPicker(QWidget* owner, const QString& caption, const QString& startFolder, bool offersNewFolders)
        : QFileDialog(owner, caption, startFolder)
        , offersNewFolders_(offersNewFolders)
    {
        setOptions(kOwnDialog | QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        if (!offersNewFolders_) {
            setOption(QFileDialog::ReadOnly);
            if (auto* create = findChild<QWidget*>(QStringLiteral("newFolderButton")))
                create->hide();
            return;
        }
        // Qt's picker keeps its choose button disabled while the typed folder
        // does not exist; here such a folder can be chosen, to be made.
        typed_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* buttons = findChild<QDialogButtonBox*>())
            choose_ = buttons->button(QDialogButtonBox::Open);
        if (typed_ && choose_)
            choose_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == choose_ && event->type() == QEvent::EnabledChange && !choose_->isEnabled()
            && !typed_->text().trimmed().isEmpty())
            choose_->setEnabled(true);
        return QFileDialog::eventFilter(watched, event);
    }

    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (offersNewFolders_ && !typed.isEmpty() && !typed.front().isEmpty()) {
            const QString folder = QDir::cleanPath(typed.front());
            if (!QFileInfo::exists(folder) && !makeFolder(folder))
                return;
        }
        QFileDialog::accept();
    }

private:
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
        QMessageBox failed(QMessageBox::Critical, windowTitle(),
                           QStringLiteral("フォルダ") + folder + QStringLiteral("を作成できません。"), QMessageBox::NoButton,
                           this);
        failed.addButton(kOk.standard)->setText(QString::fromUtf8(kOk.caption));
        fitCaption(failed);
        failed.exec();
        return false;
    }

    bool offersNewFolders_;
    QLineEdit* typed_ = nullptr;
    QPushButton* choose_ = nullptr;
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
    const std::optional<QString> folder = chosenFile(dialog);
    if (!folder)
        return std::nullopt;
    return withTrailingSlash(*folder);
}

std::optional<QString> QtDialogs::openFile(QWidget* owner, const QString& caption,
                                           const QString& startFolder, const QString& filter)
{
    QFileDialog dialog(owner, caption, startFolder, filter);
    dialog.setOptions(kOwnDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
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
