/*
 * Compresses a QImage into a JPEG held in memory, and optionally writes it to a file. encodeJpeg
 * checks its arguments and brings the pixels to RGB888, then runEncode drives the library on a
 * heap-held EncodeSession. A library error jumps back into runEncode, which returns false, and
 * encodeJpeg turns that into an exception once no C frame is left to cross.
 */
#include "imaging/JpegEncoder.h"

#include "imaging/JpegErrorManager.h"
#include "imaging/PictureFileAccess.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// One encode; see DecodeSession in JpegDecoder.cpp for why the state lives
// outside the frame that calls setjmp.
struct EncodeSession {
    jpeg_compress_struct cinfo{};
    JpegErrorManager errors;
    bool created = false;
    unsigned char* output = nullptr; // malloc'ed by the library's memory destination
    unsigned long outputSize = 0;

    EncodeSession() = default;
    EncodeSession(const EncodeSession&) = delete;
    EncodeSession& operator=(const EncodeSession&) = delete;
    ~EncodeSession()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(output);
    }
};

bool runEncode(EncodeSession& session, const QImage& rgb, int quality, bool progressive)
{
    j_compress_ptr cinfo = &session.cinfo;
    cinfo->err = initJpegErrorManager(session.errors);
    // Fatal errors in the calls below return here a second time with a nonzero value. Keep objects
    // with destructors out of the rest of this function, since longjmp does not run them.
    if (setjmp(session.errors.jump))
        return false;

    // Set first because creation itself can fail; cinfo starts zeroed, so destroying it then finds
    // no memory manager to release.
    session.created = true;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &session.output, &session.outputSize);
    cinfo->image_width = JDIMENSION(rgb.width());
    cinfo->image_height = JDIMENSION(rgb.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and would overwrite quality and progression, so this
    // call stays between them.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(cinfo);

    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // The library only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality, bool progressive)
{
    if (image.isNull())
        throw std::invalid_argument("no picture to encode as JPEG");
    if (quality < 1 || quality > 100)
        throw std::invalid_argument("JPEG quality " + std::to_string(quality) + " is outside 1-100");

    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        throw std::runtime_error("not enough memory to encode the picture as JPEG");

    auto session = std::make_unique<EncodeSession>();
    if (!runEncode(*session, rgb, quality, progressive))
        throw std::runtime_error(std::string("JPEG encoding failed: ") + session->errors.message);
    // The bytes are copied, as the session frees its buffer on return.
    return QByteArray(reinterpret_cast<const char*>(session->output), qsizetype(session->outputSize));
}

void writeJpeg(const QString& path, const QImage& image, int quality, bool progressive)
{
    // Encoding finishes before the path is touched, so an encoding error leaves an existing file
    // as it was.
    writeFileAtomically(path, encodeJpeg(image, quality, progressive));
}
