/*
 * Fills a FileStamp from one stat call, which follows symbolic links, so a link is stamped as its
 * target.
 */
#include "imaging/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp stampFile(const QString& path)
{
    struct stat info {};
    FileStamp stamp;
    // Any failure, not only a missing file, yields the all-default stamp.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::int64_t(info.st_size);
    stamp.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = std::int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return stamp;
}
