#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// The standard error box ends its text with a full stop when the last
// character sorts after "." and the text does not already end in the
// Japanese full stop.
TEST(StandardErrorText, FullStopRule)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"Disk full", "Disk full."},
        {"Disk full.", "Disk full."},
        {"error 2", "error 2."},
        {"(errno 5)", "(errno 5)"},
        {"stop!", "stop!"},
        {"ファイルa.jpgは展開できない形式でした", "ファイルa.jpgは展開できない形式でした."},
        {"ファイルa.jpgは展開できない形式でした。", "ファイルa.jpgは展開できない形式でした。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withFullStop(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

} // namespace
