/*
 * Makes the extended attributes of an open file match those of a named file. Both lists of names
 * are read before anything is changed; then surplus attributes are removed and missing or
 * differing ones are set. A failure stops the work at once, so the open file may be left with part
 * of the changes.
 */
#include "files/ExtendedAttributes.h"

#include <cerrno>
#include <optional>
#include <set>
#include <vector>

#include <sys/xattr.h>

namespace {

// The names of the extended attributes of `fd`, or of the file `path`.
std::optional<std::set<QByteArray>> attributeNames(int fd, const QByteArray& path)
{
    std::vector<char> names(1024);
    for (;;) {
        const ssize_t length = fd >= 0 ? ::flistxattr(fd, names.data(), names.size())
                                       : ::llistxattr(path.constData(), names.data(), names.size());
        if (length >= 0) {
            std::set<QByteArray> set;
            // The system returns the names one after another, each ended by a NUL. For "user.a"
            // and "user.bc" the length is 15 and the names start at 0 and 7.
            for (ssize_t at = 0; at < length;) {
                const QByteArray name(names.data() + at);
                set.insert(name);
                at += name.size() + 1;
            }
            return set;
        }
        // A file system without extended attributes counts as a file that has none, not as a
        // failure.
        if (errno == ENOTSUP)
            return std::set<QByteArray>();
        if (errno != ERANGE)
            return std::nullopt;
        names.resize(names.size() * 4);
    }
}

std::optional<QByteArray> attributeValue(int fd, const QByteArray& path, const QByteArray& name)
{
    QByteArray value(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = fd >= 0 ? ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()))
                                       : ::lgetxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (length >= 0)
            return value.left(length);
        // ERANGE means the buffer was too small. It grows fourfold from 256 bytes, and the last
        // size tried is 64 MiB.
        if (errno != ERANGE || value.size() > (1 << 24))
            return std::nullopt;
        value.resize(value.size() * 4);
    }
}

} // namespace

bool copyExtendedAttributes(const QByteArray& path, int fd)
{
    const auto wanted = attributeNames(-1, path);
    const auto present = attributeNames(fd, QByteArray());
    if (!wanted || !present)
        return false;
    for (const QByteArray& name : *present)
        if (!wanted->count(name) && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    for (const QByteArray& name : *wanted) {
        const auto value = attributeValue(-1, path, name);
        if (!value)
            return false;
        // An attribute that is already equal is left alone, so one the user may not set does no
        // harm when it matches.
        if (present->count(name) && attributeValue(fd, QByteArray(), name) == value)
            continue;
        if (::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}
