#pragma once

#include <QColor>
#include <QString>

#include <exception>
#include <optional>

class QDialog;
class QWidget;

// The one service through which the program asks and tells the user anything:
// message boxes, questions, input boxes, the folder, file and colour dialogs,
// and its own modal dialogs.  The program uses the real implementation
// (QtDialogs); tests install a scripted one that records every call and
// answers from a queue.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    // Button sets of the message boxes the program shows.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoCancelAll, AbortRetry };

    enum class Answer { Ok, Cancel, Yes, No, All, Abort, Retry };

    struct Message {
        QWidget* owner = nullptr;   // null: a box with no owner window
        QString caption;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        std::optional<Answer> defaultButton;  // unset: the first button
    };

    virtual ~Dialogs() = default;

    virtual Answer message(const Message& box) = 0;

    // An input box with one line of text; empty result when cancelled.
    virtual std::optional<QString> input(QWidget* owner, const QString& caption,
                                         const QString& prompt, const QString& initial) = 0;

    // The folder-picking dialog; empty result when cancelled.  The folder
    // returned ends in "/".  `newFolders` says whether the dialog offers to
    // create a folder.
    enum class NewFolders { Refused, Offered };
    virtual std::optional<QString> chooseFolder(QWidget* owner, const QString& caption,
                                                const QString& startFolder, NewFolders newFolders) = 0;

    // File dialogs; `filter` in Qt's form ("説明 (*.jpg *.jpeg)", ";;" between).
    // The save dialog does not ask before replacing a file: its caller does.
    virtual std::optional<QString> openFile(QWidget* owner, const QString& caption,
                                            const QString& startFolder, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(QWidget* owner, const QString& caption,
                                            const QString& startPath, const QString& filter) = 0;

    virtual std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) = 0;

    // Shows one of the program's own dialogs modally and returns its result
    // code (QDialog::Accepted, QDialog::Rejected or a code of the dialog's).
    virtual int exec(QDialog& dialog) = 0;

    // Conveniences built on message().
    void info(QWidget* owner, const QString& text);                 // application title, OK
    void errorBox(QWidget* owner, const QString& message);          // the standard error box
    void errorBox(QWidget* owner, const std::exception& error);
};

// The service in force.  The program installs QtDialogs at start; a test
// installs its scripted service for its own duration.
Dialogs& dialogs();
void setDialogs(Dialogs* service);  // null restores the real one

// The application title, caption of plain message boxes.
QString applicationTitle();

// The text of the standard error box: the message with a full stop appended
// when it is not empty and its last character sorts after the full stop
// (and is not itself the Japanese full stop "。").
QString withFullStop(const QString& message);
