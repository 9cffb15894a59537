/*
 * Opens TJpegSaveDlg on a settings file in a temporary folder, works its buttons and fields, and
 * compares the file's bytes afterwards. The fixture supplies the file's path and content. A test
 * prepares or removes the file before it constructs the dialog, because the stored values are
 * expected in the fields as soon as the dialog exists. The OK test clicks without an event loop,
 * while the cancel test runs the dialog modally.
 */
#include "controls/SpinEdit.h"
#include "controls/JpegDlg.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The JPEG quality dialog: it starts from [JPEG] of the settings file, OK
// writes the quality (brought into 1-100) and the progressive flag, and
// Cancel or Esc leave the file as it was, byte for byte.
namespace {

class JpegDlgTest : public ::testing::Test {
protected:
    QString ini() const { return folder.file(QStringLiteral("Pixvoran.ini")); }
    QByteArray bytes() const { return folder.read(QStringLiteral("Pixvoran.ini")); }

    TempFolder folder;
};

TEST_F(JpegDlgTest, ShowsItsTextsAndTheStoredValues)
{
    TJpegSaveDlg fresh{Profile(ini())};
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("JPEG変換"));
    EXPECT_EQ(fresh.Label1->text(), QStringLiteral("画像をJPEGｲﾒｰｼﾞに変換します。"));
    EXPECT_EQ(fresh.Label2->text(), QStringLiteral("圧縮画質を指定してください。(1～100%)"));
    EXPECT_EQ(fresh.Label3->text(), QStringLiteral("値が大きければ画質の劣化はより少なく、"));
    EXPECT_EQ(fresh.Label4->text(), QStringLiteral("値が小さければﾌｧｲﾙｻｲｽﾞは小さくなります。"));
    EXPECT_EQ(fresh.ProgressiveChk->text(), QStringLiteral("プログレッシブJPEG"));
    EXPECT_EQ(fresh.CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(fresh.OKBtn->isDefault());
    // No settings yet: quality 70, not progressive.
    EXPECT_EQ(fresh.SpinEdit1->value(), 70);
    EXPECT_FALSE(fresh.ProgressiveChk->isChecked());

    folder.write(QStringLiteral("Pixvoran.ini"), "[JPEG]\r\nCompressionQuality=85\r\nProgressive=1\r\n");
    // A second dialog is needed: the first was constructed before the file existed and shows the
    // defaults.
    TJpegSaveDlg stored{Profile(ini())};
    EXPECT_EQ(stored.SpinEdit1->value(), 85);
    EXPECT_TRUE(stored.ProgressiveChk->isChecked());
}

TEST_F(JpegDlgTest, OkWritesTheQualityWithinItsRangeAndTheFlag)
{
    const struct {
        const char* typed;
        bool progressive;
        QByteArray written;
    } cases[] = {
        {"1", false, "[JPEG]\r\nCompressionQuality=1\r\nProgressive=0\r\n"},
        {"100", true, "[JPEG]\r\nCompressionQuality=100\r\nProgressive=1\r\n"},
        {"150", false, "[JPEG]\r\nCompressionQuality=100\r\nProgressive=0\r\n"},
        {"9999", false, "[JPEG]\r\nCompressionQuality=100\r\nProgressive=0\r\n"},
        {"0", true, "[JPEG]\r\nCompressionQuality=1\r\nProgressive=1\r\n"},
        {"", false, "[JPEG]\r\nCompressionQuality=1\r\nProgressive=0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts without a file. 150 and 9999 expect the same bytes, so a file left from
        // one would hide that the other wrote nothing.
        QFile::remove(ini());
        TJpegSaveDlg dialog{Profile(ini())};
        // Typed as a person types: key by key over the selected text.
        dialog.SpinEdit1->selectAll();
        // Emptying the field first leaves it blank for the "" case, which must give 1 and not the
        // default 70.
        QTest::keyClick(dialog.SpinEdit1, Qt::Key_Delete);
        QTest::keyClicks(dialog.SpinEdit1, QString::fromUtf8(c.typed));
        dialog.ProgressiveChk->setChecked(c.progressive);
        dialog.OKBtn->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(bytes(), c.written);
    }
}

TEST_F(JpegDlgTest, CancelAndEscapeWriteNothing)
{
    // The stored 55 and 0 differ from the 90 and ticked box set below, so a write would show in
    // the bytes.
    const QByteArray before = "; mine\r\n[JPEG]\r\nCompressionQuality=55\r\nProgressive=0\r\n";
    for (const bool escape : {false, true}) {
        folder.write(QStringLiteral("Pixvoran.ini"), before);
        TJpegSaveDlg dialog{Profile(ini())};
        dialog.SpinEdit1->setValue(90);
        dialog.ProgressiveChk->setChecked(true);
        // exec() blocks until the dialog closes, so the key or click is queued beforehand and runs
        // inside its event loop.
        QTimer::singleShot(0, &dialog, [&dialog, escape] {
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.CancelBtn->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(bytes(), before);
    }
}

} // namespace
