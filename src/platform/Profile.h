#pragma once

#include <QString>

// The settings file: an INI text file read and written with the semantics of
// the Windows profile functions the program's settings were designed around.
//
// - Sections and keys are compared without regard to case; the first match
//   wins (later duplicate sections or keys are never seen).
// - Every read opens the file anew; a missing file or key yields the default.
// - readInt parses like GetPrivateProfileIntA: leading blanks, an optional
//   sign, then decimal digits up to the first non-digit; a present key whose
//   value has no leading digits reads 0, an empty value gives the default.
// - readString strips surrounding blanks and one pair of surrounding double
//   quotes.  Texts are never cut to a buffer length.
// - writeString replaces the first matching key line in place, appends a
//   missing key after the last entry of its section and a missing section at
//   the end of the file, and keeps every other line exactly as it was.  The
//   file is written whole or not at all and stays the user's file
//   (writeWholeFile: links followed; owner, group and mode kept; a read-only
//   file is left as it is), in UTF-8 with CR LF line ends.  Line breaks
//   inside a value are written as blanks, so a value can never add lines of
//   its own.
// - Files written by older versions in Shift-JIS are read too (a file that is
//   not valid UTF-8 is decoded as Shift-JIS); a UTF-8 byte order mark is
//   accepted and kept.
class Profile {
public:
    explicit Profile(QString path);

    const QString& path() const { return path_; }

    int readInt(const QString& section, const QString& key, int defaultValue) const;
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Returns false when the file could not be written; the old file is then
    // left exactly as it was.
    bool writeString(const QString& section, const QString& key, const QString& value) const;
    bool writeInt(const QString& section, const QString& key, int value) const;

private:
    QString path_;
};

// The GetPrivateProfileIntA reading of one value text (already stripped of
// blanks and quotes): optional sign, digits up to the first non-digit, with
// 32-bit wrap-around like the original.
int profileIntFromText(const QString& text);
