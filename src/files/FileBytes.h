#pragma once

#include <QtGlobal>

// Copies `length` bytes of the open file `from`, from `fromAt` on, to the
// open file `to`, from `toAt` on (positional reads and writes: neither
// file's position moves).  False, with errno, when a read or write fails or
// `from` ends early (EIO).
bool copyBytes(int from, qint64 fromAt, int to, qint64 toAt, qint64 length);
