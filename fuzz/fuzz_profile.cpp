// The settings file reader and writer on any file content: reads of keys
// found in it and of the program's own, then a write that must keep every
// other line.

#include "platform/Profile.h"

#include "FuzzInput.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzFile(QStringLiteral("Zelvora.ini"), data, size);
    const Profile profile(path);
    const QString sections[] = {QStringLiteral("Option"), QStringLiteral("BatchCopy"), QStringLiteral("a"),
                                QString()};
    const QString keys[] = {QStringLiteral("Size"), QStringLiteral("Left"), QStringLiteral("b"), QString()};
    for (const QString& section : sections) {
        for (const QString& key : keys) {
            profile.readInt(section, key, 7);
            profile.readString(section, key, QStringLiteral("default"));
            profile.hasKey(section, key);
        }
    }

    if (!profile.writeString(QStringLiteral("Option"), QStringLiteral("Size"), QStringLiteral("96\r\n[x]")))
        std::abort();
    if (profile.readString(QStringLiteral("Option"), QStringLiteral("Size")) != QStringLiteral("96  [x]"))
        std::abort();
    if (profile.readInt(QStringLiteral("Option"), QStringLiteral("Size"), 0) != 96)
        std::abort();
    return 0;
}
