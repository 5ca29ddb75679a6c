// The export settings: the 57 keys and their defaults, reading a hand-edited "lg.ini" (keys in
// another case, values that are no numbers, counts outside the window's ranges), and the window:
// what it shows on its first activation, its range checks, "恢复默认", saving in the keys' own
// spelling and the merge note.
#include "analysis/MyExpFormat2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "core/MyIniFile.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"

using namespace lg;
using plat::seam::Script;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AppendSection(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n[ExpALL]\n" + text);
}

}  // namespace

TEST(ExpFormat2, FiftySevenKeysWithTheirDefaults) {
    EXPECT_EQ(ExpAllKeys().size(), 57u);
    const ExpAllSettingsRecord d = ExpAllDefaults();
    EXPECT_EQ(d.Paper_PZ, QStringLiteral("A4"));
    EXPECT_EQ(d.FontName_RJZ, QStringLiteral("宋体"));
    EXPECT_TRUE(d.PageOrient_MX_SL);
    EXPECT_FALSE(d.PageOrient_ZZ);
    EXPECT_EQ(d.RowHeight_PZ, 24);
    EXPECT_EQ(d.RowHeight_RJZ, 22.5);
    EXPECT_EQ(d.ColWidth_SL_PZ, 10.25);
    EXPECT_EQ(d.ColWidth_ZY_PZ, 19.5);
    EXPECT_EQ(d.DotSL_PZ, 2);
    EXPECT_EQ(d.DotSL_MX_SL, 4);
    EXPECT_EQ(d.ShtsPerPg_PZ, 2);
    EXPECT_EQ(d.LnsPerSht_PZ, 5);
    EXPECT_TRUE(d.CodeCol_PZ && d.FzCol_PZ && !d.SLCol_PZ && !d.Merge_PZ && d.AddTo12LJ && d.NO_Fjs && d.DJCol_MX_SL);
    ASSERT_NE(FindExpAllKey(QStringLiteral("colwidth_zy_RJZ")), nullptr);
    EXPECT_EQ(FindExpAllKey(QStringLiteral("colwidth_zy_RJZ"))->key, QStringLiteral("ColWidth_ZY_rjz"));
    EXPECT_EQ(ExpPaperCode(QStringLiteral("B5")), 13);
    EXPECT_EQ(ExpPaperCode(QStringLiteral("凭证纸")), 0);
}

// What the export reads from a hand-edited file.
TEST(ExpFormat2, LoadReadsKeysInAnyCaseAndFallsBackOnBadValues) {
    lgtest::TempInstall inst;
    const QString ini = GetIniPath();
    EXPECT_EQ(LoadExpAllSettings(ini).RowHeight_ZZ, 22.5);  // no section: the defaults
    AppendSection(ini,
                  "PaPER_ZZ=A3\nFontSize_ZZ=big\ncolwidth_zy_RJZ=33\nRowHeight_MX_3L=30.5\nPageOrient_PZ=yes\n"
                  "PageCenterV_RJZ=1\nLnsPerSht_PZ=0\nShtsPerPg_PZ=5\nDotDJ_MX_SL=x\n");
    const ExpAllSettingsRecord r = LoadExpAllSettings(ini);
    EXPECT_EQ(r.Paper_ZZ, QStringLiteral("A3"));
    EXPECT_EQ(r.FontSize_ZZ, 9);
    EXPECT_EQ(r.ColWidth_ZY_rjz, 33);
    EXPECT_EQ(r.RowHeight_MX_3L, 30.5);
    EXPECT_FALSE(r.PageOrient_PZ);
    EXPECT_TRUE(r.PageCenterV_RJZ);
    EXPECT_EQ(r.LnsPerSht_PZ, 3);  // below the range: its lowest bound, never a division by zero
    EXPECT_EQ(r.ShtsPerPg_PZ, 2);
    EXPECT_EQ(r.DotDJ_MX_SL, 4);
    const struct {
        const char* lines;
        int value;
    } lines[] = {{"9", 6}, {"4", 4}, {"-2", 3}};
    for (const auto& c : lines) {
        IniWriteString(ini, kExpAllSection, QStringLiteral("LnsPerSht_PZ"), QString::fromLatin1(c.lines));
        EXPECT_EQ(LoadExpAllSettings(ini).LnsPerSht_PZ, c.value) << c.lines;
    }
}

// The window shows the stored texts as they stand on its first activation only, and saving
// writes every key in its own spelling.
TEST(ExpFormat2, WindowShowsStoredTextsAndSavesInTheKeysSpelling) {
    lgtest::TempInstall inst;
    const QString ini = GetIniPath();
    AppendSection(ini, "PaPER_ZZ=A3\nFontSize_ZZ=big\nFzCol_PZ=1\nMerge_PZ=1\n");
    TfrmExpFormat2 frm;
    EXPECT_EQ(frm.Combo(QStringLiteral("Paper_ZZ"))->currentText(), QStringLiteral("A4"));  // defaults until shown
    EXPECT_EQ(frm.Controls.size(), 57u);
    frm.show();
    EXPECT_EQ(frm.Combo(QStringLiteral("Paper_ZZ"))->currentText(), QStringLiteral("A3"));
    EXPECT_EQ(frm.Edit(QStringLiteral("FontSize_ZZ"))->text(), QStringLiteral("big"));
    EXPECT_TRUE(frm.Check(QStringLiteral("PageOrient_MX_SL"))->isChecked());
    EXPECT_EQ(frm.Edit(QStringLiteral("ColWidth_SL_PZ"))->text(), QStringLiteral("10.25"));
    EXPECT_FALSE(frm.lblMergeMemo->isHidden());
    EXPECT_EQ(frm.Check(QStringLiteral("AddTo12LJ"))->text(),
              QStringLiteral("账簿的数据不足12个月时，补足累计行至12个月"));
    EXPECT_EQ(frm.Check(QStringLiteral("CodeCol_PZ"))->text(), QStringLiteral("是"));
    EXPECT_EQ(frm.Combo(QStringLiteral("Paper_PZ"))->count(), 3);
    EXPECT_EQ(frm.Combo(QStringLiteral("Paper_RJZ"))->count(), 6);

    // A later activation keeps what the operator changed.
    frm.Combo(QStringLiteral("Paper_ZZ"))->setEditText(QStringLiteral("B4"));
    frm.hide();
    frm.show();
    EXPECT_EQ(frm.Combo(QStringLiteral("Paper_ZZ"))->currentText(), QStringLiteral("B4"));

    Script s;
    s.Message(QStringLiteral("保存完毕！"));
    frm.btnSaveParaClick();
    EXPECT_TRUE(s.Done());
    const QByteArray text = ReadAll(ini);
    EXPECT_TRUE(text.contains("Paper_ZZ")) << text.toStdString();
    EXPECT_FALSE(text.contains("PaPER_ZZ"));
    EXPECT_EQ(IniReadString(ini, kExpAllSection, QStringLiteral("Paper_ZZ"), {}), QStringLiteral("B4"));
    EXPECT_EQ(IniReadString(ini, kExpAllSection, QStringLiteral("PageOrient_MX_SL"), {}), QStringLiteral("1"));
    EXPECT_EQ(LoadExpAllSettings(ini).FontSize_ZZ, 9);  // "big" is saved as it stands, and read as the default
}

// "恢复默认" puts the defaults into the window; only saving writes them.
TEST(ExpFormat2, RestoringDefaultsWritesNothingUntilSaved) {
    lgtest::TempInstall inst;
    const QString ini = GetIniPath();
    AppendSection(ini, "Paper_ZZ=A3\n");
    const QByteArray before = ReadAll(ini);
    {
        TfrmExpFormat2 frm;
        frm.show();
        Script s;
        s.Message(QStringLiteral("已经恢复到默认设置了。\n\n若需要生效，需再点击[保存设置]！"));
        frm.btnDefaultClick();
        EXPECT_EQ(frm.Combo(QStringLiteral("Paper_ZZ"))->currentText(), QStringLiteral("A4"));
        frm.btnNOClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(ReadAll(ini), before);
    TfrmExpFormat2 frm;
    frm.show();
    Script s;
    s.Message();
    frm.btnDefaultClick();
    s.Message(QStringLiteral("保存完毕！"));
    frm.btnYESClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(IniReadString(ini, kExpAllSection, QStringLiteral("Paper_ZZ"), {}), QStringLiteral("A4"));
    EXPECT_EQ(IniReadString(ini, kExpAllSection, QStringLiteral("LnsPerSht_PZ"), {}), QStringLiteral("5"));
}

// Leaving a number edit checks its range with its caption.
TEST(ExpFormat2, RangeChecksOfTheNumberEdits) {
    lgtest::TempInstall inst;
    TfrmExpFormat2 frm;
    const struct {
        const char* key;
        const char* text;
        const char* caption;  // null: accepted
    } cases[] = {
        {"LnsPerSht_PZ", "7", "凭证行数"},
        {"LnsPerSht_PZ", "3", nullptr},
        {"ShtsPerPg_PZ", "3", "每张纸中的凭证页数"},
        {"FontSize_MX_SL", "6", "字体大小"},
        {"RowHeight_PZ", "31", "行高"},
        {"RowHeight_ZZ", "31", nullptr},
        {"ColWidth_SL_PZ", "4", "列宽"},
        {"ColWidth_SL_MX_SL", "5", "列宽"},
        {"DotDJ_MX_SL", "5", "数量账的单价[汇率]的小数个数"},
        {"ColWidth_ZY_rjz", "abc", "列宽"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QLineEdit* e = frm.Edit(QString::fromLatin1(c.key));
        ASSERT_NE(e, nullptr);
        e->setText(QString::fromLatin1(c.text));
        Script s;
        if (c.caption) s.Message(QString::fromUtf8(c.caption));
        EXPECT_EQ(frm.CheckEdit(e), c.caption == nullptr);
        EXPECT_TRUE(s.Done());
    }
}

TEST(ExpFormat2, MergeNoteFollowsBothBoxes) {
    lgtest::TempInstall inst;
    TfrmExpFormat2 frm;
    QCheckBox* fz = frm.Check(QStringLiteral("FzCol_PZ"));
    QCheckBox* merge = frm.Check(QStringLiteral("Merge_PZ"));
    EXPECT_TRUE(frm.lblMergeMemo->isHidden());
    merge->click();
    EXPECT_FALSE(frm.lblMergeMemo->isHidden());
    fz->click();
    EXPECT_TRUE(frm.lblMergeMemo->isHidden());
    EXPECT_EQ(frm.lblMergeMemo->text(), kExpFormatMergeMemo);
}
