// The reader that takes the settings back out of an index page written
// earlier, on any file content.

#include "copy/IndexPageReader.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readIndexPage(writeFuzzFile(QStringLiteral("index.html"), data, size));
    return 0;
}
