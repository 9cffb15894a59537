#pragma once

#include "imaging/PictureCache.h"
#include "platform/Profile.h"

#include <QDialog>
#include <QPointer>

class DialogBevel;
class QLabel;
class QPushButton;
class QTimer;
class RadioGroup;
class SpinEdit;
class TViewer;
class ViewerContext;

// The slide show: its settings dialog, which on OK keeps the settings and
// runs the show in a viewer window made bare, black and full-screen.  Each
// picture stays for the interval counted from the moment the next one is
// loaded (on a worker thread); after the last one the window and the dialog
// close.  The next picture is decoded ahead through the viewers' picture
// cache, so the step only takes it over.  A click on the picture stops the
// show there: the window becomes an ordinary viewer of that picture at its
// own size and its cell is selected.
// Esc or closing the window ends the show.  The dialog stays open, covered,
// while the show runs.
class TSlideDlg : public QDialog {
    Q_OBJECT
public:
    // The show pages through the shown pictures of `viewers`, in a viewer
    // window of its own.
    TSlideDlg(ViewerContext& viewers, Profile settings, QWidget* parent = nullptr);
    ~TSlideDlg() override;

    RadioGroup* StartImage = nullptr;
    QLabel* Label1 = nullptr;
    SpinEdit* SpinSecond = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    DialogBevel* Bevel1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The show window while the show runs.
    QPointer<TViewer> SlideViewer;

    void FormCreate();
    void OKBtnClick();
    void Timer1Timer();
    void ClickImg();
    // Ends the show: the show window goes too when `FreeViewer`; the dialog
    // closes.
    void LastImage(bool FreeViewer);

    // The interval of the step timer in milliseconds.
    int stepInterval() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void CenterImg();
    void FitImg();
    void preload(int N);
    void preloadSettled(const PictureCache::Outcome& outcome);
    void makeBare();
    int count() const;
    QString pathOf(int N) const;

    ViewerContext& viewers_;
    Profile settings_;
    // The next picture, held in the viewers' cache while it is decoded and
    // until the step shows it.
    PictureCache::Hold PreloadImg;
    bool showing_ = false;
    QRect normalGeometry_;   // the show window's place before it covered the screen
};
