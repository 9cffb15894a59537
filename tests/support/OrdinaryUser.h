#pragma once

#include <QString>

// File access as an ordinary user, for permission paths: the tests run as
// root, who reads and writes every file whatever its mode.
//
// While an OrdinaryUser lives, the calling thread reaches the file system as
// the unprivileged user "nobody" (its file-system user and group ids; the
// kernel then also drops root's power to override file modes for this
// thread).  Other threads, and the process after it ends, keep their rights.
// Run as an ordinary user already, it changes nothing.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Whether file access now goes as an ordinary user.
    bool active() const;

private:
    unsigned previousUser_ = 0;
    unsigned previousGroup_ = 0;
    bool switched_ = false;
};

// Gives `path` (and everything under it) to the user an OrdinaryUser becomes,
// so that it is that user's own, like a home folder.  Nothing to do when
// the tests do not run as root.  False when some entry could not be given.
bool giveToOrdinaryUser(const QString& path);
