/*
 * Checks which folder holds the settings and which files are expected in it. The first test feeds
 * settingsFolderFor plain inputs, so the rule is tried without touching the environment: the
 * variable wins, then a program folder that is usable, then the zelvora folder under the XDG one.
 * The second test goes through the real environment variable and the functions that build file
 * paths from it, and puts the variable back at the end.
 */
#include "platform/SettingsLocation.h"

#include "support/TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Where the program is said to live. Missing is a path that does not exist, None an empty one; the
// last four are system folders that must not hold settings.
enum class Program { Writable, WithIni, Missing, None, UsrBin, Bin, UsrLocalBin, Opt };
enum class Expect { ConfigDir, ProgramFolder, Xdg };

struct LocationCase {
    const char* name;
    bool configDirSet;
    // Whatever form the inputs have, the resulting folder must end in exactly one slash.
    bool slashes; // inputs given with a trailing "/"
    Program program;
    Expect expected;
};

TEST(SettingsLocation, ChoosesTheFolderByRule)
{
    const LocationCase cases[] = {
        {"environment variable wins over a usable program folder", true, false, Program::WithIni, Expect::ConfigDir},
        {"environment variable given with a slash", true, true, Program::Writable, Expect::ConfigDir},
        {"program folder holding Pixvoran.ini", false, false, Program::WithIni, Expect::ProgramFolder},
        {"writable program folder", false, false, Program::Writable, Expect::ProgramFolder},
        {"program folder given with a slash", false, true, Program::Writable, Expect::ProgramFolder},
        {"program folder that does not exist", false, false, Program::Missing, Expect::Xdg},
        {"no program folder known", false, false, Program::None, Expect::Xdg},
        {"installed in /usr/bin", false, false, Program::UsrBin, Expect::Xdg},
        {"installed in /bin", false, false, Program::Bin, Expect::Xdg},
        {"installed in /usr/local/bin", false, true, Program::UsrLocalBin, Expect::Xdg},
        {"installed under /opt", false, false, Program::Opt, Expect::Xdg},
    };
    TempFolder temp;
    const QString configDir = temp.makeFolder(QStringLiteral("env"));
    const QString xdg = temp.makeFolder(QStringLiteral("xdg"));
    const QString writable = temp.makeFolder(QStringLiteral("portable"));
    const QString withIni = temp.makeFolder(QStringLiteral("withini"));
    temp.write(QStringLiteral("withini/Pixvoran.ini"), "[Viewer]\r\n");

    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString program;
        switch (c.program) {
        case Program::Writable: program = writable; break;
        case Program::WithIni: program = withIni; break;
        // Only the path is built; the folder is never made.
        case Program::Missing: program = temp.file(QStringLiteral("gone/")); break;
        case Program::None: break;
        // The system folders are real paths, not ones under the temporary folder. Root can usually
        // write there, so being writable cannot be what decides; the location itself has to rule
        // them out.
        case Program::UsrBin: program = QStringLiteral("/usr/bin/"); break;
        case Program::Bin: program = QStringLiteral("/bin/"); break;
        case Program::UsrLocalBin: program = QStringLiteral("/usr/local/bin/"); break;
        case Program::Opt: program = QStringLiteral("/opt/"); break;
        }
        // Every folder above ends in "/"; give it without unless the case says so.
        const auto given = [&](const QString& folder) {
            // The empty path of Program::None is passed on as it is, because chopped(1) needs at
            // least one character.
            return c.slashes || folder.isEmpty() ? folder : folder.chopped(1);
        };
        SettingsLocationInputs inputs;
        inputs.configDirVariable = c.configDirSet ? given(configDir) : QString();
        inputs.programFolder = given(program);
        inputs.xdgConfigHome = given(xdg);

        // The expected folders keep their final slash even when the input was given without it.
        // Only the XDG folder gets a subfolder of its own.
        const QString expected = c.expected == Expect::ConfigDir ? configDir
            : c.expected == Expect::ProgramFolder               ? program
                                                                 : xdg + QStringLiteral("zelvora/");
        EXPECT_EQ(settingsFolderFor(inputs), expected);
    }
}

TEST(SettingsLocation, FilesLiveInTheFolderNamedByTheEnvironment)
{
    TempFolder temp;
    const QByteArray old = qgetenv("ZELVORA_CONFIG_DIR");
    // Kept apart from the value, since an unset variable and an empty one both read as an empty
    // array.
    const bool wasSet = qEnvironmentVariableIsSet("ZELVORA_CONFIG_DIR");
    qputenv("ZELVORA_CONFIG_DIR", temp.file(QStringLiteral("cfg")).toUtf8());

    // The folder does not exist yet; asking for the paths works all the same.
    EXPECT_EQ(settingsFolder(), temp.file(QStringLiteral("cfg/")));
    EXPECT_EQ(iniFilePath(), temp.file(QStringLiteral("cfg/Pixvoran.ini")));
    EXPECT_EQ(bookmarkFilePath(), temp.file(QStringLiteral("cfg/BookMark.dat")));

    EXPECT_TRUE(ensureFolderOf(iniFilePath()));
    EXPECT_TRUE(QFileInfo(temp.file(QStringLiteral("cfg"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(iniFilePath())) << "only the folder is made";

    // The checks above are all EXPECT, which do not leave the test, so a failed one still gets
    // here and later tests find the old environment.
    if (wasSet)
        qputenv("ZELVORA_CONFIG_DIR", old);
    else
        qunsetenv("ZELVORA_CONFIG_DIR");
}

} // namespace
