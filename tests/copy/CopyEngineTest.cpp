#include "controls/TBreakDlg.h"
#include "copy/CopyEngine.h"
#include "copy/CopyModes.h"
#include "copy/IndexPageState.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "imaging/Picture.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/KillDuring.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedDialogs.h"
#include "support/StateHome.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// One copy run over the shown folder: which files it takes, the overwrite
// question and its remembered answer, pictures that cannot be read, and
// destinations that could not be written.
namespace {

class CopyEngineTest : public ::testing::Test {
protected:
    void SetUp() override { folder.CurrentDir = source.path(); }

    static QImage solid(QSize size)
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        return image;
    }
    void jpeg(const QString& name) const { writeJpeg(source.file(name), solid(QSize(40, 30)), 90, false); }
    void bmp(const QString& name) const { writeBmp(source.file(name), solid(QSize(30, 40))); }

    void run(int mode, bool allFiles = false, const QString& prefix = QString())
    {
        CopyEngine engine(owner, folder, build, Profile(settings.file(QStringLiteral("Pixvoran.ini"))));
        engine.CopyFiles(mode, allFiles, target.path(), prefix, 0, 0);
    }

    // A run of `mode` into `into` as the kill and destination tests make it
    // (the index mode writes a page "index.htm" of a fixed date with small
    // pictures "s_*.jpg").  `replacing`: the destination holds files of the
    // names written, and the overwrite question is answered "all";
    // `abortAtAWarning`: a file not copied ends the run.
    void runOnce(int mode, const QString& into, bool replacing, bool abortAtAWarning = false)
    {
        CopyEngine engine(owner, folder, build, Profile(settings.file(QStringLiteral("Pixvoran.ini"))));
        IndexPageState page;
        page.IndexFileName = QStringLiteral("index");
        page.IndexTitle = QStringLiteral("kill");
        engine.indexPage = &page;
        engine.today = QDate(2024, 5, 6);
        const bool index = mode == IndexNew;
        dialogs.clear();
        if (replacing)
            dialogs.answer(Dialogs::Answer::All);
        if (abortAtAWarning)
            dialogs.answer(Dialogs::Answer::Abort);
        engine.CopyFiles(mode, false, into, index ? QStringLiteral("s_") : QString(), index ? 1 : 0,
                         index ? 160 : 0);
    }

    QStringList targetFiles() const
    {
        return QDir(target.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TempFolder source;
    TempFolder target;
    TempFolder settings;
    QWidget owner;
    FolderSource folder;
    BuildControl build;
    ScriptedDialogs dialogs;
};

TEST_F(CopyEngineTest, PlainCopiesPicturesOrEveryFileWithThePrefix)
{
    jpeg(QStringLiteral("a.jpg"));
    source.write(QStringLiteral("notes.txt"), "text");
    source.write(QStringLiteral(".hidden.txt"), "hidden");
    source.makeFolder(QStringLiteral("sub"));

    run(CopyPlain, false, QStringLiteral("c_"));
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("c_a.jpg")});
    EXPECT_EQ(target.read(QStringLiteral("c_a.jpg")), source.read(QStringLiteral("a.jpg")));

    EXPECT_TRUE(dialogs.calls().empty());

    dialogs.answer(Dialogs::Answer::Yes);   // c_a.jpg is there from the first run
    run(CopyPlain, true, QStringLiteral("c_"));
    // Every file, the hidden one too; folders never.
    EXPECT_EQ(targetFiles(), QStringList({QStringLiteral("c_.hidden.txt"), QStringLiteral("c_a.jpg"),
                                          QStringLiteral("c_notes.txt")}));
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{target.file(QStringLiteral("c_a.jpg")) + QStringLiteral("は既に存在します。\n上書きしますか。")});
}

TEST_F(CopyEngineTest, PlainCopiesKeepTheDateAndTheReadOnlyState)
{
    jpeg(QStringLiteral("a.jpg"));
    source.write(QStringLiteral("notes.txt"), "text");
    // 1999-07-05 12:00:00 UTC; a.jpg read-only for everybody.
    const timespec old[2] = {{931176000, 0}, {931176000, 0}};
    for (const char* name : {"a.jpg", "notes.txt"})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source.file(QString::fromLatin1(name))).constData(), old, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source.file(QStringLiteral("a.jpg"))).constData(), 0444), 0);

    run(CopyPlain, true);
    for (const char* name : {"a.jpg", "notes.txt"}) {
        SCOPED_TRACE(name);
        const QFileInfo copy(target.file(QString::fromLatin1(name)));
        ASSERT_TRUE(copy.exists());
        EXPECT_EQ(copy.lastModified().toSecsSinceEpoch(), 931176000);
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target.file(QStringLiteral("a.jpg"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

TEST_F(CopyEngineTest, TwoPicturesOfOneNameMeetTheQuestion)
{
    bmp(QStringLiteral("a.bmp"));
    jpeg(QStringLiteral("a.jpg"));
    jpeg(QStringLiteral("b.jpg"));
    target.write(QStringLiteral("b.jpg"), "keep me");

    // a.bmp makes a.jpg; a.jpg meets it: No keeps it; b.jpg: All replaces.
    dialogs.answer(Dialogs::Answer::No);
    dialogs.answer(Dialogs::Answer::All);
    run(CopyJpeg);
    const auto boxes = dialogs.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, target.file(QStringLiteral("a.jpg")) + QStringLiteral("は既に存在します。\n上書きしますか。"));
    EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::YesNoCancelAll);
    EXPECT_EQ(boxes[0].caption, applicationTitle());
    Picture fromBitmap;
    ASSERT_EQ(fromBitmap.load(target.file(QStringLiteral("a.jpg"))), LoadStatus::Loaded);
    EXPECT_EQ(fromBitmap.size(), QSize(30, 40));   // still the bitmap's copy
    EXPECT_NE(target.read(QStringLiteral("b.jpg")), QByteArray("keep me"));

    // The next run asks again; Cancel ends it before any work.
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Cancel);
    const QByteArray before = target.read(QStringLiteral("a.jpg"));
    run(CopyJpeg);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(target.read(QStringLiteral("a.jpg")), before);
}

TEST_F(CopyEngineTest, APictureThatCannotBeReadIsSkipped)
{
    jpeg(QStringLiteral("a.jpg"));
    source.write(QStringLiteral("b.jpg"), "no picture");
    jpeg(QStringLiteral("c.jpg"));
    dialogs.answer(Dialogs::Answer::Ok);
    run(CopyBmp);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("ファイルb.jpgは展開できない形式です。\n飛ばして処理します。"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("ｴﾗｰ"));
    EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(targetFiles(), QStringList({QStringLiteral("a.bmp"), QStringLiteral("c.bmp")}));
}

TEST_F(CopyEngineTest, ADestinationThatCouldNotBeWrittenIsReported)
{
    // A folder where the copy should go: it exists, but it is no copy.
    jpeg(QStringLiteral("a.jpg"));
    target.makeFolder(QStringLiteral("a.jpg"));
    dialogs.answer(Dialogs::Answer::Yes);     // replace it?
    dialogs.answer(Dialogs::Answer::Retry);   // not copied: retry
    dialogs.answer(Dialogs::Answer::Abort);   // still not: abort
    run(CopyPlain);
    const auto boxes = dialogs.messages();
    ASSERT_EQ(boxes.size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_EQ(boxes[size_t(i)].text,
                  target.file(QStringLiteral("a.jpg")) + QStringLiteral("がコピーされませんでした。\n(フォルダです)"));
        EXPECT_EQ(boxes[size_t(i)].caption, QStringLiteral("警告"));
        EXPECT_EQ(boxes[size_t(i)].buttons, Dialogs::Buttons::AbortRetry);
    }
    EXPECT_TRUE(QFileInfo(target.file(QStringLiteral("a.jpg"))).isDir());
    // Nothing half-written or temporary is left beside it.
    EXPECT_TRUE(targetFiles().isEmpty());
}

TEST_F(CopyEngineTest, TheInterruptButtonStopsTheRun)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        jpeg(QString::fromLatin1(name));
    // 中断 as soon as the second file shows in the progress dialog.
    QTimer clicker;
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [this] {
        auto* progress = owner.findChild<TBreakDlg*>(QStringLiteral("BreakDlg"));
        if (progress && progress->FileNm->text().startsWith(QStringLiteral("b.jpg")) && progress->isVisible())
            progress->Button1->click();
    });
    clicker.start();
    dialogs.answer(Dialogs::Answer::Ok);
    run(CopyJpeg);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("処理は中断されました")});
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(owner.findChild<TBreakDlg*>(), nullptr);   // the dialog went with the run
}

// A full disk, played by a child process whose files may not grow beyond
// 64 KB: every destination of every mode fails to be written, the warning
// says so, and nothing half-written or temporary is left in the folder.
using CopyEngineDeathTest = CopyEngineTest;

TEST_F(CopyEngineDeathTest, AFullDiskLeavesNoPartialFileAndWarns)
{
    QImage noise(512, 512, QImage::Format_RGB888);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width() * 3; ++x)
            noise.scanLine(y)[x] = uchar(random());
    writeBmp(source.file(QStringLiteral("big.bmp")), noise);   // 768 KB

    const auto fullDisk = [this] {
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);   // a write beyond the limit fails instead of killing
        for (int i = 0; i < 3; ++i)
            dialogs.answer(Dialogs::Answer::Abort);
        run(CopyPlain);
        run(CopyBmp);
        run(CopyJpeg);
        // The disk is full for a file that would grow beyond the limit.
        const QString warning = target.file(QStringLiteral("%1")) + QStringLiteral("がコピーされませんでした。\n(ファイルが大きすぎます)");
        const QStringList expected{warning.arg(QStringLiteral("big.bmp")), warning.arg(QStringLiteral("big.bmp")),
                                   warning.arg(QStringLiteral("big.jpg"))};
        std::_Exit(dialogs.messageTexts() == expected ? 0 : 1);
    };
    EXPECT_EXIT(fullDisk(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(targetFiles().isEmpty()) << targetFiles().join(QLatin1Char(' ')).toStdString();
}

// A read-only destination (a read-only mount, which stops root too): every
// mode warns for every file, and the files already there keep their bytes.
TEST_F(CopyEngineDeathTest, AReadOnlyDestinationWarnsAndLeavesItsFilesAlone)
{
    if (!canMakeReadOnly())
        GTEST_SKIP() << "read-only mounts need root and mount namespaces";
    jpeg(QStringLiteral("a.jpg"));
    jpeg(QStringLiteral("b.jpg"));
    target.write(QStringLiteral("a.jpg"), "already here");
    target.write(QStringLiteral("a.bmp"), "already here");

    const auto readOnly = [this] {
        if (!makeReadOnly(target.path()))
            std::_Exit(2);
        QStringList expected;
        const QString warning =
            target.file(QStringLiteral("%1")) + QStringLiteral("がコピーされませんでした。\n(読み取り専用のファイルシステムです)");
        for (const int mode : {CopyPlain, CopyBmp, CopyJpeg}) {
            const QString extension = mode == CopyBmp ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
            dialogs.answer(Dialogs::Answer::All);       // replace a.*: yes, all
            dialogs.answer(Dialogs::Answer::Retry);     // a.* not copied: once more
            dialogs.answer(Dialogs::Answer::Abort);     // still not: stop
            expected << target.file(QStringLiteral("a")) + extension + QStringLiteral("は既に存在します。\n上書きしますか。")
                     << warning.arg(QStringLiteral("a") + extension) << warning.arg(QStringLiteral("a") + extension);
            run(mode);
        }
        std::_Exit(dialogs.messageTexts() == expected ? 0 : 1);
    };
    EXPECT_EXIT(readOnly(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(targetFiles(), QStringList({QStringLiteral("a.bmp"), QStringLiteral("a.jpg")}));
    EXPECT_EQ(target.read(QStringLiteral("a.jpg")), QByteArray("already here"));
    EXPECT_EQ(target.read(QStringLiteral("a.bmp")), QByteArray("already here"));
}

// Copying the shown folder into itself: each picture meets itself as the
// file already there.  A plain copy of a file onto itself is refused with
// the warning (the file stays as it is); a conversion writes the new
// picture beside it and puts it in its place.  Either way every file is
// whole afterwards and nothing else is left behind.
TEST_F(CopyEngineTest, CopyingAFolderOntoItselfKeepsEveryFileWhole)
{
    jpeg(QStringLiteral("a.jpg"));
    bmp(QStringLiteral("b.bmp"));
    const QByteArray jpegBytes = source.read(QStringLiteral("a.jpg"));
    const QByteArray bmpBytes = source.read(QStringLiteral("b.bmp"));

    CopyEngine engine(owner, folder, build, Profile(settings.file(QStringLiteral("Pixvoran.ini"))));
    dialogs.answer(Dialogs::Answer::All);   // replace a.jpg: yes, all
    dialogs.answer(Dialogs::Answer::Abort); // a.jpg not copied: stop
    engine.CopyFiles(CopyPlain, false, source.path(), QString(), 0, 0);
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList({source.file(QStringLiteral("a.jpg")) + QStringLiteral("は既に存在します。\n上書きしますか。"),
                           source.file(QStringLiteral("a.jpg"))
                               + QStringLiteral("がコピーされませんでした。\n(同じファイルにはコピーできません)")}));
    EXPECT_EQ(source.read(QStringLiteral("a.jpg")), jpegBytes);
    EXPECT_EQ(source.read(QStringLiteral("b.bmp")), bmpBytes);
    EXPECT_EQ(QDir(source.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // As JPEG: a.jpg is decoded, then written over itself as a new JPEG
    // (b.bmp makes b.jpg beside it); the picture is still there, whole.
    dialogs.answer(Dialogs::Answer::All);
    engine.CopyFiles(CopyJpeg, false, source.path(), QString(), 0, 0);
    Picture again;
    ASSERT_EQ(again.load(source.file(QStringLiteral("a.jpg"))), LoadStatus::Loaded);
    EXPECT_EQ(again.size(), QSize(40, 30));
    EXPECT_EQ(source.read(QStringLiteral("b.bmp")), bmpBytes);
    EXPECT_EQ(QDir(source.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.bmp"), QStringLiteral("b.jpg")}));
}

// What the user set up around the destination's files stays, in every mode
// that writes them, icons too: a link is written through (the file it
// names gets the new content, the link stays), a second hard link sees the
// new content, an ordinary user whose destination folder is not writable
// still replaces the files they may write; a file nobody may write, or
// root's private file for an ordinary user, is not replaced, and the
// warning names the reason.
TEST_F(CopyEngineTest, DestinationsStayTheUsersFiles)
{
    jpeg(QStringLiteral("a.jpg"));
    bmp(QStringLiteral("b.bmp"));
    ASSERT_EQ(::chmod(QFile::encodeName(source.path()).constData(), 0755), 0);
    struct Mode {
        const char* name;
        int mode;
    };
    const Mode modes[] = {{"batch copy", CopyPlain}, {"conversion to JPEG", CopyJpeg},
                          {"conversion to bitmaps", CopyBmp}, {"index page", IndexNew}, {"icons", MakeIcons}};
    struct Setup {
        const char* what;
        // Makes the file `name` of the destination, old content in it;
        // returns the path that must show the new content (empty: none).
        std::function<QString(TempFolder& into, TempFolder& elsewhere, const QString& name)> arrange;
        bool asOrdinaryUser;
        const char* refusal;   // the reason the first file is not replaced; nullptr: all are
        bool links = false;    // the destination's names are links
    };
    const QByteArray old = "the file before";
    const Setup setups[] = {
        {"each a link to a file elsewhere",
         [&](TempFolder& into, TempFolder& elsewhere, const QString& name) {
             const QString real = elsewhere.write(name, old);
             EXPECT_TRUE(QFile::link(real, into.file(name)));
             return real;
         },
         false, nullptr, true},
        {"each with a second hard link",
         [&](TempFolder& into, TempFolder& elsewhere, const QString& name) {
             const QString path = into.write(name, old);
             const QString other = elsewhere.file(name);
             EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
             return other;
         },
         false, nullptr},
        {"an ordinary user's files in a folder they may not write",
         [&](TempFolder& into, TempFolder&, const QString& name) {
             const QString path = into.write(name, old);
             EXPECT_TRUE(giveToOrdinaryUser(into.path()));
             EXPECT_EQ(::chmod(QFile::encodeName(into.path()).constData(), 0555), 0);
             return path;
         },
         true, nullptr},
        {"files nobody may write",
         [&](TempFolder& into, TempFolder&, const QString& name) {
             EXPECT_EQ(::chmod(QFile::encodeName(into.write(name, old)).constData(), 0444), 0);
             return QString();
         },
         false, "読み取り専用のファイルです"},
        {"root's private files in an ordinary user's folder",
         [&](TempFolder& into, TempFolder&, const QString& name) {
             EXPECT_EQ(::chown(QFile::encodeName(into.path()).constData(), 65534, 65534), 0);   // the folder only
             const QString path = into.write(name, old);
             EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
             EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
             return QString();
         },
         true, "アクセスが許可されていません"},
    };
    for (const Mode& mode : modes) {
        // What the run writes into an empty folder.
        TempFolder reference;
        runOnce(mode.mode, reference.path(), false);
        const QMap<QString, QByteArray> whole = folderBytes(reference.path());
        ASSERT_FALSE(whole.isEmpty());
        for (const Setup& setup : setups) {
            SCOPED_TRACE(testing::Message() << mode.name << ", " << setup.what);
            // A page nobody may write ends the run before its files.
            if ((setup.refusal && mode.mode == IndexNew) || (setup.asOrdinaryUser && ::geteuid() != 0))
                continue;
            TempFolder into;
            TempFolder elsewhere;
            StateHome state;
            ASSERT_TRUE(giveToOrdinaryUser(state.folder.path()));
            QMap<QString, QString> shown;   // the path that shows each file's content
            for (auto it = whole.begin(); it != whole.end(); ++it)
                shown.insert(it.key(), setup.arrange(into, elsewhere, it.key()));
            const QMap<QString, QByteArray> before = folderBytes(into.path());

            const auto run = [&] {
                runOnce(mode.mode, into.path(), true, setup.refusal != nullptr);
                return dialogs.messageTexts().mid(1).join(QLatin1Char('|'));
            };
            const QString warnings = !setup.asOrdinaryUser ? run() : inChildProcess([&]() -> QString {
                return actAsOrdinaryUser() ? run() : QStringLiteral("could not act as an ordinary user");
            });
            if (setup.refusal) {
                const QString first = whole.firstKey();
                EXPECT_EQ(warnings, into.file(first) + QStringLiteral("がコピーされませんでした。\n(")
                                        + QString::fromUtf8(setup.refusal) + QLatin1Char(')'));
                EXPECT_EQ(folderBytes(into.path()), before);
                continue;
            }
            EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
            for (auto it = shown.begin(); it != shown.end(); ++it) {
                QFile file(it.value());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << it.value().toStdString();
                EXPECT_TRUE(file.readAll() == whole.value(it.key())) << it.key().toStdString();
                EXPECT_EQ(QFileInfo(into.file(it.key())).isSymLink(), setup.links) << it.key().toStdString();
            }
        }
    }
}

// The program killed (SIGKILL) at random moments of a batch copy, the
// conversions and an index run, each over files already in the destination:
// no destination ever holds a part of a file (each is its old content or
// the whole new one), the sources keep their bytes, whatever else is left
// is a temporary file recognisable by its name, and the next run into the
// same folder removes those and writes every file whole.
using CopyEngineKillTest = CopyEngineTest;

TEST_F(CopyEngineKillTest, AKilledRunLeavesEveryFileWholeOrOldAndTheNextRunCleansUp)
{
    // Three pictures of noise (JPEG, about 1 MB each): copying and
    // converting them takes long enough to be caught in the middle.
    std::mt19937 noiseRandom(11);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        QImage noise(900, 700, QImage::Format_RGB888);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width() * 3; ++x)
                noise.scanLine(y)[x] = uchar(noiseRandom());
        writeJpeg(source.file(QString::fromLatin1(name)), noise, 95, false);
    }
    const QMap<QString, QByteArray> sources = folderBytes(source.path());

    struct Mode {
        const char* name;
        int mode;
    };
    const Mode modes[] = {{"batch copy", CopyPlain}, {"conversion to JPEG", CopyJpeg},
                          {"conversion to bitmaps", CopyBmp}, {"index page", IndexNew}};
    KillAtRandom killer;
    int caughtWriting = 0;
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        // What an uninterrupted run writes: the whole files.
        TempFolder reference;
        runOnce(mode.mode, reference.path(), false);
        const QMap<QString, QByteArray> whole = folderBytes(reference.path());
        ASSERT_FALSE(whole.isEmpty());
        // The destination holds older files of those names.
        QMap<QString, QList<QByteArray>> allowed;
        for (auto it = whole.begin(); it != whole.end(); ++it) {
            target.write(it.key(), "the file before");
            allowed[it.key()] = {QByteArray("the file before"), it.value()};
        }

        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(killer.killDuring([&] { runOnce(mode.mode, target.path(), true); }, std::chrono::milliseconds(400)))
                << "the run ended by itself";
            const AfterKill after = inspectAfterKill(target.path(), allowed);
            EXPECT_TRUE(after.damaged.isEmpty()) << after.damaged.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(after.unexpected.isEmpty()) << after.unexpected.join(QLatin1Char(' ')).toStdString();
            caughtWriting += after.partials.isEmpty() ? 0 : 1;
            EXPECT_EQ(folderBytes(source.path()), sources);
        }

        runOnce(mode.mode, target.path(), true);
        EXPECT_EQ(folderBytes(target.path()), whole) << "the next run leaves only whole files";
        const AfterKill after = inspectAfterKill(target.path(), allowed);
        EXPECT_TRUE(after.partials.isEmpty()) << after.partials.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(folderBytes(source.path()), sources);
        for (const QString& name : QDir(target.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(target.file(name));
    }
    // Some of the kills came while a file was being written (else the
    // checks above would prove little).
    EXPECT_GT(caughtWriting, 0);
    std::printf("%d of 40 kills came while a file was being written\n", caughtWriting);
}

} // namespace
