// The real viewer paging through a folder, headless: the program's own main
// window opens the folder, a viewer opens on its first picture (as a double
// click opens it) and pages forward with F2, a key every `pace` ms, the time
// measured from the key to the new picture painted.  A key that comes while
// the viewer is still busy with the page before (a key held down faster than
// the pages) is handled as soon as the viewer is free, as queued key events
// are.
//
//   viewer_paging [--no-ahead] [--pace MS] [--pages N] <folder>
//
// --no-ahead switches decoding ahead off: every page decodes its picture
// (cold).  Run in a process of its own for each setting, so the peak memory
// belongs to that run alone; the screen is the offscreen platform's (bench/run
// makes it 1920 x 1080).
//
// Prints the time of every page to stderr and one line of key=value pairs:
// open_ms (the viewer opened and painted), page_ms (every page, comma
// separated), start_kb (resident when the viewer opens), peak_kb (the most
// resident from then on), decoded (pictures decoded, on the worker or by a
// page; cancelled decodes count), unshown (decodes of pictures never shown),
// most_decodes (of one picture), cancelled, refused, served (pages shown
// ready), awaited (pages that waited for the worker), decoded_on_page.

#include "BenchStartup.h"
#include "ProcessMemory.h"

#include "app/Application.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "platform/Dialogs.h"
#include "platform/FolderPath.h"
#include "viewer/View.h"
#include "viewer/ViewerCommands.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Answers every message box with OK; cancels everything else.
class AnsweringDialogs final : public Dialogs {
public:
    Answer message(const Message&) override { return Answer::Ok; }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&, NewFolders) override { return {}; }
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return {}; }
    int exec(QDialog&) override { return QDialog::Rejected; }
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

double msSince(const QElapsedTimer& clock, qint64 startNs)
{
    return double(clock.nsecsElapsed() - startNs) / 1e6;
}

// Runs the event loop until `clock` reaches `untilNs`.
void runUntil(const QElapsedTimer& clock, qint64 untilNs)
{
    const qint64 leftMs = (untilNs - clock.nsecsElapsed()) / 1'000'000;
    if (leftMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(int(leftMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
}

// Runs the event loop until `counter` has seen a paint after `before`.
void runUntilPainted(const PaintCounter& counter, int before)
{
    while (counter.paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelvoraApplication app(argc, argv);
    setUpApplication(app);
    bool ahead = true;
    int paceMs = 1000;
    int pages = 99;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--no-ahead") == 0)
            ahead = false;
        else if (std::strcmp(argv[arg], "--pace") == 0 && arg + 1 < argc)
            paceMs = std::atoi(argv[++arg]);
        else if (std::strcmp(argv[arg], "--pages") == 0 && arg + 1 < argc)
            pages = std::atoi(argv[++arg]);
        else
            break;
    }
    if (arg + 1 != argc || paceMs < 0 || pages < 1) {
        std::fprintf(stderr, "usage: viewer_paging [--no-ahead] [--pace MS] [--pages N] <folder>\n");
        return 2;
    }
    const QString folder = withTrailingSlash(QString::fromLocal8Bit(argv[arg]));

    AnsweringDialogs answers;
    setDialogs(&answers);
    QTemporaryDir settings;
    const StartupEnvironment startup = benchStartup(settings, false);

    TFileListWin fileList;
    TMain window(fileList, startup);
    window.resize(1280, 1024);
    window.show();
    window.folder.CurrentDir = folder;
    window.DisplayImage(1);
    const int count = window.shown.count();
    if (count < 2) {
        std::fprintf(stderr, "viewer_paging: %s shows fewer than two pictures\n", qPrintable(folder));
        return 1;
    }
    pages = std::min(pages, count - 1);
    QApplication::processEvents();

    PictureCache& cache = window.viewerCommands->pictures();
    cache.setDecodingAhead(ahead);
    std::mutex mutex;
    QHash<QString, int> decodes;   // started decodes of each picture, by file name
    int cancelled = 0;
    int refused = 0;
    cache.setObserver([&](const QString& path, PictureCache::DecodeEnd end, bool) {
        std::lock_guard lock(mutex);
        if (end == PictureCache::DecodeEnd::Refused) {
            ++refused;
            return;
        }
        ++decodes[QFileInfo(path).fileName()];
        if (end == PictureCache::DecodeEnd::Cancelled)
            ++cancelled;
    });

    // The viewer opens as a double click on the first picture opens it.
    const long long startKB = residentKB();
    resetPeakResident();
    QElapsedTimer clock;
    clock.start();
    window.viewerCommands->ShowView(1);
    TViewer* viewer = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<TViewer*>(top); candidate && candidate->isVisible())
            viewer = candidate;
    }
    if (!viewer) {
        std::fprintf(stderr, "viewer_paging: no viewer opened\n");
        return 1;
    }
    PaintCounter counter;
    viewer->Image1->installEventFilter(&counter);
    runUntilPainted(counter, 0);
    const double openMs = msSince(clock, 0);
    viewer->activateWindow();
    if (!QTest::qWaitForWindowActive(viewer)) {
        std::fprintf(stderr, "viewer_paging: the viewer does not become active\n");
        return 1;
    }

    QSet<QString> shown{window.shown.name(1)};
    std::vector<double> pageMs;
    qint64 due = 0;
    for (int page = 1; page <= pages; ++page) {
        due += qint64(paceMs) * 1'000'000;
        runUntil(clock, due);
        const int before = counter.paints;
        const qint64 keyNs = clock.nsecsElapsed();
        QTest::keyClick(viewer, Qt::Key_F2);
        runUntilPainted(counter, before);
        pageMs.push_back(msSince(clock, keyNs));
        const QString expected = window.shown.name(page + 1);
        if (viewer->windowTitle() != expected || viewer->pictureNumber() != page + 1) {
            std::fprintf(stderr, "viewer_paging: page %d shows %s, not %s\n", page, qPrintable(viewer->windowTitle()),
                         qPrintable(expected));
            return 1;
        }
        shown.insert(expected);
        std::fprintf(stderr, "page %d %s %.1f ms\n", page, qPrintable(expected), pageMs.back());
    }
    // What was decoded for the last page's neighbour is counted too.
    runUntil(clock, clock.nsecsElapsed() + qint64(paceMs) * 1'000'000);
    cache.waitUntilIdle();
    const long long peakKB = peakResidentKB();

    int decoded = 0;
    int unshown = 0;
    int most = 0;
    {
        std::lock_guard lock(mutex);
        for (auto it = decodes.cbegin(); it != decodes.cend(); ++it) {
            decoded += it.value();
            most = std::max(most, it.value());
            if (!shown.contains(it.key()))
                unshown += it.value();
        }
    }
    cache.setObserver({});
    const PictureCache::Statistics statistics = cache.statistics();
    QStringList times;
    for (const double ms : pageMs)
        times << QString::number(ms, 'f', 2);
    std::printf("ahead=%d pace_ms=%d pages=%d open_ms=%.2f page_ms=%s start_kb=%lld peak_kb=%lld decoded=%d "
                "unshown=%d most_decodes=%d cancelled=%d refused=%d served=%d awaited=%d decoded_on_page=%d "
                "picture_bytes=%lld\n",
                ahead ? 1 : 0, paceMs, int(pageMs.size()), openMs, qPrintable(times.join(QLatin1Char(','))), startKB,
                peakKB, decoded, unshown, most, cancelled, refused, statistics.served, statistics.awaited,
                statistics.decodedOnLoad - 1, (long long)viewer->Image1->picture().image().sizeInBytes());
    viewer->close();
    setDialogs(nullptr);
    return 0;
}
