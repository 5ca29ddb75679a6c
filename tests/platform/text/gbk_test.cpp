#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "platform/text/Gbk.h"

namespace {

TEST(Gbk, RoundTripAndByteLength) {
    const QString text = QStringLiteral("银行存款ABC１２");
    QByteArray g = plat::ToGbk(text);
    EXPECT_EQ(g.size(), 4 * 2 + 3 + 2 * 2);
    EXPECT_EQ(plat::GbkLength(text), g.size());
    EXPECT_EQ(plat::FromGbk(g), text);
    // 银 is D2 F8 in GBK.
    EXPECT_EQ(g.left(2), QByteArray("\xD2\xF8"));
    EXPECT_EQ(plat::ToGbk(QStringLiteral("啊")), QByteArray("\xB0\xA1"));
}

TEST(Gbk, LeftCutNeverSplitsACharacter) {
    const QString text = QStringLiteral("ab银行存款");
    EXPECT_EQ(plat::GbkLeft(text, 0), QString());
    EXPECT_EQ(plat::GbkLeft(text, -1), QString());
    EXPECT_EQ(plat::GbkLeft(text, 3), QStringLiteral("ab"));
    EXPECT_EQ(plat::GbkLeft(text, 4), QStringLiteral("ab银"));
    EXPECT_EQ(plat::GbkLeft(text, 100), text);
    // A character beyond the BMP (a surrogate pair) counts 2 and stays whole.
    const QString wide = QString::fromUtf8("a\xF0\x9F\x98\x80z");
    EXPECT_EQ(plat::GbkLeft(wide, 2), QStringLiteral("a"));
    EXPECT_EQ(plat::GbkLeft(wide, 3), QString::fromUtf8("a\xF0\x9F\x98\x80"));
}

TEST(Gbk, DecodeTextTellsUtf8FromGbk) {
    const QString text = QStringLiteral("[DATA]\nDataRootDir=财务\n");
    EXPECT_EQ(plat::DecodeText(text.toUtf8()), text);
    EXPECT_EQ(plat::DecodeText(plat::ToGbk(text)), text);
    EXPECT_EQ(plat::DecodeText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
}

TEST(Gbk, CharacterOutsideGbkBecomesQuestionMark) {
    EXPECT_EQ(plat::ToGbk(QString::fromUtf8("a\xF0\x9F\x98\x80z")), QByteArray("a?z"));
}

TEST(LgCollation, OrdersAsciiWithoutCaseAndChineseInGbkOrder) {
    struct Case {
        const char* name;
        QString a, b;
        int expected;
    };
    const Case cases[] = {
        {"case folded", "ABC", "abc", 0},
        {"letters before Chinese", "z", QStringLiteral("啊"), -1},
        {"GBK order, not code point order", QStringLiteral("啊"), QStringLiteral("做"), -1},
        // U+4E00 一 (D2BB) lies after U+554A 啊 (B0A1) in GBK, before it in Unicode.
        {"一 after 啊", QStringLiteral("一"), QStringLiteral("啊"), 1},
        {"prefix first", "1001", "100101", -1},
        {"digits before letters", "1001", "1001z", -1},
        {"range end with 做", QStringLiteral("银行存款"), QStringLiteral("银行做"), -1},
        {"empty first", "", "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::LgCompare(c.a, c.b), c.expected);
        EXPECT_EQ(plat::LgCompare(c.b, c.a), -c.expected);
        QByteArray ua = c.a.toUtf8(), ub = c.b.toUtf8();
        std::string ka = plat::LgSortKey(ua.constData(), ua.size()), kb = plat::LgSortKey(ub.constData(), ub.size());
        int byKey = ka < kb ? -1 : (ka > kb ? 1 : 0);
        EXPECT_EQ(byKey, c.expected);
    }
}

TEST(LgCollation, SortsAMixedListConsistently) {
    QStringList list = {QStringLiteral("应付账款"), "1002", QStringLiteral("银行存款"), "abc", "ABD",
                        QStringLiteral("现金"),     "1001"};
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return plat::LgCompare(a, b) < 0; });
    EXPECT_EQ(list, (QStringList{"1001", "1002", "abc", "ABD", QStringLiteral("现金"), QStringLiteral("银行存款"),
                                 QStringLiteral("应付账款")}));
}

}  // namespace
