#pragma once

#include "copy/ColourText.h"
#include "platform/Profile.h"

#include <QDialog>

class DialogBevel;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class SpinEdit;
struct BuildControl;
struct FolderSource;
struct IndexPageState;

// The index page dialog: the index folder (made inside the shown folder)
// and the page's name, title, colours, table, columns and link style, the
// info under the pictures, and the small pictures' size and prefix.  Its
// make action (OK or 作成) keeps the choices in [IndexHTML], hands the page
// values to the run, makes the folder, runs the copy in an index mode and
// opens the page if asked.  The look of an earlier page can be taken over
// from a file chosen or dropped on the dialog.
class TMakeIndexDlg : public QDialog {
    Q_OBJECT
public:
    // Reads from folder.CurrentDir; fills `page` for the run; `build`
    // carries the interrupt of the run's progress dialog.
    TMakeIndexDlg(FolderSource& folder, IndexPageState& page, BuildControl& build, Profile settings,
                  QWidget* parent = nullptr);

    DialogBevel* Bevel1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* DirIndex = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* HtmlName = nullptr;
    QPushButton* SampleHtml = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QPushButton* BackColorBtn = nullptr;
    QFrame* BackColor = nullptr;
    QPushButton* FontColorBtn = nullptr;
    QFrame* FontColor = nullptr;
    QPushButton* TblColorBtn = nullptr;
    QFrame* TableColor = nullptr;
    RadioGroup* RadioLink = nullptr;
    QLabel* Label11 = nullptr;
    SpinEdit* SpinCols = nullptr;
    QLabel* Label8 = nullptr;
    SpinEdit* SpinWidth = nullptr;
    QLabel* Label9 = nullptr;
    SpinEdit* SpinSpace = nullptr;
    QLabel* Label10 = nullptr;
    SpinEdit* SpinPad = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* PreFix = nullptr;
    QCheckBox* MakeImage = nullptr;
    QGroupBox* GroupInfo = nullptr;
    QCheckBox* ChkInfoName = nullptr;
    QCheckBox* ChkInfoSize = nullptr;
    QCheckBox* ChkInfoTime = nullptr;
    QCheckBox* ChkBrouser = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* MakeBtn = nullptr;

    void FormCreate();
    void BackColorBtnClick();
    void FontColorBtnClick();
    void TblColorBtnClick();
    void SampleHtmlClick();
    // The make action; `closing` for OK, which closes the dialog after it.
    void OKBtnClick(bool closing);
    // Takes the look of the page `FileName` into the dialog.
    void HtmlExtract(const QString& FileName);

    // The colours of the three sample shapes.
    ColourValue backColour() const { return backColour_; }
    ColourValue fontColour() const { return fontColour_; }
    ColourValue tableColour() const { return tableColour_; }
    void setBackColour(ColourValue value);
    void setFontColour(ColourValue value);
    void setTableColour(ColourValue value);

    // As the batch copy dialog: every control, not the window, so the run's
    // progress dialog stays usable; closing is refused meanwhile.
    void FormEnabled(bool enabled);
    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void chooseColour(QFrame* sample, ColourValue& value);
    void showColour(QFrame* sample, ColourValue value);
    void writeSettings();

    FolderSource& folder_;
    IndexPageState& page_;
    BuildControl& build_;
    Profile settings_;
    ColourValue backColour_ = 0x00D0D0FF;
    ColourValue fontColour_ = 0x00000080;
    ColourValue tableColour_ = 0x00B0B0FF;
    bool formEnabled_ = true;
};
