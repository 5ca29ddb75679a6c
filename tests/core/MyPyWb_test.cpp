#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "core/MyPyWb.h"
#include "platform/text/Gbk.h"
#include "tests/support/Fixtures.h"

namespace {

struct CodeCase {
    const char* name;
    QString text;
    int start, count;
    QString py, wb;
};

TEST(SearchCodes, TableOfNames) {
    const CodeCase cases[] = {
        // All four in the level-1 ranges; 行 reads xing there, not hang.
        {"bank deposit", QStringLiteral("银行存款"), 1, 6, "yxck", "qtdf"},
        {"ascii letters lower-cased", QStringLiteral("ABC公司"), 1, 6, "abcgs", "abcwn"},
        {"digits and punctuation stay", QStringLiteral("A-1"), 1, 6, "a-1", "a-1"},
        {"full-width parenthesis is z", QStringLiteral("（公司）"), 1, 6, "zgsz", "zwnz"},
        {"full-width letter is z", QStringLiteral("Ａ"), 1, 6, "z", "z"},
        {"first six of ten", QStringLiteral("应收账款坏账准备明细表"), 1, 6, "yszkhz", "ynmffm"},
        {"three to six", QStringLiteral("银行存款工行"), 3, 4, "ckgx", "dfat"},
        {"count 0 runs to the end", QStringLiteral("银行存款"), 3, 0, "ck", "df"},
        {"start past the end", QStringLiteral("银行"), 5, 2, "", ""},
        {"empty text", QString(), 1, 6, "", ""},
        {"GB2312 level 2", QStringLiteral("亍"), 1, 1, "c", "f"},
        // An extension character whose code lies between two level-1 characters takes its own
        // reading: 繞 (C040, rao) sits inside the range of k, 蠤 (D040, qiu) inside that of x.
        {"extension inside a level-1 range", QStringLiteral("繞蠤"), 1, 2, "rq", "zz"},
        {"no Wubi for extension characters", QStringLiteral("癅"), 1, 1, "l", "z"},
        {"character outside GBK", QStringLiteral("😀"), 1, 1, "z", "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::GetPyCode(c.text, c.start, c.count), c.py);
        EXPECT_EQ(lg::GetWbCode(c.text, c.start, c.count), c.wb);
    }
}

TEST(SearchCodes, SingleCharacterFunctionsUseTheFirstCharacterOnly) {
    EXPECT_EQ(lg::GetPyInitial(QStringLiteral("银行")), "y");
    EXPECT_EQ(lg::GetWbKey(QStringLiteral("银行")), "q");
    EXPECT_EQ(lg::GetPyInitial("Ab"), "a");
    EXPECT_EQ(lg::GetPyInitial(""), "");
    // 会 stands among the h of level 1 (its reading hui), so the range table says h.
    EXPECT_EQ(lg::GetPyInitials(QStringLiteral("会计A")), "hja");
    EXPECT_EQ(lg::GetWbKeys(QStringLiteral("会计A")), "wya");
}

// Each line: code point, character, GBK code, source reading or code, expected letter, area.
QList<QStringList> ReadSample(const QString& file) {
    QFile f(lgtest::SourcePath("tests/core/data/" + file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QList<QStringList> rows;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        rows.append(QString::fromUtf8(line).split('\t'));
    }
    return rows;
}

TEST(SearchCodes, PinyinSampleAgreesWithUnihan) {
    const auto rows = ReadSample("py_sample.txt");
    ASSERT_EQ(rows.size(), 100);
    int extension = 0;
    for (const QStringList& r : rows) {
        ASSERT_EQ(r.size(), 6);
        SCOPED_TRACE((r[0] + " " + r[1] + " " + r[3]).toStdString());
        // The sample's GBK code is the one the program's own conversion gives.
        EXPECT_EQ(QString::fromLatin1(plat::ToGbk(r[1]).toHex().toUpper()), r[2]);
        EXPECT_EQ(lg::GetPyInitial(r[1]), r[4]);
        if (r[5] == "extension") ++extension;
    }
    EXPECT_EQ(extension, 50);
}

TEST(SearchCodes, WubiSampleAgreesWithTheTable) {
    const auto rows = ReadSample("wb_sample.txt");
    ASSERT_EQ(rows.size(), 100);
    for (const QStringList& r : rows) {
        ASSERT_EQ(r.size(), 6);
        SCOPED_TRACE((r[0] + " " + r[1] + " " + r[3]).toStdString());
        EXPECT_EQ(lg::GetWbKey(r[1]), r[3].left(1));
    }
}

TEST(SearchCodes, EveryGb2312CharacterHasAWubiKey) {
    // No Wubi code begins with z, so z here would mean a character missing from the tables.
    int checked = 0;
    QString missing;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            QByteArray code;
            code.append(char(lead)).append(char(trail));
            const QString ch = plat::FromGbk(code);
            if (ch.size() != 1 || ch.at(0) == QChar(0xFFFD)) continue;
            ++checked;
            if (lg::GetWbKey(ch) == "z") missing += ch;
        }
    EXPECT_EQ(checked, 6763);
    EXPECT_EQ(missing, QString());
}

TEST(CharFunctions, CharAtAndCharSub) {
    const QString abc = QStringLiteral("a银b");
    EXPECT_EQ(lg::CharAt(abc, 2), QStringLiteral("银"));
    EXPECT_EQ(lg::CharAt(abc, 0), "");
    EXPECT_EQ(lg::CharAt(abc, 4), "");
    EXPECT_EQ(lg::CharAt("", 1), "");

    const QString five = QStringLiteral("银行存款A");
    struct {
        const char* name;
        int start, count;
        QString expected;
    } cases[] = {
        {"start 0 as start 1", 0, 2, QStringLiteral("银行")},
        {"count 0 to the end", 2, 0, QStringLiteral("行存款A")},
        {"negative count to the end", 4, -3, QStringLiteral("款A")},
        {"count cut at the end", 4, 9, QStringLiteral("款A")},
        {"start past the end", 9, 1, ""},
        {"last character", 5, 1, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::CharSub(five, c.start, c.count), c.expected);
    }
    EXPECT_EQ(lg::CharSub("", 1, 2), "");
}

TEST(CharFunctions, SurrogatePairIsOneCharacter) {
    const QString t = QStringLiteral("a😀b");
    EXPECT_EQ(lg::CharAt(t, 2), QStringLiteral("😀"));
    EXPECT_EQ(lg::CharAt(t, 3), "b");
    EXPECT_EQ(lg::CharSub(t, 2, 2), QStringLiteral("😀b"));
}

TEST(CharFunctions, OnlyCharactersBeginningWithinThe500ByteWindowExist) {
    // 银 begins at byte 500 and ends at 501: it exists; the "b" at 502 does not.
    const QString edge = QString(499, 'a') + QStringLiteral("银b");
    EXPECT_EQ(lg::CharAt(edge, 500), QStringLiteral("银"));
    EXPECT_EQ(lg::CharAt(edge, 501), "");
    EXPECT_EQ(lg::CharSub(edge, 499, 0), QStringLiteral("a银"));
    EXPECT_EQ(lg::GetPyCode(edge, 500, 5), "y");
    EXPECT_EQ(lg::GetPyInitials(edge).size(), 500);

    // 银 at bytes 499-500, 行 would begin at 501.
    const QString past = QString(498, 'a') + QStringLiteral("银行");
    EXPECT_EQ(lg::CharSub(past, 499, 0), QStringLiteral("银"));
    EXPECT_EQ(lg::GetWbCode(past, 499, 6), "q");
}

}  // namespace
