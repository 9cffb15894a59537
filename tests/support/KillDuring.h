#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <random>

// Kills the program in the middle of its work: `work` runs over and over in
// a child process, which is killed with SIGKILL at a random moment, as by a
// crash, a power cut or the user's kill.  The seed is printed; set
// ZELVORA_KILL_SEED to play a run again.
class KillAtRandom {
public:
    KillAtRandom();

    // Runs `work` in a loop in a child process and kills it after a random
    // time of up to `longest`.  True when it was killed by the signal (had
    // not ended by itself before).
    bool killDuring(const std::function<void()>& work, std::chrono::microseconds longest);

    // Kills `work` as above until a few kills (3) have come in the middle of a
    // write, or 60 rounds; after every kill (and `nextStart`, what the
    // program's next start does first, when given), `folder` must hold
    // nothing but the names of `allowed`, each missing or whole with one of
    // its contents, and temporary files; `alsoAfterEachKill` checks more.
    // Prints how many kills came in a write.
    void killUntilCaughtWriting(const std::function<void()>& work, std::chrono::microseconds longest,
                                const QString& folder, const QMap<QString, QList<QByteArray>>& allowed,
                                const std::function<void()>& alsoAfterEachKill = {},
                                const std::function<void()>& nextStart = {});

    unsigned seed() const { return seed_; }

private:
    unsigned seed_;
    std::mt19937 random_;
};

// What a folder holds after a kill.
struct AfterKill {
    QStringList partials;     // temporary files, by their name
    QStringList unexpected;   // neither a final name nor a temporary file
    QStringList damaged;      // final names holding none of their allowed contents
};

// Looks at every entry of `folder` (hidden ones too): each name of `allowed`
// may be missing or hold one of its contents exactly.
AfterKill inspectAfterKill(const QString& folder, const QMap<QString, QList<QByteArray>>& allowed);

// The bytes of every file of `folder`, by name.
QMap<QString, QByteArray> folderBytes(const QString& folder);
