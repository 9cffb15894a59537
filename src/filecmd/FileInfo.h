#pragma once

#include <QDialog>

class QPlainTextEdit;

// The information text of a shown picture, from its plate: name, file size,
// picture size (or a request to view the picture first when its size is not
// known yet) and date, one per line, lines separated by CR LF.
QString fileInfoText(const QString& name, const QString& pixelSize, const QString& sizeText,
                     const QString& dateText);

// The small window that shows that text.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(const QString& text, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
};
