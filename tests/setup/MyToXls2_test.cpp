// Workbook imports of opening balances, auxiliary subjects and fixed-asset cards, the frame they
// share, and the sample workbooks: clean imports read back row by row, every refusal over a table
// leaving the set as it was, a failure at the last row leaving nothing written, a legacy .xls.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/sheet/WriteSeam.h"
#include "platform/shell/Outside.h"
#include "setup/MyToXls2.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/platform/sheet/XlsFixture.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "tests/setup/XlsImport_fixture.h"

namespace {

using lgtest::Header;
using lgtest::JcSet;
using lgtest::SheetRow;
using plat::seam::Script;

const QVariant E;  // an empty cell

// Rows compared as one text, so that a failure shows them.
std::string J(const QStringList& rows) { return rows.join('\n').toStdString(); }

class XlsImport : public ::testing::Test {
protected:
    std::unique_ptr<JcSet> set;
    void Make(const QString& month) {
        set = std::make_unique<JcSet>("4222", month);
        set->StandardChart();
        lg::OperatorRights.clear();
        lg::SetXlsLevels("4222");
        lg::XlsBeginYear = 2024;
        lg::XlsBeginMonth = month.toInt();
    }
    QString Book(const QString& name, const QList<SheetRow>& rows) const {
        return lgtest::WriteSheet(set->Root() + name, rows);
    }
    // Runs the import expecting exactly one message that contains `message`; its result.
    static bool Import(const std::function<bool()>& run, const QString& message, QString* shown = nullptr) {
        Script s;
        s.Message(message);
        const bool ok = run();
        if (shown && !s.Messages().isEmpty()) *shown = s.Messages().last();
        return ok;
    }
};

TEST(KjdmLengthValid, TakesTheLengthsOfTheStructuresLevels) {
    lg::SetXlsLevels("4222");
    EXPECT_EQ(lg::XlsMaxKjdmLength, 10);
    struct Case {
        const char* code;
        bool valid;
    } cases[] = {{"1001", true}, {"100201", true}, {"10020101", true}, {"1002010101", true},  {"", false},
                 {"100", false}, {"10011", false}, {"1002010", false}, {"10020101010", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(lg::KjdmLengthValid(c.code), c.valid);
    }
    lg::SetXlsLevels("42");  // a shorter structure clears the levels beyond it
    EXPECT_FALSE(lg::KjdmLengthValid("10020101"));
    EXPECT_TRUE(lg::KjdmLengthValid("100201"));
}

TEST(XlsNumbers, ReadAsTheFrameReadsThem) {
    struct Case {
        const char* text;
        double decimal;
        bool number;
    } cases[] = {{"12", 12, true}, {"  7x", 0, false}, {"-3", -3, true},   {"5.9", 5.9, true},
                 {"", 0, false},   {"abc", 0, false},  {"1e2", 100, true}, {"+4", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool number = true;
        EXPECT_DOUBLE_EQ(lg::XlsDecimal(c.text, &number), c.decimal);
        EXPECT_EQ(number, c.number);
    }
}

// ---- The frame ----------------------------------------------------------------------------

TEST_F(XlsImport, TheFrameRefusesWhatIsNoUsableWorkbook) {
    Make("1");
    const QString garbage = set->Root() + "bad.xlsx";
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no workbook");
    }
    const QString locked = Book("locked.xlsx", {Header({"类别", "名称"}), {"单位", "甲公司"}});
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    struct Case {
        const char* name;
        QString path;
        const char* message;
    } cases[] = {
        {"no workbook's name", set->Root() + "a.txt", "a.txt不是 Excel 文件，无法接收！"},
        {"missing", set->Root() + "none.xlsx", "该 Excel 文件："},
        {"not a workbook", garbage, "无法读取该 Excel 文件："},
        {"only the names", Book("names.xlsx", {Header({"类别", "名称"})}), "[少于2行]太少，不予导入！"},
        {"empty", Book("empty.xlsx", {}), "[少于2行]太少，不予导入！"},
        {"a name not exactly", Book("other.xlsx", {Header({"类别", "科目名称"}), {"单位", "甲公司"}}),
         "第一行必须存在以下２列：类别、名称"},
    };
    if (::geteuid() != 0) {
        SCOPED_TRACE("locked");
        EXPECT_FALSE(Import([&] { return lg::ImportFzkmFromXls(locked, JcSet::kDb); }, "无法读取该 Excel 文件："));
    }
    const QStringList before = set->Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Import([&] { return lg::ImportFzkmFromXls(c.path, JcSet::kDb); }, c.message));
    }
    EXPECT_EQ(J(set->Snapshot()), J(before));
}

// Names are trimmed and lose their full-width spaces; of two equal names the right one counts;
// an upper-case suffix is a workbook's name too.
TEST_F(XlsImport, TheHeaderScanFindsColumnsByTheirExactNames) {
    Make("1");
    const QString path =
        Book("HEAD.XLSX", {Header({"类别", " 名　称 ", "备注", "类别"}), {"客户", "甲公司", "老客户", "单位"}});
    EXPECT_TRUE(Import([&] { return lg::ImportFzkmFromXls(path, JcSet::kDb); }, "导入完毕！"));
    EXPECT_EQ(J(set->Rows("select bh, mc, bz from fzkmGL")), J(QStringList({"7|甲公司|老客户"})));
}

TEST_F(XlsImport, ALegacyXlsWorkbookIsReadToo) {
    Make("1");
    plat::sheet::seam::ScopedXlsReader reader{QStringLiteral(LG_STAGE_DIR "/lgxlsread")};
    const QString path = set->Root() + "old.xls";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lgtest::MakeXls({{"Sheet1",
                                  {{0, 0, QStringLiteral("类别")},
                                   {0, 1, QStringLiteral("名称")},
                                   {0, 2, QStringLiteral("电话")},
                                   {1, 0, QStringLiteral("单位")},
                                   {1, 1, QStringLiteral("甲公司")},
                                   {1, 2, 12345.0},
                                   {2, 0, QStringLiteral("部门")},
                                   {2, 1, QStringLiteral("办公室")}}}}));
    }
    EXPECT_TRUE(Import([&] { return lg::ImportFzkmFromXls(path, JcSet::kDb); }, "导入完毕！"));
    EXPECT_EQ(J(set->Rows("select bh, mc, tel from fzkmGL order by id")),
              J(QStringList({"7|甲公司|12345", "6|办公室|"})));
}

// ---- Opening balances -----------------------------------------------------------------------

const SheetRow kYeHeader =
    Header({"会计科目代码", "会计科目名称", "辅助科目名称", "年初余额", "年初数量余额", "月初借方累计", "月初贷方累计",
            "月初余额", "月初借方数量累计", "月初贷方数量累计", "月初数量余额"});

TEST_F(XlsImport, BalancesOfAMarchSetAreWrittenRowByRow) {
    Make("3");
    const qint64 jia = set->Fz(7, "甲公司");
    const qint64 usd = set->Fz(1, "美元户");
    set->Exec("UPDATE fzkmGL SET sx = 1 WHERE id = ?", {usd});
    set->Exec("INSERT INTO yeGL (year, month, kjdm, ncJE, JE) VALUES (2024, 3, '22210101', 9, 9)");
    const QString path = Book("ye.xlsx", {kYeHeader,
                                          // credit-normal, a quantity on an account without quantities
                                          {"1602", "累计折旧", E, 1000, 5, 100, 300, 1200},
                                          {"1122", "应收账款", "甲公司", 500.004, E, 200, 100, 600},
                                          {"1122", "应收账款", "乙公司", 300, E, E, E, 300},
                                          // foreign amounts of a foreign-currency subject stay
                                          {"100201", "工商银行", "美元户", 700, 100, E, E, 700, E, E, 100},
                                          {"1403", "原材料", "钢材", 0, 0},                // all zero: nothing
                                          {"1602", "累计折旧", E, 1, E, E, E, 1},          // the first row counts
                                          {"22210101", "进项税额", E, 50, E, E, E, 50}});  // already there
    QString shown;
    ASSERT_TRUE(Import([&] { return lg::ImportYeFromXls(path, JcSet::kDb); }, "导入完毕！共导入【4】条记录。", &shown));
    EXPECT_TRUE(lg::XlsImportDone);
    EXPECT_TRUE(shown.contains("请马上去运行上一界面的【全面检测】"));
    const qint64 yi = set->Int("select id from fzkmGL where bh = 7 and mc = '乙公司'");
    EXPECT_GT(yi, 0);
    EXPECT_EQ(set->Str("select py from fzkmGL where id = ?", {yi}), "ygs");
    EXPECT_EQ(set->Int("select count(*) from fzkmGL where bh = 3 and mc = '钢材'"), 1);
    EXPECT_EQ(J(set->Rows("select year, month, kjdm, kjsx, fzdm1, fzsx, ncJE, ncSL, jfjeLJ, dfjeLJ, JE, SL from yeGL "
                          "where kjdm <> '22210101' order by id")),
              J(QStringList({"2024|3|1602|0|0|0|1000|0|100|300|1200|0",
                             QStringLiteral("2024|3|1122|7|%1|0|500|0|200|100|600|0").arg(jia),
                             QStringLiteral("2024|3|1122|7|%1|0|300|0|0|0|300|0").arg(yi),
                             QStringLiteral("2024|3|100201|1|%1|1|700|100|0|0|700|100").arg(usd)})));
    EXPECT_EQ(set->Str("select JE from yeGL where kjdm = '22210101'"), "9");
    // The same workbook again writes nothing.
    const QStringList after = set->Snapshot();
    EXPECT_TRUE(Import([&] { return lg::ImportYeFromXls(path, JcSet::kDb); }, "导入完毕！共导入【0】条记录。"));
    EXPECT_EQ(J(set->Snapshot()), J(after));
}

TEST_F(XlsImport, AJanuarySetNeedsNoMonthColumnsAndIgnoresThem) {
    Make("1");
    const QString path = Book(
        "ye1.xlsx",
        {Header({"会计科目代码", "辅助科目名称", "年初余额", "年初数量余额", "月初余额"}), {"1602", E, 800, E, 5}});
    EXPECT_TRUE(Import([&] { return lg::ImportYeFromXls(path, JcSet::kDb); }, "共导入【1】条记录"));
    EXPECT_EQ(J(set->Rows("select month, ncJE, jfjeLJ, dfjeLJ, JE from yeGL")), J(QStringList({"1|800|0|0|800"})));
}

TEST_F(XlsImport, EachBalanceRefusalLeavesTheSetAsItWas) {
    Make("3");
    set->Fz(7, "甲公司");
    // Row 2 is good and names a subject the set lacks: a refusal below must not leave it behind.
    const SheetRow good = {"1122", "应收账款", "丙公司", 10, E, E, E, 10};
    struct Case {
        const char* name;
        SheetRow row;
        const char* message;
    } cases[] = {
        {"empty code", {E, "x", E, 1}, "以下列的内容不能为空：会计科目代码\r\r请检查：第 3 行"},
        {"asterisk", {"1122", E, "甲*司", 1, E, E, E, 1}, "辅助科目名称不能含有以下字符：*  % \r\r请检查：第 3 行"},
        {"percent", {"1122", E, "甲%", 1, E, E, E, 1}, "辅助科目名称不能含有以下字符"},
        {"length", {"10011", E, E, 1}, "会计科目代码[10011]不符合编码规则(长度不对)！\r\r请检查：第 3 行"},
        {"no leaf", {"1002", E, E, 1}, "请检查电子表中的：第 3 行：\r\r会计科目代码 [1002]"},
        {"unknown", {"9999", E, E, 1}, "账套中不存在末级为该代码的会计科目"},
        {"name without attribute", {"1602", E, "甲公司", 1}, "代码为：1602的会计科目并没有设置属性"},
        {"attribute without name", {"1122", E, E, 1}, "代码为：1122的会计科目设置了属性"},
        {"relation", {"1602", E, E, 1000, E, 100, 300, 1000}, "会计科目代码 [1602] 的数据不满足借贷余关系！"},
        {"relation debit side", {"1122", E, "甲公司", 1000, E, 100, 300, 1200}, "不满足借贷余关系"},
        {"not a number", {"1602", E, E, "一千"}, "【年初余额】列的内容必须是数字：一千\r\r请检查：第 3 行"},
        {"name too long", {"1122", E, QString(26, QChar(0x7532)), 1, E, E, E, 1}, "【辅助科目名称】列的内容太长"},
        {"an opening balance of 1e17",
         {"1602", E, E, 1e17, E, E, E, 1e17},
         "【年初余额】的数值 1e+17 超出范围，金额的绝对值不能超过 99,999,999,999.99！\r\r请检查：第 3 行"},
        {"a month-start quantity of 1e10",
         {"1602", E, E, 1, E, E, E, 1, E, E, 1e10},
         "【月初数量余额】的数值 10000000000 超出范围，数量的绝对值不能超过 999,999,999.9999！"},
    };
    const QStringList before = set->Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Book("refused.xlsx", {kYeHeader, good, c.row});
        EXPECT_FALSE(Import([&] { return lg::ImportYeFromXls(path, JcSet::kDb); }, c.message));
        EXPECT_FALSE(lg::XlsImportDone);
        EXPECT_EQ(J(set->Snapshot()), J(before));
    }
    // Without the month columns that a March set needs.
    const QString path =
        Book("nomonth.xlsx", {Header({"会计科目代码", "辅助科目名称", "年初余额", "年初数量余额"}), good});
    EXPECT_FALSE(Import([&] { return lg::ImportYeFromXls(path, JcSet::kDb); }, "账套的启用月份不是 1 月份时"));
    const QString noName = Book("noname.xlsx", {Header({"会计科目代码", "年初余额", "年初数量余额"}), {"1602", 1}});
    EXPECT_FALSE(Import([&] { return lg::ImportYeFromXls(noName, JcSet::kDb); }, "第一行必须存在以下列名："));
    EXPECT_EQ(J(set->Snapshot()), J(before));
}

TEST_F(XlsImport, AFailureAtTheLastBalanceLeavesNothingWritten) {
    Make("3");
    const QString path = Book("ye.xlsx", {kYeHeader,
                                          {"1122", E, "丙公司", 10, E, E, E, 10},
                                          {"1602", E, E, 20, E, E, E, 20},
                                          {"5001", E, E, 30, E, E, E, 30}});
    const QStringList before = set->Snapshot();
    set->FailOnWrite("INSERT ON yeGL", 3);
    EXPECT_FALSE(
        Import([&] { return lg::ImportYeFromXls(path, JcSet::kDb); }, "导入失败！第 4 行无法写入，原因如下："));
    EXPECT_FALSE(lg::XlsImportDone);
    EXPECT_EQ(J(set->Snapshot()), J(before));
    EXPECT_EQ(set->Int("select count(*) from fzkmGL where mc = '丙公司'"), 0);
}

TEST_F(XlsImport, EachImportNeedsItsRight) {
    Make("3");
    const QString path = Book("any.xlsx", {Header({"类别", "名称"}), {"单位", "甲公司"}});
    struct Case {
        const char* name;
        int right;
        std::function<bool()> run;
    } cases[] = {{"balances", 39, [&] { return lg::ImportYeFromXls(path, JcSet::kDb); }},
                 {"subjects", 35, [&] { return lg::ImportFzkmFromXls(path, JcSet::kDb); }},
                 {"cards", 35, [&] { return lg::ImportGdzcFromXls(path, JcSet::kDb); }}};
    const QStringList before = set->Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lg::OperatorRights = QString(128, '1');
        lg::OperatorRights[lg::RightsRowOf(c.right) - 1] = '0';
        EXPECT_FALSE(Import(c.run, "对不起！你没有"));
    }
    lg::OperatorRights.clear();
    EXPECT_EQ(J(set->Snapshot()), J(before));
}

// ---- Auxiliary subjects ---------------------------------------------------------------------

const SheetRow kFzHeader = Header({"类别", "名称", "核算属性", "外币名称", "计量单位", "地址", "开户行", "帐号",
                                   "联系人", "电话", "传真", "电子邮件", "备注"});

TEST_F(XlsImport, SubjectsAreAddedOrChangedByKindAndName) {
    Make("1");
    const qint64 bing = set->Fz(7, "丙公司");
    set->Exec("UPDATE fzkmGL SET address = '北京', bz = '旧' WHERE id = ?", {bing});
    const QString path =
        Book("fz.xlsx",
             {kFzHeader,
              {"单位", "甲公司", "外币", "美元", E, "上海", "工行", "123", "张三", "021", "022", "a@b.cn", "客户"},
              {"实物", "电视机", "外币", "美元", "台", "地址", "开户", "1", "李四", "1", "2", "e", E},
              {"日记账", "现金户", E, E, "个", E, "工行", "9", "王五", "3", E, E, E},
              {"实物加数量", "钢材", E, E, "吨"},
              {"项目", "工程", E, E, E, "地址", "开户", E, "赵六", "4"},
              {"单位", "甲公司", E, E, E, E, E, E, E, E, E, E, "老客户"},  // again, further down
              {"单位", "丙公司", E, E, E, E, E, E, E, "010"}});
    ASSERT_TRUE(Import([&] { return lg::ImportFzkmFromXls(path, JcSet::kDb); },
                       "导入完毕！可以点击界面上的各个类别查看数据。"));
    EXPECT_EQ(
        J(set->Rows("select bh, mc, sx, wbMC, dwmc, address, bankDetail, bankNO, ren, tel, fax, eMail, bz, py "
                    "from fzkmGL order by id")),
        J(QStringList({"7|丙公司|0|||北京||||010|||旧|",
                       "7|甲公司|1|美元||上海|工行|123|张三|021|022|a@b.cn|老客户|jgs", "3|电视机|0||台|||||||||dsj",
                       "1|现金户|0|||||||||||xjh", "3|钢材|0|||||||||||gc", "5|工程|0||||||赵六|4||||gc"})));
}

TEST_F(XlsImport, EachSubjectRefusalLeavesTheSetAsItWas) {
    Make("1");
    const qint64 ding = set->Fz(7, "丁公司");
    set->Pz("1122", 7, ding, 10, 0);
    const SheetRow good = {"单位", "新公司"};
    struct Case {
        const char* name;
        QList<SheetRow> rows;
        const char* message;
    } cases[] = {
        {"empty name", {{"单位", E}}, "以下２列的内容不能为空：类别、名称\r\r问题出现在：第 3 行"},
        {"empty kind", {{E, "乙"}}, "以下２列的内容不能为空"},
        {"kind", {{"客户", "乙"}}, "【类别】的内容只能是以下之一：户头、实物、项目、部门、单位\r\r问题出现在：第 3 行"},
        {"adjacent", {{"单位", "新公司"}}, "类别、名称　不能有重复的多行！\r\r问题出现在：第 2 行 和 第 3 行"},
        // Every row's kind is checked before any repetition.
        {"kind before repetition",
         {{"单位", "新公司"}, {"客户", "乙"}},
         "【类别】的内容只能是以下之一：户头、实物、项目、部门、单位\r\r问题出现在：第 4 行"},
        {"asterisk", {{"单位", "乙*"}}, "名称不能含有以下字符：*  % \r\r请检查：第 3 行"},
        {"percent", {{"部门", "5%部"}}, "名称不能含有以下字符"},
        {"currency missing", {{"单位", "乙", "外币"}}, "核算属性为“外币”时，【外币名称】列就必须输入外币名称！"},
        {"used subject's currency", {{"单位", "丁公司", "外币", "美元"}}, "辅助科目【丁公司】已经使用过"},
        {"name too long", {{"单位", QString(26, QChar(0x7532))}}, "【名称】列的内容太长，不能超过 50 个字节"},
        {"field too long",
         {{"单位", "乙", E, E, E, E, E, E, "欧阳小明明"}},
         "【联系人】列的内容太长，不能超过 8 个字节"},
    };
    const QStringList before = set->Snapshot();
    const QStringList fzBefore = set->Rows("select * from fzkmGL order by id");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<SheetRow> rows = {kFzHeader, good};
        rows += c.rows;
        const QString path = Book("refused.xlsx", rows);
        EXPECT_FALSE(Import([&] { return lg::ImportFzkmFromXls(path, JcSet::kDb); }, c.message));
        EXPECT_EQ(J(set->Snapshot()), J(before));
        EXPECT_EQ(J(set->Rows("select * from fzkmGL order by id")), J(fzBefore));
    }
    // The same subject kept as it is passes.
    const QString same = Book("same.xlsx", {kFzHeader, {"单位", "丁公司", "人民币"}});
    EXPECT_TRUE(Import([&] { return lg::ImportFzkmFromXls(same, JcSet::kDb); }, "导入完毕！"));
}

TEST_F(XlsImport, AFailureAtTheLastSubjectLeavesNothingWritten) {
    Make("1");
    const QString path = Book("fz.xlsx", {kFzHeader, {"单位", "甲"}, {"单位", "乙"}, {"部门", "丙"}});
    set->FailOnWrite("INSERT ON fzkmGL", 3);
    const QStringList before = set->Rows("select * from fzkmGL");
    EXPECT_FALSE(Import([&] { return lg::ImportFzkmFromXls(path, JcSet::kDb); }, "导入失败！第 4 行无法写入"));
    EXPECT_EQ(J(set->Rows("select * from fzkmGL")), J(before));
}

// ---- Fixed-asset cards ----------------------------------------------------------------------

const SheetRow kGdzcHeader =
    Header({"类别", "名称", "计量单位", "开始折旧年", "开始折旧月", "最后折旧年", "最后折旧月", "月折旧额", "资产编号",
            "资产类别", "生产厂家", "购买年", "购买月", "预计使用年限", "预计残值", "备注"});

TEST_F(XlsImport, CardsAreAddedOrChangedByName) {
    Make("1");
    const qint64 two = set->Fz(13, "机床二型");
    set->Exec("UPDATE fzkmGL SET f_resi_v = 100, f_no = 'B02' WHERE id = ?", {two});
    const QString path =
        Book("gdzc.xlsx",
             {kGdzcHeader,
              {"固定资产", "机床一型", "台", 2024, 3, 2034, 2, 5000.5, "A01", "机床", "某厂", 2023, 12, 10, E, "新"},
              {"固定资产", "机床二型", E, E, E, E, E, 8000}});
    ASSERT_TRUE(Import([&] { return lg::ImportGdzcFromXls(path, JcSet::kDb); }, "导入完毕！"));
    EXPECT_EQ(
        J(set->Rows("select bh, mc, sx, dwmc, f_y1, f_m1, f_y2, f_m2, f_per_per, f_no, f_lb, f_firm, f_buy_y, f_buy_m, "
                    "f_use_y, f_resi_v, bz, py from fzkmGL order by id")),
        J(QStringList({"13|机床二型|0||0|0|0|0|8000|B02|||0|0|0|100||",
                       "13|机床一型|0|台|2024|3|2034|2|5000.5|A01|机床|某厂|2023|12|10|0|新|jcyx"})));
}

TEST_F(XlsImport, EachCardRefusalLeavesTheSetAsItWas) {
    Make("1");
    const SheetRow good = {"固定资产", "机床一型"};
    struct Case {
        const char* name;
        SheetRow row;
        const char* message;
    } cases[] = {
        {"kind", {"设备", "车床"}, "【类别】的内容只能是：固定资产\r\r问题出现在：第 3 行"},
        {"adjacent", {"固定资产", "机床一型"}, "名称　不能有重复的多行！\r\r问题出现在：第 2 行 和 第 3 行"},
        {"month", {"固定资产", "车床", E, 2024, 13}, "【开始折旧月】月份非法[不在 1--12 之间]！"},
        {"purchase month", {"固定资产", "车床", E, E, E, E, E, E, E, E, E, E, -1}, "【购买月】月份非法"},
        {"not a number", {"固定资产", "车床", E, E, E, E, E, "五千"}, "【月折旧额】列的内容必须是数字：五千"},
        {"asterisk", {"固定资产", "车*床"}, "名称不能含有以下字符"},
        {"empty name", {"固定资产", E}, "以下２列的内容不能为空"},
        // Values their fields cannot hold are refused naming the row and the column, never cut.
        {"a start year of 1e12",
         {"固定资产", "车床", E, 1e12},
         "【开始折旧年】必须是 1000 到 9999 之间的年份(不填为 0)：1000000000000\r\r请检查：第 3 行"},
        {"a start year of 2024.5",
         {"固定资产", "车床", E, 2024.5},
         "【开始折旧年】列的内容必须是整数：2024.5\r\r请检查：第 3 行"},
        {"a life of 4294967296",
         {"固定资产", "车床", E, E, E, E, E, E, E, E, E, E, E, 4294967296.0},
         "【预计使用年限】必须是 0 到 100 之间的整数：4294967296\r\r请检查：第 3 行"},
        {"the last month before the first",
         {"固定资产", "车床", E, 2024, 6, 2024, 5},
         "最后折旧年月早于开始折旧年月！\r\r请检查：第 3 行"},
        {"a negative monthly depreciation",
         {"固定资产", "车床", E, E, E, E, E, -10},
         "【月折旧额】不能为负数：-10\r\r请检查：第 3 行"},
        {"a residual value of 1e17",
         {"固定资产", "车床", E, E, E, E, E, E, E, E, E, E, E, E, 1e17},
         "【预计残值】的数值 1e+17 超出范围"},
    };
    const QStringList before = set->Rows("select * from fzkmGL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Book("refused.xlsx", {kGdzcHeader, good, c.row});
        EXPECT_FALSE(Import([&] { return lg::ImportGdzcFromXls(path, JcSet::kDb); }, c.message));
        EXPECT_EQ(J(set->Rows("select * from fzkmGL")), J(before));
    }
}

// ---- Sample workbooks -----------------------------------------------------------------------

QJsonObject SheetOf(const QString& path) {
    QString err;
    const QJsonObject book = lgtest::ReadWithOpenpyxl(path, &err);
    EXPECT_FALSE(book.isEmpty()) << err.toStdString();
    return book["sheets"].toArray()[0].toObject();
}

QJsonValue At(const QJsonObject& sheet, const char* ref, const char* what = "value") {
    return sheet["cells"].toObject()[ref].toObject()[what];
}

TEST_F(XlsImport, TheSamplesReadBackWithTheirRowsColoursAndWidths) {
    Make("1");
    plat::shell::ScopedToday today{[] { return QDate(2025, 7, 15); }};
    struct Case {
        int kind;
        const char* file;
        QStringList names;
        double narrow;
    } cases[] = {
        {11,
         "导入格式（辅助科目）.xlsx",
         {"类别", "名称", "核算属性", "外币名称", "计量单位", "地址", "开户行", "账号", "联系人", "电话", "传真",
          "Email", "备注"},
         15},
        {12,
         "导入格式（固定资产）.xlsx",
         {"类别", "名称", "计量单位", "开始折旧年", "开始折旧月", "最后折旧年", "最后折旧月", "月折旧额", "资产编号",
          "资产类别", "生产厂家", "购买年", "购买月", "预计使用年限", "预计残值", "备注"},
         15},
        {21,
         "导入格式（初始余额，启用月是1月份）.xlsx",
         {"会计科目代码", "会计科目名称", "辅助科目名称", "年初余额", "年初数量余额"},
         15},
        {22,
         "导入格式（初始余额，启用月不是1月份）.xlsx",
         {"会计科目代码", "会计科目名称", "辅助科目名称", "年初余额", "年初数量余额", "月初借方累计", "月初贷方累计",
          "月初余额", "月初借方数量累计", "月初贷方数量累计", "月初数量余额"},
         15},
        {31,
         "导入格式（凭证）.xlsx",
         {"年", "月", "日", "凭证号", "附件数", "摘要", "会计科目代码", "会计科目名称", "辅助科目名称", "借方数量",
          "借方单价", "借方金额", "贷方数量", "贷方单价", "贷方金额", "制单人"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(lg::ImportTemplateFileName(c.kind), c.file);
        const QString path = set->Root() + c.file;
        ASSERT_TRUE(lg::WriteImportTemplate(c.kind, path).ok);
        const QJsonObject s = SheetOf(path);
        for (int i = 0; i < c.names.size(); ++i) {
            const QByteArray ref = (plat::sheet::ColumnName(i + 1) + "1").toUtf8();
            EXPECT_EQ(At(s, ref.constData()).toString(), c.names[i]) << ref.constData();
            EXPECT_EQ(At(s, ref.constData(), "color").toString(), "0000FF") << ref.constData();
        }
        const QString after = plat::sheet::ColumnName(int(c.names.size()) + 1) + "1";
        EXPECT_TRUE(At(s, after.toUtf8().constData()).isNull());
        EXPECT_EQ(At(s, "B7").toString(), "可以随意选择一个 Excel文件导入，软件会自动判断，没有错误才会真正导入");
        EXPECT_EQ(At(s, "B7", "color").toString(), "0000FF");
        EXPECT_EQ(At(s, "B13", "color").toString(), "FF0000");
        EXPECT_EQ(At(s, "B9").isNull(), c.kind != 11);
        const QJsonObject widths = s["widths"].toObject();
        // The file keeps the width with the cell padding the spreadsheet adds (0.71 characters).
        EXPECT_NEAR(widths["A"].toObject()["width"].toDouble(), c.narrow + 0.71, 0.01);
        EXPECT_NEAR(widths["E"].toObject()["width"].toDouble(), c.narrow + 0.71, 0.01);
        EXPECT_NEAR(widths["F"].toObject()["width"].toDouble(), 15.71, 0.01);
        EXPECT_NEAR(widths["T"].toObject()["width"].toDouble(), 15.71, 0.01);
        EXPECT_FALSE(widths.contains("U"));
    }
    const QJsonObject v = SheetOf(set->Root() + "导入格式（凭证）.xlsx");
    EXPECT_EQ(At(v, "P2").toString(), "张会计");
    EXPECT_EQ(At(v, "L2").toString(), "50.00");
    EXPECT_EQ(At(v, "I3").toString(), "流动户");
    const QJsonObject g = SheetOf(set->Root() + "导入格式（固定资产）.xlsx");
    EXPECT_EQ(At(g, "D2").toString(), "2025");
    EXPECT_EQ(At(g, "F2").toString(), "2035");
    EXPECT_EQ(At(g, "I5", "color").toString(), "FF0000");
}

// Each sample is shown by the desktop's spreadsheet program; an edited sample is written anew.
TEST_F(XlsImport, ShowingASampleWritesItIntoTheReportFolderAndOpensIt) {
    Make("1");
    plat::shell::ScopedFindProgram programs(
        [](const QString& n) { return n == "localc" ? "/usr/bin/localc" : QString(); });
    QStringList started;
    plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started << p << a;
        return true;
    });
    const QString path = lg::ReportDir + "导入格式（凭证）.xlsx";
    lgtest::WriteSheet(path, {Header({"改过的"})});
    EXPECT_TRUE(lg::ShowImportTemplate(31));
    EXPECT_EQ(started, QStringList({"/usr/bin/localc", path}));
    EXPECT_EQ(At(SheetOf(path), "A1").toString(), "年");
}

}  // namespace
