#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// A dialog service for tests.  Installed for its own lifetime, it records
// every call and answers from a queue of replies.  A call with no reply
// queued, or a reply of the wrong kind, fails the test; replies left unused
// when it is destroyed fail the test too.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, Input, Folder, OpenFile, SaveFile, Color, Exec };

    struct Call {
        Kind kind;
        QString caption;     // box caption, dialog title, or the dialog's objectName for Exec
        QString text;        // message text or prompt
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString initial;     // initial text or start folder/path
        bool hasOwner = false;
        QString ownerName;   // the owner window's objectName
        NewFolders newFolders = NewFolders::Refused;   // folder dialogs only
        std::optional<Answer> defaultButton;           // message boxes only
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue the answer of the next call of each kind.
    void answer(Answer answer);                                 // a message box
    void enterText(std::optional<QString> text);                // an input box (nullopt = cancel)
    // The same, with `meanwhile` run while the box is up (another program
    // changing the folder while the user types, say).
    void enterText(std::optional<QString> text, std::function<void()> meanwhile);
    void pickFolder(std::optional<QString> folder);
    void pickOpenFile(std::optional<QString> file);
    void pickSaveFile(std::optional<QString> file);
    void pickColor(std::optional<QColor> color);
    void runDialog(std::function<int(QDialog&)> driver);        // one of the program's dialogs

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> messages() const;   // the message boxes only
    QStringList messageTexts() const;
    void clear() { calls_.clear(); }

    Answer message(const Message& box) override;
    std::optional<QString> input(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    std::optional<QString> chooseFolder(QWidget* owner, const QString& caption,
                                        const QString& startFolder, NewFolders newFolders) override;
    std::optional<QString> openFile(QWidget* owner, const QString& caption,
                                    const QString& startFolder, const QString& filter) override;
    std::optional<QString> saveFile(QWidget* owner, const QString& caption,
                                    const QString& startPath, const QString& filter) override;
    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) override;
    int exec(QDialog& dialog) override;

private:
    struct Reply {
        Kind kind;
        Answer answer = Answer::Ok;
        std::optional<QString> text;
        std::optional<QColor> color;
        std::function<int(QDialog&)> driver;
        std::function<void()> meanwhile;
    };

    bool takeReply(Kind kind, Reply& reply);

    std::deque<Reply> replies_;
    std::vector<Call> calls_;
};
