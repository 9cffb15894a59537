#pragma once

#include <QWidget>

class QHeaderView;
class QListWidget;
class QStandardItemModel;

// The file list window: on the left the names of the shown pictures in cell
// order (item N-1 belongs to cell N), on the right every other file of the
// folder with its icon.  Closing it only hides it.
class TFileListWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 251;
    static constexpr int kDefaultHeight = 327;

    explicit TFileListWin(QWidget* parent = nullptr);

    QHeaderView* HeaderControl1 = nullptr;
    QListWidget* FileList = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormResize();
    void HeaderControl1SectionResize();
    void placeLists();

    QStandardItemModel* headerModel_ = nullptr;
};
