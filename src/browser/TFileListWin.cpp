#include "browser/TFileListWin.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardItemModel>

namespace {
constexpr int kHeaderHeight = 17;
constexpr int kSectionWidth = 121;
}

TFileListWin::TFileListWin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FileListWin"));
    setWindowTitle(QStringLiteral("ファイル一覧"));
    setProperty("helpContext", 80);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    setFont(font);

    headerModel_ = new QStandardItemModel(0, 2, this);
    headerModel_->setHorizontalHeaderLabels({QStringLiteral("表示ファイル"), QStringLiteral("その他ファイル")});
    HeaderControl1 = new QHeaderView(Qt::Horizontal, this);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    HeaderControl1->setProperty("helpContext", 89);
    HeaderControl1->setModel(headerModel_);
    HeaderControl1->setSectionResizeMode(QHeaderView::Interactive);
    HeaderControl1->setStretchLastSection(false);
    HeaderControl1->setMinimumSectionSize(1);
    HeaderControl1->resizeSection(0, kSectionWidth);
    HeaderControl1->resizeSection(1, kSectionWidth);

    FileList = new QListWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setToolTip(QStringLiteral("クリックで画像選択"));
    FileList->setProperty("helpContext", 89);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("ダブルクリックで関連付け起動"));
    ListBox1->setIconSize(QSize(16, 16));

    connect(HeaderControl1, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (section == 0)
            HeaderControl1SectionResize();
    });

    resize(kDefaultWidth, kDefaultHeight);
    placeLists();
}

void TFileListWin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TFileListWin::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

// The second section takes what the first leaves of the window's width.
void TFileListWin::FormResize()
{
    const QSignalBlocker quiet(HeaderControl1);
    HeaderControl1->resizeSection(1, std::max(0, width() - HeaderControl1->sectionSize(0)));
    placeLists();
}

void TFileListWin::HeaderControl1SectionResize()
{
    const QSignalBlocker quiet(HeaderControl1);
    HeaderControl1->resizeSection(1, std::max(0, width() - HeaderControl1->sectionSize(0)));
    placeLists();
}

// The left list is one pixel narrower than the first section; the right list
// fills the rest.
void TFileListWin::placeLists()
{
    HeaderControl1->setGeometry(0, 0, width(), kHeaderHeight);
    const int listHeight = std::max(0, height() - kHeaderHeight);
    const int leftWidth = std::max(0, HeaderControl1->sectionSize(0) - 1);
    FileList->setGeometry(0, kHeaderHeight, leftWidth, listHeight);
    ListBox1->setGeometry(leftWidth, kHeaderHeight, std::max(0, width() - leftWidth), listHeight);
}
