/*
 * Runs interpretCommandLine over argument lists and compares each field of the request it returns.
 * A fixture builds a small folder tree first, because the result depends on what exists on disk as
 * well as on the text. The expected values are written with the same "@" shorthand as the
 * arguments, and expand() turns both into real paths. The last test covers folderPartOf, which
 * needs no files.
 */
#include "app/CommandLine.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Paths in the cases use "@" for the temporary root folder (which ends in "/").
struct CommandLineCase {
    // Names the case in a failure message through SCOPED_TRACE.
    const char* label;
    QStringList arguments;
    // The two folders are expected results; "" means the request leaves that folder empty.
    const char* currentDir;
    const char* thumbDir;
    const char* prefix;    // nullptr: no prefix given
    const char* sizeText;  // nullptr: no size given
};

// Each test gets a temporary tree of its own, made anew in SetUp.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.write(QStringLiteral("pics/a.jpg"), "x");
        root.makeFolder(QStringLiteral("th"));
        root.write(QStringLiteral("plain.txt"), "x");
        // A real folder with a leading colon, so the cases can tell a file name from a Qt resource
        // path.
        root.makeFolder(QStringLiteral(":colon"));
    }

    QString expand(const char* text) const
    {
        // Every "@" is replaced, and since the root path ends in "/", "@pics/" needs no slash
        // after the sign. A lone "@" is the root folder itself, as expected for the thumbnail
        // folder when "@plain.txt" is given.
        return QString::fromUtf8(text).replace(QLatin1Char('@'), root.path());
    }

    TempFolder root;
};

TEST_F(CommandLineTest, FormsOfTheCommandLine)
{
    // Arguments go by position: folder, thumbnail folder, prefix, size. The second is the
    // ambiguous one: "/150" is absolute and names nothing that exists, so it is taken as the size
    // "150" and the "s_" and "x99" after it are not read. "@th/" is absolute too, but exists, so
    // it stays a folder. A relative "nothere/" is merely dropped, and the prefix after it still
    // counts.
    const CommandLineCase cases[] = {
        {"no arguments", {}, "", "", nullptr, nullptr},
        {"a folder", {"@pics/"}, "@pics/", "", nullptr, nullptr},
        {"a file opens its folder", {"@pics/a.jpg"}, "@pics/", "", nullptr, nullptr},
        {"a folder without the trailing slash opens itself", {"@pics"}, "@pics/", "", nullptr, nullptr},
        {"a missing file in a folder opens the folder", {"@pics/gone.jpg"}, "@pics/", "", nullptr, nullptr},
        {"a missing folder is ignored", {"@missing/"}, "", "", nullptr, nullptr},
        {"a bare name has no folder part", {"a.jpg"}, "", "", nullptr, nullptr},
        {"relative to the working folder", {"pics/"}, "@pics/", "", nullptr, nullptr},
        {"dot dot is resolved", {"@th/../pics/"}, "@pics/", "", nullptr, nullptr},
        {"size option", {"@pics/", "/300"}, "@pics/", "", nullptr, "300"},
        {"size option that is no number", {"@pics/", "/abc"}, "@pics/", "", nullptr, "abc"},
        {"size option ends the evaluation", {"@pics/", "/150", "s_", "x99"}, "@pics/", "", nullptr, "150"},
        {"an existing absolute folder is no size option", {"@pics/", "@th/"}, "@pics/", "@th/", nullptr, nullptr},
        {"an existing absolute file is no size option", {"@pics/", "@plain.txt"}, "@pics/", "@", nullptr, nullptr},
        {"thumbnail folder without trailing slash", {"@pics/", "@th"}, "@pics/", "@th/", nullptr, nullptr},
        {"missing thumbnail folder keeps the prefix", {"@pics/", "nothere/", "s_"}, "@pics/", "", "s_", nullptr},
        {"folder, thumbnails, prefix", {"@pics/", "@th/", "s_"}, "@pics/", "@th/", "s_", nullptr},
        {"fourth argument loses its first character", {"@pics/", "@th/", "s_", "x150"}, "@pics/", "@th/", "s_", "150"},
        {"fourth argument of one character", {"@pics/", "@th/", "s_", "/"}, "@pics/", "@th/", "s_", ""},
        {"arguments after the fourth are ignored", {"@pics/", "@th/", "", "/90", "more"}, "@pics/", "@th/", "", "90"},
        {"an empty first argument keeps its place", {"", "@th/"}, "", "@th/", nullptr, nullptr},
        {"an empty second argument", {"@pics/", ""}, "@pics/", "", nullptr, nullptr},
        // Qt takes ":" for its built-in resources; here it is only a character
        // of a file name.
        {"a colon names nothing in the working folder", {":"}, "", "", nullptr, nullptr},
        {"colon slash is no folder either", {":/", ":/"}, "", "", nullptr, nullptr},
        {"a folder whose name starts with a colon", {":colon", ":colon/"}, "@:colon/", "@:colon/", nullptr, nullptr},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList arguments;
        for (const QString& argument : c.arguments)
            arguments << expand(argument.toUtf8().constData());
        // The root is passed as the working folder, so "pics/" resolves inside the tree wherever
        // the test program was started.
        const CommandLineRequest request = interpretCommandLine(arguments, root.path());
        EXPECT_EQ(request.currentDir, expand(c.currentDir));
        EXPECT_EQ(request.thumbDir, expand(c.thumbDir));
        // Presence is checked apart from the text, because a prefix given as "" differs from no
        // prefix at all.
        EXPECT_EQ(request.thumbPrefix.has_value(), c.prefix != nullptr);
        // Both sides are tested first, so a mismatch is reported by the check above instead of
        // reading an empty optional.
        if (c.prefix && request.thumbPrefix)
            EXPECT_EQ(*request.thumbPrefix, QString::fromUtf8(c.prefix));
        EXPECT_EQ(request.sizeText.has_value(), c.sizeText != nullptr);
        if (c.sizeText && request.sizeText)
            EXPECT_EQ(*request.sizeText, QString::fromUtf8(c.sizeText));
    }
}

// A mistyped absolute thumbnail folder cannot be told from a size option, so it is treated as one
// and the prefix behind it is lost.
TEST_F(CommandLineTest, MissingAbsoluteSecondArgumentIsASizeOption)
{
    const QString missing = root.path() + QStringLiteral("nothere/");
    const CommandLineRequest request =
        interpretCommandLine({root.path() + QStringLiteral("pics/"), missing, QStringLiteral("s_")}, root.path());
    EXPECT_TRUE(request.thumbDir.isEmpty());
    EXPECT_FALSE(request.thumbPrefix.has_value());
    ASSERT_TRUE(request.sizeText.has_value());
    // Only the leading slash goes, just as "/300" gives "300"; the rest of the path is kept as the
    // size text, number or not.
    EXPECT_EQ(*request.sizeText, missing.mid(1));
}

// A file manager hands over the file the user opened: its folder opens with
// that picture to be shown.
TEST_F(CommandLineTest, AnExistingFileNamedFirstIsTheOneToShow)
{
    // shownFile is a bare name without its folder, and "" where the first argument is a folder, is
    // missing from disk or is not given.
    const struct {
        const char* label;
        QStringList arguments;
        const char* shownFile;
    } cases[] = {
        {"a file", {"@pics/a.jpg"}, "a.jpg"},
        {"a file relative to the working folder", {"pics/a.jpg"}, "a.jpg"},
        {"a file and a size", {"@pics/a.jpg", "/150"}, "a.jpg"},
        {"a folder", {"@pics/"}, ""},
        {"a folder without the trailing slash", {"@pics"}, ""},
        {"a missing file", {"@pics/gone.jpg"}, ""},
        {"no arguments", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList arguments;
        for (const QString& argument : c.arguments)
            arguments << expand(argument.toUtf8().constData());
        // Qt compares a null and an empty QString as equal, so "" matches either.
        EXPECT_EQ(interpretCommandLine(arguments, root.path()).shownFile, QString::fromUtf8(c.shownFile));
    }
}

// Works on the text alone: none of these paths has to exist. A name without a slash gives an empty
// folder part, which fits the bare "a.jpg" case above that opens no folder.
TEST(FolderPart, UpToAndIncludingTheLastSlash)
{
    EXPECT_EQ(folderPartOf(QStringLiteral("/a/b/c.jpg")), QStringLiteral("/a/b/"));
    EXPECT_EQ(folderPartOf(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(folderPartOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(folderPartOf(QStringLiteral("c.jpg")), QString());
}

} // namespace
