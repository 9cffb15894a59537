/*
 * Swaps the calling thread's file-system ids for unprivileged ones during an object's life, and
 * hands files to that same user; both do nothing unless the effective user is root.
 */
#include "support/OrdinaryUser.h"

#include <QDirIterator>
#include <QFile>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// setfsuid and setfsgid give no error; asking with an invalid id tells the
// id in force.
uid_t currentFsUser()
{
    return uid_t(::setfsuid(uid_t(-1)));
}

} // namespace

OrdinaryUser::OrdinaryUser()
{
    if (::geteuid() != 0)
        return;
    // Both calls return the id that was in force before, which the destructor puts back.
    previousGroup_ = unsigned(::setfsgid(kNogroup));
    previousUser_ = unsigned(::setfsuid(kNobody));
    switched_ = true;
}

OrdinaryUser::~OrdinaryUser()
{
    if (!switched_)
        return;
    ::setfsuid(uid_t(previousUser_));
    ::setfsgid(gid_t(previousGroup_));
}

bool OrdinaryUser::active() const
{
    return currentFsUser() != 0;
}

bool giveToOrdinaryUser(const QString& path)
{
    if (::geteuid() != 0)
        return true;
    const auto give = [](const QString& name) {
        // lchown changes a symbolic link itself, not the file it points to.
        const QByteArray native = QFile::encodeName(name);
        return ::lchown(native.constData(), kNobody, kNogroup) == 0;
    };
    bool given = give(path);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    // give stands first in the &&, so one failure does not keep the remaining entries from being
    // handed over.
    while (entries.hasNext())
        given = give(entries.next()) && given;
    return given;
}
