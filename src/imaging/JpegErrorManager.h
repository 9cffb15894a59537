#pragma once

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

// The error handling every libjpeg session of the program uses instead of the
// library's default, which prints to stderr and calls exit() on a fatal error.
//
// - A fatal error formats its message into `message` and longjmps to `jump`;
//   the code that called setjmp(jump) then destroys the session.  Never let a
//   C++ exception cross libjpeg's C frames; callbacks set a flag and call
//   ERREXIT instead.
// - Warnings (corrupt data skipped, premature end of file) are counted in
//   base.num_warnings and the first one is kept in `firstWarning`; nothing is
//   printed.
struct JpegErrorManager {
    jpeg_error_mgr base; // first, so the library's pointer is ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    char firstWarning[JMSG_LENGTH_MAX] = {};
};

// Sets up `manager` and returns the pointer to store in cinfo.err.
jpeg_error_mgr* initJpegErrorManager(JpegErrorManager& manager);
