#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test, removed afterwards.  path() ends in "/".
class TempFolder {
public:
    TempFolder();

    QString path() const;
    QString file(const QString& name) const { return path() + name; }

    // Writes a file (creating folders on the way) and returns its full path.
    QString write(const QString& name, const QByteArray& bytes = {}) const;
    QString makeFolder(const QString& name) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};
