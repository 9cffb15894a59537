// The real grid build of one folder, headless: the program's own main window,
// shown on the offscreen platform and having opened a small folder before,
// opens the folder with DisplayImage(1), with a dialog service that answers
// every box with OK.  Run once per folder, in a
// process of its own, so the peak memory belongs to that folder alone.
//
//   grid_build [--cache | --reopen] [--scroll] <folder>
//
// Without an option the shared thumbnail cache is off ([Thumbnail]
// SharedCache=0), so the build decodes every picture.  --cache turns it on
// for one build (the process ends soon after it, so few of the entries it
// notes are written); --reopen turns it on and builds the folder twice in this
// process, the second time as a reopened folder that finds the entries the
// first build left, once they are written.  With either, point XDG_CACHE_HOME at an empty
// temporary folder: the cache lives there.
//
// --scroll then scrolls the grid from the top to the bottom a page at a
// time, painting every page, and reports the slowest page.
//
// Prints one line: key=value pairs bench/run reads (ms= the first build,
// cpu_ms= the processor time of all the process's threads during it,
// reopen_ms= the second with --reopen, pages= and worst_page_ms= with
// --scroll; peak_kb= covers everything).

#include "BenchStartup.h"
#include "ProcessMemory.h"

#include "app/Application.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "grid/ThumbnailEntryWriter.h"
#include "platform/Dialogs.h"
#include "platform/FolderPath.h"

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstring>

#include <sys/resource.h>

namespace {

// Answers every message box with OK and counts them; cancels everything else.
class AnsweringDialogs final : public Dialogs {
public:
    int boxes = 0;

    Answer message(const Message&) override
    {
        ++boxes;
        return Answer::Ok;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&, NewFolders) override { return {}; }
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return {}; }
    int exec(QDialog&) override { return QDialog::Rejected; }
};

// Processor time of the whole process so far (every thread), ms.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelvoraApplication app(argc, argv);
    setUpApplication(app);
    int arg = 1;
    bool cache = false;
    bool reopen = false;
    bool scroll = false;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--cache") == 0)
            cache = true;
        else if (std::strcmp(argv[arg], "--reopen") == 0)
            cache = reopen = true;
        else if (std::strcmp(argv[arg], "--scroll") == 0)
            scroll = true;
        else
            break;
    }
    if (arg + 1 != argc) {
        std::fprintf(stderr, "usage: grid_build [--cache | --reopen] [--scroll] <folder>\n");
        return 2;
    }
    const QString folder = withTrailingSlash(QString::fromLocal8Bit(argv[arg]));

    AnsweringDialogs answers;
    setDialogs(&answers);

    // A settings folder of its own; the start shows that empty folder.
    QTemporaryDir settings;
    const StartupEnvironment startup = benchStartup(settings, cache);

    TFileListWin fileList;
    TMain window(fileList, startup);
    // The window is on the screen when a folder is opened in it, as it is
    // for the user: it has painted itself (its fonts are loaded) by then.
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();

    // A folder opened before, as in a session of the program: the first
    // build of a process loads what every later one finds in place (the
    // progress dialog's fonts, the file type icons).  A folder of one small
    // picture and one other file.
    {
        QTemporaryDir earlier;
        QImage picture(64, 48, QImage::Format_RGB888);
        picture.fill(Qt::darkGreen);
        picture.save(earlier.filePath(QStringLiteral("earlier.jpg")), "JPEG");
        QFile notes(earlier.filePath(QStringLiteral("notes.txt")));
        if (notes.open(QIODevice::WriteOnly))
            notes.write("notes\n");
        notes.close();
        window.folder.CurrentDir = earlier.path() + QLatin1Char('/');
        window.DisplayImage(1);
        window.shown.clear();
    }
    const long long startKB = peakResidentKB();

    window.folder.CurrentDir = folder;
    QElapsedTimer clock;
    const double cpuStart = processorMs();
    clock.start();
    window.DisplayImage(1);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const double cpuMs = processorMs() - cpuStart;
    QString reopened;
    if (reopen) {
        // Re-opened later: the entries the first build noted are written
        // by then.
        thumbnailEntries::waitUntilWritten();
        clock.restart();
        window.DisplayImage(1);
        reopened = QStringLiteral(" reopen_ms=%1").arg(double(clock.nsecsElapsed()) / 1e6, 0, 'f', 1);
    }

    // Scrolling from the top to the bottom a page at a time, each page
    // painted before the next: the slowest page.
    QString scrolled;
    if (scroll) {
        QScrollBar* bar = window.ScrollBox1->verticalScrollBar();
        bar->setValue(0);
        QApplication::processEvents();
        std::vector<double> pageMs;
        for (int top = 0; top <= bar->maximum(); top += bar->pageStep()) {
            clock.restart();
            bar->setValue(top);
            window.ScrollBox1->viewport()->repaint();
            QApplication::processEvents();
            pageMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (bar->pageStep() <= 0)
                break;
        }
        std::sort(pageMs.begin(), pageMs.end());
        if (!pageMs.empty())
            scrolled = QStringLiteral(" pages=%1 median_page_ms=%2 worst_page_ms=%3")
                           .arg(pageMs.size())
                           .arg(pageMs[pageMs.size() / 2], 0, 'f', 2)
                           .arg(pageMs.back(), 0, 'f', 2);
    }

    long long bitmapBytes = 0;
    for (const ThumbCell& cell : window.shown)
        bitmapBytes += cell.bitmap.sizeInBytes();
    const int pictures = window.shown.count();
    reopened += scrolled;
    std::printf("pictures=%d ms=%.1f cpu_ms=%.1f%s bitmap_bytes=%lld start_kb=%lld peak_kb=%lld boxes=%d\n", pictures, ms, cpuMs,
                qPrintable(reopened), bitmapBytes, startKB, peakResidentKB(), answers.boxes);
    setDialogs(nullptr);
    return pictures > 0 ? 0 : 1;
}
