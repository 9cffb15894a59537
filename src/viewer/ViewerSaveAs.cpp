/*
 * Saves the viewer's picture as a bitmap or JPEG, chosen by the extension of the name the user
 * gives. SaveAs() asks for the name, checks the extension, confirms a replacement and, for JPEG,
 * asks for the encoding settings; turning down any of these ends it before anything is written.
 * Exceptions from the writing end in an error box.
 */
#include "viewer/View.h"

#include "controls/JpegDlg.h"
#include "controls/SpinEdit.h"
#include "grid/PictureFileChoice.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PictureFileErrors.h"
#include "platform/Dialogs.h"
#include "platform/SettingsTable.h"
#include "viewer/ViewerContext.h"

#include <QCheckBox>
#include <QFileInfo>

#include <exception>

namespace {

const QString kFilter = QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*);;ｳｨﾝﾄﾞｳｽﾞﾋﾞｯﾄﾏｯﾌﾟ(*.bmp) (*.bmp);;"
                                       "JPEGﾌｧｲﾙ(*.jpg,*.jpeg) (*.jpg *.jpeg)");

bool replaceAllowed(const QString& path)
{
    // Every answer but Yes keeps the existing file, and No is the default button, so pressing
    // Enter does not overwrite it.
    Dialogs::Message box;
    box.owner = nullptr;
    box.caption = QStringLiteral("保存");
    box.text = path + QStringLiteral("は既に存在します。\n上書きしますか。");
    box.buttons = Dialogs::Buttons::YesNo;
    box.defaultButton = Dialogs::Answer::No;
    return dialogs().message(box) == Dialogs::Answer::Yes;
}

} // namespace

void TViewer::SaveAs(bool AsLoaded)
{
    if (saveName_.isEmpty())
        saveName_ = ViewDir + windowTitle();
    const std::optional<QString> chosen = dialogs().saveFile(this, QStringLiteral("保存"), saveName_, kFilter);
    if (!chosen)
        return;
    // Kept before the checks, so a name with a refused extension or a declined replacement is
    // offered again next time.
    saveName_ = *chosen;

    // Lower case lets "A.JPG" pass as ".jpg"; a name without an extension is turned down below.
    const QString extension = extensionOf(QFileInfo(*chosen).fileName()).toLower();
    const bool jpeg = extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");
    if (!jpeg && extension != QLatin1String(".bmp")) {
        Dialogs::Message box;
        box.owner = this;
        box.caption = applicationTitle();
        box.text = QStringLiteral("拡張子をbmpかjpgにしてください。\nファイルは保存されませんでした。");
        box.icon = Dialogs::Icon::Warning;
        dialogs().message(box);
        return;
    }
    if (QFileInfo::exists(*chosen) && !replaceAllowed(*chosen))
        return;

    try {
        const Picture& shown = Image1->picture();
        // A bitmap saved as loaded as a bitmap: its file read again, in the
        // pixel format it has.
        if (AsLoaded && !jpeg && shown.kind() == Picture::Kind::Bitmap) {
            QSize size;
            // The source file is found through the window title, which must therefore be the name
            // of the shown picture's file.
            if (!rewriteBmpAsStored(ViewDir + windowTitle(), *chosen, size))
                throw NotDecodableError(windowTitle());
            return;
        }
        // When not saving as loaded, the control's size counts: a 1600 x 1200 picture shown at 800
        // x 600 is saved as 800 x 600.
        const QImage pixels = AsLoaded ? shown.image() : shown.scaled(Image1->size());
        if (pixels.isNull())
            return;   // no picture to save
        if (jpeg) {
            const Profile settings = context_ ? context_->settings() : Profile(QString());
            TJpegSaveDlg quality(settings, this);
            if (dialogs().exec(quality) != QDialog::Accepted)
                return;
            writeJpeg(*chosen, pixels, quality.SpinEdit1->currentValue(), quality.ProgressiveChk->isChecked());
        } else {
            writeBmp(*chosen, pixels);
        }
    } catch (const std::exception& error) {
        dialogs().errorBox(this, error);
    }
}
