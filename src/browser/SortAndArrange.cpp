#include "browser/ThumbnailBrowser.h"

#include "browser/BrowserWindow.h"
#include "browser/ThumbnailGrid.h"
#include "controls/BusyCursor.h"
#include "grid/ExchangeSort.h"
#include "grid/ShownPictures.h"
#include "grid/ThumbnailLook.h"
#include "platform/Profile.h"
#include "platform/SettingsTable.h"

#include <QApplication>
#include <QCollatorSortKey>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A size text of the plate ("9.50KB") as the comparable "%10.3f" text
// ("     9.500"), so that sizes order by value.
QString comparableSize(const QString& plateText)
{
    const QString number = plateText.chopped(2);
    const double value = QLocale::c().toDouble(number);
    return QString::asprintf("%10.3f", value);
}

} // namespace

void ThumbnailBrowser::SortBy(int SortKind, bool Ascending)
{
    const BusyCursor busy;
    const Profile profile(IniFileName);
    setting::SortType.write(profile, SortKind - 1);
    setting::SortAsc.write(profile, Ascending ? 0 : 1);

    if (SortKind < 1 || SortKind > 3)
        return;
    window_.markSortKind(SortKind);

    const int count = shown.count();
    if (count <= 1)
        return;

    // The keys are the plate texts, compared as texts without regard to case.
    const QCollator collator = nameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const ThumbCell& cell = shown.cell(n);
        const QString text = SortKind == 1 ? cell.LabelName
                           : SortKind == 2 ? comparableSize(cell.LabelSize)
                                           : cell.LabelTime;
        keys.push_back(collator.sortKey(text));
    }
    int rankCount = 0;
    std::vector<int> rank =
        denseRanks(count, [&](int a, int b) { return keys[a].compare(keys[b]) < 0; }, rankCount);
    if (!Ascending)
        for (int& r : rank)
            r = rankCount - 1 - r;

    // The selected picture stays selected under its new number.
    shown.reorder(exchangeSortOrder(rank, rankCount));
    RePlaceClick();
}

void ThumbnailBrowser::RePlaceClick()
{
    const BusyCursor busy;
    ScrollBox1->verticalScrollBar()->setValue(0);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ColCount = CalcCol(window_.widget().width(), gridMetrics());
    const GridMetrics metrics = gridMetrics();
    for (int n = 1; n <= shown.count(); ++n) {
        ThumbCell& cell = shown.cell(n);
        // The size the build fitted the picture to, not its bitmap's: a
        // picture fitted to a side of 0 pixels has an empty bitmap.
        const CellPlacement place = placeShownPicture(n, cell.picture.size(), metrics);
        cell.frame = place.frame;
        cell.picture = place.picture.translated(place.frame.topLeft());
        cell.plate = place.plate;
    }
    grid->setLook(look.FrameMargin / 2, look.PlateHidden == 0);
    grid->resize(grid->extentSize());
    grid->update();
    if (shown.SelectedThumb() >= 1)
        scrollIntoView(shown.SelectedThumb());
}
