/*
 * Puts Qt's modal dialogs behind the Dialogs interface; each call blocks until its box closes.
 */
#pragma once

#include "platform/Dialogs.h"

// The real dialogs: QMessageBox, QInputDialog, QFileDialog and QColorDialog
// with Japanese button captions.
class QtDialogs final : public Dialogs {
public:
    // A box closed without a button gives its escape answer: No for YesNo, Abort for AbortRetry.
    Answer message(const Message& box) override;
    std::optional<QString> input(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    // An accepted folder comes back with a trailing slash, a cancelled one as nullopt.
    std::optional<QString> chooseFolder(QWidget* owner, const QString& caption,
                                        const QString& startFolder, NewFolders newFolders) override;
    std::optional<QString> openFile(QWidget* owner, const QString& caption,
                                    const QString& startFolder, const QString& filter) override;
    // An existing file is returned without a question, so the caller must ask before replacing it.
    std::optional<QString> saveFile(QWidget* owner, const QString& caption,
                                    const QString& startPath, const QString& filter) override;
    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) override;
    int exec(QDialog& dialog) override;
};
