#pragma once

#include "platform/Profile.h"

#include <QDialog>

class QLabel;
class QPushButton;
class RadioGroup;
class SpinEdit;
struct ThumbnailLook;

// Results of the customise dialog: OK when the picture size changed (the
// grid must be rebuilt), No when it stayed (re-arranging is enough), Cancel
// when nothing changed.
constexpr int kCustomizeOk = 1;
constexpr int kCustomizeCancel = 2;
constexpr int kCustomizeNo = 7;

// The preview frame: a thumbnail's frame with no picture in it, painted as
// the grid paints one (raised outside, lowered inside, each bevel as wide as
// the frame size).  It belongs to this dialog's preview, placed by the
// preview's rules; other windows paint framed pictures with the painter in
// controls/FramedPicture.h.
class PreviewFrame : public QWidget {
    Q_OBJECT
public:
    explicit PreviewFrame(QWidget* parent = nullptr);

    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int bevelWidth_ = 5;
};

// The preview plate: a light panel with a lowered bevel, carrying the four
// example labels.
class PreviewPlate : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPlate(QWidget* parent = nullptr);

    static constexpr int kBevelWidth = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The customise dialog: picture size, frame size and whether plates are
// shown, with a live preview of one cell.  It starts from the values in the
// settings file and, on OK, puts the chosen ones into the main window (the
// caller writes them into the settings file).
class TCustomize : public QDialog {
    Q_OBJECT
public:
    // Starts from the values of `settings`; OK puts the choice into `look`.
    TCustomize(ThumbnailLook& look, Profile settings, QWidget* parent = nullptr);

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Label1 = nullptr;
    SpinEdit* SpinFrame = nullptr;
    QLabel* Label2 = nullptr;
    SpinEdit* SpinPic = nullptr;
    RadioGroup* RadioPlate = nullptr;
    PreviewFrame* PanelDoc = nullptr;
    PreviewPlate* PanelInfo = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* Labeldpi = nullptr;
    QLabel* LabelSize = nullptr;
    QLabel* LabelTime = nullptr;

    // The chosen plate item: 0 plates shown, 1 hidden.
    int plateItem() const;

    void FormCreate();
    void SpinFrameChange();
    void SpinPicChange();
    void RadioPlateClick();
    void OKButtonClick();

    // Esc, the Cancel button and the window's close button end the dialog
    // with kCustomizeCancel.
    void reject() override;

private:
    void createControls();
    void layOutPreviewFrame();

    ThumbnailLook& look_;
    Profile settings_;
};
