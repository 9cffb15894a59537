#pragma once

#include <QString>

#include <cstdint>

// A file as the file system describes it: which file a path names and when it
// last changed.  Two equal stamps of one path mean the file was not replaced,
// written, truncated or changed in its permissions in between.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what `path` names now; exists is false when it names nothing.
FileStamp stampFile(const QString& path);
