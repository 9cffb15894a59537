#pragma once

#include "copy/IndexPageState.h"
#include "grid/FolderListing.h"
#include "files/FileWrite.h"

#include <QDate>
#include <QSize>
#include <QString>

#include <vector>

// The index page of a copy run in an index mode, written while the run
// makes or measures the small pictures: the header when the run starts, a
// cell for each picture that is done (rows of IndexCols cells, each followed
// by its info row when info is wanted), and the closing lines when the run
// ends, however it ends.
//
// The page is UTF-8 with a byte order mark and CR LF line ends.  Texts taken
// from the folder, the file names and the title are HTML-escaped; file names
// in links and picture sources are percent-encoded where they would change
// the URL.  Relative links lead from the index folder to the picture however
// deep the index folder lies; absolute links are the picture's path.
//
// The page is written whole before it takes the page's place (FileWrite),
// when it is closed: a page is always complete, a failed write leaves the
// earlier page as it was, and an earlier page stays the user's file.  Every
// failure throws FileWriteError.
class IndexPageWriter {
public:
    struct Run {
        IndexPageState page;
        IndexInfo info;
        QString CurrentDir;   // the pictures' folder, ending in "/"
        QString TargetDir;    // the index folder, ending in "/"
        QString Prefix;       // of the small pictures' names
        int MaxDots = 80;     // the cells' size
        QDate today;          // for the caption's date line
    };

    // Creates the page TargetDir + IndexFileName + ".htm" and writes its
    // header.
    explicit IndexPageWriter(Run run);
    // Closes the page if close() was not called; errors are dropped then.
    ~IndexPageWriter();

    IndexPageWriter(const IndexPageWriter&) = delete;
    IndexPageWriter& operator=(const IndexPageWriter&) = delete;

    // The cell of the next picture that is done, of the size `out` its small
    // picture has, starting a row first when one is due.
    void addCell(const AList& record, QSize out);

    // The closing lines; the page takes its name.  Once only.
    void close();

    QString path() const;

private:
    void line(const QString& text);
    void closeRow();
    void writeInfoRow();

    Run run_;
    FileWrite file_;
    int cells_ = 0;
    std::vector<AList> row_;   // the pictures of the open row
    bool closed_ = false;
};

// Escapes &, <, > and " for the text of a page.
QString htmlEscaped(const QString& text);
