#include <gtest/gtest.h>

#include "core/MyStrings.h"

namespace {

TEST(ByteCuts, TableOfCases) {
    struct {
        const char* name;
        QString got, expected;
    } cases[] = {
        {"mid from 0 counts from 1", lg::MidText("abcdef", 0, 2), "ab"},
        {"mid inside", lg::MidText("abcdef", 3, 2), "cd"},
        {"mid count cut at the end", lg::MidText("abcdef", 5, 9), "ef"},
        {"mid start past the end", lg::MidText("abcdef", 7, 1), ""},
        {"mid negative count", lg::MidText("abcdef", 1, -1), ""},
        {"mid zero count", lg::MidText("abcdef", 1, 0), ""},
        {"mid whole characters", lg::MidText(QStringLiteral("a银行b"), 2, 4), QStringLiteral("银行")},
        // A cut inside a double-byte character leaves that character out, at either end.
        {"mid starts inside a character", lg::MidText(QStringLiteral("银行b"), 2, 4), QStringLiteral("行b")},
        {"mid ends inside a character", lg::MidText(QStringLiteral("a银行"), 1, 4), QStringLiteral("a银")},
        {"left of 3 bytes keeps the whole first character", lg::LeftText(QStringLiteral("银行"), 3),
         QStringLiteral("银")},
        {"left of 4 bytes", lg::LeftText(QStringLiteral("银行"), 4), QStringLiteral("银行")},
        {"left longer than the text", lg::LeftText("abc", 9), "abc"},
        {"left of 0", lg::LeftText("abc", 0), ""},
        {"right longer than the text", lg::RightText("abc", 5), "abc"},
        {"right suffix", lg::RightText(QStringLiteral("报表.xlsx"), 5), ".xlsx"},
        {"right inside a character", lg::RightText(QStringLiteral("银行b"), 2), "b"},
        {"right of a negative count", lg::RightText("abc", -1), ""},
        {"empty text", lg::MidText("", 1, 5) + lg::LeftText("", 5) + lg::RightText("", 5), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(ByteCuts, ResultNeverExceedsTheByteCount) {
    // A column of 60 bytes filled from a mixed summary: the cut keeps whole characters.
    const QString zy = QStringLiteral("a") + QString(40, QChar(0x94F6));  // "a" + 40 × 银
    const QString cut = lg::LeftText(zy, 60);
    EXPECT_EQ(cut.size(), 1 + 29);  // 1 + 29 × 2 = 59 bytes; the 30th would need byte 61
}

}  // namespace
