/*
 * Builds a few lines of text about one picture and shows them in a small read-only dialog. The
 * text is put together from strings the caller already has, so no file is opened here. The caller
 * makes the text first, hands it finished to the dialog's constructor and then runs the dialog.
 */
#include "filecmd/FileInfo.h"

#include "platform/OuterPlacement.h"
#include "platform/Screen.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

QString fileInfoText(const QString& name, const QString& pixelSize, const QString& sizeText,
                     const QString& dateText)
{
    const QString quote = QStringLiteral("\"");
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("[ファイル名] = ") + quote + name + quote + crlf;
    text += QStringLiteral("[ファイルサイズ] = ") + quote + sizeText + quote + crlf;

    // "640×480(ﾋﾟｸｾﾙ)": the width before the first "×", the height up to the first "(".
    const qsizetype times = pixelSize.indexOf(QStringLiteral("×"));
    // A text without "×", or with nothing before it, gives an empty width and so the request to
    // view the picture first.
    const QString width = times < 0 ? QString() : pixelSize.left(times);
    if (!width.isEmpty()) {
        const qsizetype paren = pixelSize.indexOf(QLatin1Char('('));
        // With "640×480(" times is 3 and paren is 7, so three characters from index 4 are taken:
        // "480". Without a "(" the length is -1, which takes the rest of the string.
        const QString height = pixelSize.mid(times + 1, paren < 0 ? -1 : paren - times - 1);
        text += QStringLiteral("[画像サイズ] WIDTH = ") + quote + width + quote + QStringLiteral(", HEIGHT = ")
            + quote + height + quote + crlf;
    } else {
        text += QStringLiteral("[画像サイズ] いったんビューワー表示して情報を得てください。") + crlf;
    }
    text += QStringLiteral("[更新日] = ") + quote + dateText + quote;
    return text;
}

TInfoForm::TInfoForm(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("情報"));
    setSizeGripEnabled(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setBackgroundRole(QPalette::Button);
    QPalette colours = Memo1->palette();
    // The edit field paints its background with Base, so Base takes the Button colour to look like
    // part of the dialog.
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    Memo1->setPalette(colours);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    Memo1->setFont(font);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window is as small as its placement makes it, whatever the frame
    // takes of it; the text scrolls.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(Memo1);

    // 406 x 102 with its frame, in the middle of the screen.
    const QSize screen = screenSize();
    // The size is captured by value, so the function does not depend on this constructor's locals.
    // On a 1920 x 1080 screen the corner is at (757, 489).
    placeOuter(*this, [screen](const QMargins&) {
        const QSize outer(406, 102);
        return QRect(QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2), outer);
    });
}
