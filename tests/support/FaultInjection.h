#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Faults for tests to bring about in a child process (a death test's
// statement), so that nothing outside the child is touched.

// The disk fills after `bytes`: no file can grow beyond that size, and a
// write past it fails (with SIGXFSZ ignored) as on a full disk.
void limitFileSize(std::int64_t bytes);

// Memory runs out after `room` more bytes of address space than the process
// uses now: allocations beyond fail.  (Not under AddressSanitizer, which
// needs an unlimited address space.)  False when the limit could not be set.
bool limitAddressSpace(std::int64_t room);

// Makes `folder` read-only for this process only, the way a read-only file
// system is (writes fail with EROFS, also for root): a private mount
// namespace with the folder bind-mounted onto itself read-only.  False when
// the system does not allow it (not root, no mount namespaces).
bool makeReadOnly(const QString& folder);

// Whether makeReadOnly works here; tried in a child process.
bool canMakeReadOnly();

// Gives `folder` a file system of its own of `bytes` bytes (a tmpfs), for
// this process only, as makeReadOnly does: a disk with that much room.
// False when the system does not allow it.
bool mountSmallDisk(const QString& folder, std::int64_t bytes);

// Goes on as an ordinary user ("nobody"), for whom file permissions count
// (root reads and enters every folder), and a member of the groups
// `groups` besides its own.  Nothing to do when the process is no root
// already.  False when the change failed.
bool actAsOrdinaryUser(const std::vector<unsigned>& groups = {});
