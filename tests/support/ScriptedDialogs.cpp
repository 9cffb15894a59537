/*
 * Plays the user's part in dialogs. A test queues its replies first; when the program then opens a
 * dialog, the override for it appends a Call to calls_ and lets takeReply hand over the front
 * reply if the kind fits. There is one queue for all kinds, so replies must be queued in the order
 * in which the dialogs will appear. Without a fitting reply the test is marked as failed and the
 * override returns a fallback, so that the program can go on.
 */
#include "support/ScriptedDialogs.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

const char* kindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Message: return "message box";
    case ScriptedDialogs::Kind::Input: return "input box";
    case ScriptedDialogs::Kind::Folder: return "folder dialog";
    case ScriptedDialogs::Kind::OpenFile: return "open-file dialog";
    case ScriptedDialogs::Kind::SaveFile: return "save-file dialog";
    case ScriptedDialogs::Kind::Color: return "colour dialog";
    case ScriptedDialogs::Kind::Exec: return "modal dialog";
    }
    // No enumerator gets here; the line covers a value from outside the enumeration.
    return "?";
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogs(nullptr);
    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // queue.
    EXPECT_TRUE(replies_.empty()) << replies_.size() << " scripted answer(s) never asked for, the first for a "
                                  << kindName(replies_.front().kind);
}

void ScriptedDialogs::answer(Answer answer)
{
    replies_.push_back({Kind::Message, answer, {}, {}, {}});
}

void ScriptedDialogs::enterText(std::optional<QString> text)
{
    // Answer::Ok is only a filler here: input returns text alone, and an empty optional stands for
    // cancel. The other replies below use it in the same way.
    replies_.push_back({Kind::Input, Answer::Ok, std::move(text), {}, {}});
}

void ScriptedDialogs::enterText(std::optional<QString> text, std::function<void()> meanwhile)
{
    replies_.push_back({Kind::Input, Answer::Ok, std::move(text), {}, {}, std::move(meanwhile)});
}

void ScriptedDialogs::pickFolder(std::optional<QString> folder)
{
    replies_.push_back({Kind::Folder, Answer::Ok, std::move(folder), {}, {}});
}

void ScriptedDialogs::pickOpenFile(std::optional<QString> file)
{
    replies_.push_back({Kind::OpenFile, Answer::Ok, std::move(file), {}, {}});
}

void ScriptedDialogs::pickSaveFile(std::optional<QString> file)
{
    replies_.push_back({Kind::SaveFile, Answer::Ok, std::move(file), {}, {}});
}

void ScriptedDialogs::pickColor(std::optional<QColor> color)
{
    replies_.push_back({Kind::Color, Answer::Ok, {}, color, {}});
}

void ScriptedDialogs::runDialog(std::function<int(QDialog&)> driver)
{
    replies_.push_back({Kind::Exec, Answer::Ok, {}, {}, std::move(driver)});
}

std::vector<ScriptedDialogs::Call> ScriptedDialogs::messages() const
{
    // The result holds copies, so it stays valid after clear or further dialogs, unlike the
    // reference that calls returns.
    std::vector<Call> result;
    for (const Call& call : calls_) {
        if (call.kind == Kind::Message)
            result.push_back(call);
    }
    return result;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Call& call : messages())
        texts << call.text;
    return texts;
}

// The caller must have recorded its call before, since the last entry of calls_ supplies the words
// for the failure message. On false, reply is untouched and the queue unchanged. With a folder
// reply queued, an unexpected message box fails the test, yet the folder dialog after it still
// gets its answer.
bool ScriptedDialogs::takeReply(Kind kind, Reply& reply)
{
    const Call& call = calls_.back();
    if (replies_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << " \"" << call.caption.toStdString()
                      << "\": \"" << call.text.toStdString() << "\"";
        return false;
    }
    if (replies_.front().kind != kind) {
        ADD_FAILURE() << "a " << kindName(kind) << " \"" << call.caption.toStdString() << "\": \""
                      << call.text.toStdString() << "\" came where a " << kindName(replies_.front().kind)
                      << " was scripted";
        return false;
    }
    reply = std::move(replies_.front());
    replies_.pop_front();
    return true;
}

Dialogs::Answer ScriptedDialogs::message(const Message& box)
{
    calls_.push_back({Kind::Message, box.caption, box.text, box.icon, box.buttons, {}, box.owner != nullptr,
                      box.owner ? box.owner->objectName() : QString()});
    // Set by name because newFolders, which a message box has no use for, comes before it in the
    // aggregate.
    calls_.back().defaultButton = box.defaultButton;
    Reply reply;
    // A box with nothing but an OK button cannot be cancelled, so its fallback is Ok; other boxes
    // fall back to Cancel.
    if (!takeReply(Kind::Message, reply))
        return box.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    return reply.answer;
}

std::optional<QString> ScriptedDialogs::input(QWidget* owner, const QString& caption,
                                              const QString& prompt, const QString& initial)
{
    // Records only whether there is an owner; ownerName is filled by message and chooseFolder
    // alone.
    calls_.push_back({Kind::Input, caption, prompt, Icon::None, Buttons::OkCancel, initial, owner != nullptr});
    Reply reply;
    if (!takeReply(Kind::Input, reply))
        return std::nullopt;
    // Runs after the reply is taken and before the text is returned, so its changes are in place
    // when the program acts on the text. The check is needed because calling an empty
    // std::function throws.
    if (reply.meanwhile)
        reply.meanwhile();
    return reply.text;
}

std::optional<QString> ScriptedDialogs::chooseFolder(QWidget* owner, const QString& caption,
                                                     const QString& startFolder, NewFolders newFolders)
{
    calls_.push_back({Kind::Folder, caption, {}, Icon::None, Buttons::OkCancel, startFolder, owner != nullptr,
                      owner ? owner->objectName() : QString(), newFolders});
    Reply reply;
    if (!takeReply(Kind::Folder, reply))
        return std::nullopt;
    return reply.text;
}

std::optional<QString> ScriptedDialogs::openFile(QWidget* owner, const QString& caption,
                                                 const QString& startFolder, const QString& filter)
{
    // A file dialog has no prompt, so the filter takes the place of the text.
    calls_.push_back({Kind::OpenFile, caption, filter, Icon::None, Buttons::OkCancel, startFolder, owner != nullptr});
    Reply reply;
    if (!takeReply(Kind::OpenFile, reply))
        return std::nullopt;
    return reply.text;
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget* owner, const QString& caption,
                                                 const QString& startPath, const QString& filter)
{
    calls_.push_back({Kind::SaveFile, caption, filter, Icon::None, Buttons::OkCancel, startPath, owner != nullptr});
    Reply reply;
    if (!takeReply(Kind::SaveFile, reply))
        return std::nullopt;
    return reply.text;
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget* owner, const QColor& initial)
{
    // The colour is kept as text without its alpha: pure red becomes "#ff0000".
    calls_.push_back({Kind::Color, {}, {}, Icon::None, Buttons::OkCancel, initial.name(), owner != nullptr});
    Reply reply;
    if (!takeReply(Kind::Color, reply))
        return std::nullopt;
    return reply.color;
}

int ScriptedDialogs::exec(QDialog& dialog)
{
    calls_.push_back({Kind::Exec, dialog.objectName(), dialog.windowTitle(), Icon::None, Buttons::OkCancel, {},
                      dialog.parentWidget() != nullptr});
    Reply reply;
    if (!takeReply(Kind::Exec, reply))
        return QDialog::Rejected;
    // The reply has already left the queue, so dialogs opened while the driver works take the
    // replies after it.
    return reply.driver(dialog);
}
