#pragma once

#include <QString>
#include <QStringList>

// BookMark.dat: one bookmark a line, its five fields each between double
// quotes with one blank between them, lines ended by CR LF, written in
// UTF-8.  Each line is read in its own encoding: UTF-8, or Shift-JIS for a
// line an older version wrote.  The list ends at the first
// empty line, at a line starting with Ctrl+Z, or at the end of the file;
// nothing after it is ever read.  Bookmark k is line k.

struct Bookmark {
    QString title;
    QString folder;      // ends in "/"
    QString thumbDir;    // prepared thumbnails; empty when none
    QString prefix;
    QString size;        // the thumbnail size as stored
};

// The lines of the list.  An absent file gives none.  Throws
// std::runtime_error (with a message for the user) when the file exists but
// cannot be read.
QStringList readBookmarkLines(const QString& path);

// A line's five fields: five times, everything up to and including the next
// double quote is dropped and the field runs to the next double quote, which
// is dropped too.  Fields the line has no quotes for are empty; so are a
// field whose closing quote is missing and every field after it.
Bookmark parseBookmarkLine(const QString& line);

// The menu's caption of a line: from its second character up to the next
// double quote (to the end when there is none).
QString bookmarkMenuTitle(const QString& line);

// Where the bookmark of a menu item is among `lines` (the file as it is
// now): the item was made from `line` as bookmark `k` (1-based).  Line k
// when it is still that line; else the first line that is; else the one
// line with the same menu title, when exactly one has it.  -1 when it
// cannot be told (another running copy of the program, or the user, changed
// the file since the menu was made).  A 0-based index.
int findChosenBookmark(const QStringList& lines, int k, const QString& line);

// The names of the five fields, in their order (the editor's column heads).
const QStringList& bookmarkFieldNames();

// The number (0-4) of the first field that holds a double quote, which the
// file has no way to keep; -1 when none does.
int fieldWithDoubleQuote(const Bookmark& bookmark);

// The line of a bookmark.  Its texts must hold no double quote.
QString formatBookmarkLine(const Bookmark& bookmark);

// Creates an empty file when there is none.  Throws std::runtime_error when
// it cannot be created.
void ensureBookmarkFile(const QString& path);

// Writes `lines` as the whole file (writeWholeFile).  Throws FileWriteError
// (a std::runtime_error) when it cannot be written; the file is then as it
// was.
void writeBookmarkLines(const QString& path, const QStringList& lines);

// Adds a bookmark at the end of the list: its line is appended to the file
// (appendToFile: room is needed for the line only, and a failure or a kill
// leaves every line that was there), or, where an empty line ends the list
// before the file's end, goes in before that line (so that it can be
// reached) and the file is written anew.  Every other byte of the file
// stays as it was.  Throws std::runtime_error when the file cannot be read
// or written; it is then as it was.
void appendBookmark(const QString& path, const Bookmark& bookmark);
