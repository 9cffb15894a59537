#pragma once

#include "bookmarks/BookmarkFile.h"

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QTableWidget;

// The bookmark editor: every bookmark of BookMark.dat as a row (title,
// folder, thumbnail folder, prefix, size), with commands to change a title
// or a size, delete a bookmark, reorder the rows (also by dragging a row by
// its header cell) and copy a command line that opens a bookmark.  Nothing
// is written until OK, which rewrites the whole file; Cancel leaves it as it
// was.
class TBookMarkDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBookMarkDlg(QString bookmarkFile, QWidget* parent = nullptr);

    QTableWidget* GridBookMark = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BtnTitle = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnSize = nullptr;
    QPushButton* BtnCopy = nullptr;
    QPushButton* BtnDown = nullptr;
    QPushButton* BtnUP = nullptr;

    void FormCreate();
    void BtnTitleClick();
    void BtnDelClick();
    void BtnSizeClick();
    void BtnCopyClick();
    void BtnDownClick();
    void BtnUPClick();
    void OKBtnClick();

    // Whether the file could be read when the dialog opened.  When it could
    // not, OK writes nothing: the file keeps its bookmarks.
    bool couldRead() const { return couldRead_; }

    // The rows as they stand (at least one; an empty folder is no bookmark).
    const std::vector<Bookmark>& rows() const { return rows_; }
    // The selected row, from 0.
    int selectedRow() const;
    void selectRow(int row);

    // The command line that opens `bookmark` the way it was shown: the
    // program and its four arguments, each quoted for the POSIX shell.
    static QString commandLineOf(const QString& program, const Bookmark& bookmark);

private:
    void createControls();
    void showRows();
    void moveRow(int from, int to);
    // The selected row when it holds a bookmark.
    Bookmark* selectedBookmark();

    QString file_;
    std::vector<Bookmark> rows_;
    bool couldRead_ = true;
};
