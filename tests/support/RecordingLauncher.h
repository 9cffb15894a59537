#pragma once

#include "platform/Shell.h"

#include <QStringList>

#include <vector>

// A launcher for tests.  Installed for its own lifetime, it records what the
// program asks the desktop to do and answers with `succeeds`.
class RecordingLauncher final : public Launcher {
public:
    enum class Kind { Document, Folder, Program };
    struct Call {
        Kind kind;
        QString path;
        QStringList arguments;
        QString workingFolder;
        bool operator==(const Call&) const = default;
    };

    RecordingLauncher() { setLauncher(this); }
    ~RecordingLauncher() override { setLauncher(nullptr); }

    bool openDocument(const QString& path) override { return record({Kind::Document, path, {}, {}}); }
    bool openFolder(const QString& folder) override { return record({Kind::Folder, folder, {}, {}}); }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        return record({Kind::Program, program, arguments, workingFolder});
    }

    std::vector<Call> calls;
    bool succeeds = true;

private:
    bool record(Call call)
    {
        calls.push_back(std::move(call));
        return succeeds;
    }
};
