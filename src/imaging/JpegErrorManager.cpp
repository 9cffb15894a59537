/*
 * Builds on the library's standard handlers and replaces those that would exit or print, keeping
 * its format_message to word both errors and warnings.
 */
#include "imaging/JpegErrorManager.h"

namespace {

JpegErrorManager& managerOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

void exitWithJump(j_common_ptr cinfo)
{
    JpegErrorManager& manager = managerOf(cinfo);
    (*cinfo->err->format_message)(cinfo, manager.message);
    std::longjmp(manager.jump, 1);
}

void emitQuietly(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    JpegErrorManager& manager = managerOf(cinfo);
    // The count is raised after this test, so later warnings leave the first text alone.
    if (cinfo->err->num_warnings == 0)
        (*cinfo->err->format_message)(cinfo, manager.firstWarning);
    ++cinfo->err->num_warnings;
}

void printNothing(j_common_ptr)
{
}

} // namespace

jpeg_error_mgr* initJpegErrorManager(JpegErrorManager& manager)
{
    // Fills in the whole base, so the overrides must follow it.
    jpeg_std_error(&manager.base);
    manager.base.error_exit = exitWithJump;
    manager.base.emit_message = emitQuietly;
    manager.base.output_message = printNothing;
    manager.message[0] = '\0';
    manager.firstWarning[0] = '\0';
    return &manager.base;
}
