// The real grid build of one folder, headless: the program's own main window
// opens the folder with DisplayImage(1) on the offscreen platform, with a
// dialog service that answers every box with OK.  Run once per folder, in a
// process of its own, so the peak memory belongs to that folder alone.
//
//   grid_build <folder>
//
// Prints one line: key=value pairs bench/run reads.

#include "ProcessMemory.h"

#include "app/Application.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "platform/Dialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelvoraApplication app(argc, argv);
    setUpApplication(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: grid_build <folder>\n");
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    AnsweringDialogs answers;
    setDialogs(&answers);

    // A settings folder of its own; the start shows that empty folder.
    QTemporaryDir settings;
    StartupEnvironment startup;
    startup.programFolder = settings.path() + QLatin1Char('/');
    startup.workingFolder = startup.programFolder;
    startup.iniFileName = startup.programFolder + QStringLiteral("Pixvoran.ini");

    TFileListWin fileList;
    TMain window(fileList, startup);
    window.resize(1280, 1024);
    QApplication::processEvents();
    const long long startKB = peakResidentKB();

    window.folder.CurrentDir = folder;
    QElapsedTimer clock;
    clock.start();
    window.DisplayImage(1);
    const double ms = double(clock.nsecsElapsed()) / 1e6;

    long long bitmapBytes = 0;
    for (const ThumbCell& cell : window.shown)
        bitmapBytes += cell.bitmap.sizeInBytes();
    const int pictures = window.shown.count();
    std::printf("pictures=%d ms=%.1f bitmap_bytes=%lld start_kb=%lld peak_kb=%lld boxes=%d\n", pictures, ms,
                bitmapBytes, startKB, peakResidentKB(), answers.boxes);
    setDialogs(nullptr);
    return pictures > 0 ? 0 : 1;
}
