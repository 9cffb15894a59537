// The bookmark file's reader and line parser, and the add that rewrites the
// file: what was read before the add is still there after it, in order.

#include "bookmarks/BookmarkFile.h"

#include "FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzFile(QStringLiteral("BookMark.dat"), data, size);
    const QStringList before = readBookmarkLines(path);
    for (const QString& line : before) {
        parseBookmarkLine(line);
        bookmarkMenuTitle(line);
    }

    const Bookmark added{QStringLiteral("t"), QStringLiteral("/f/"), QString(), QStringLiteral("p"),
                         QStringLiteral("96")};
    appendBookmark(path, added);
    const QStringList after = readBookmarkLines(path);
    if (after.size() != before.size() + 1 || after.mid(0, before.size()) != before)
        std::abort();
    const Bookmark read = parseBookmarkLine(after.last());
    if (read.title != added.title || read.folder != added.folder || read.size != added.size)
        std::abort();
    return 0;
}
