// Copying and receiving account sets: full and partial copies with their opening balances against
// the source's own period balances, copies that fail leaving nothing, and sets received from a
// second installation in a temporary folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "setup/MyUpgrade.h"
#include "setup/MyZTCopy.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"

namespace {

using lgtest::Value;
using plat::seam::Script;

void Exec(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, file));
    const plat::Result r = c->Exec(sql, binds);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
}

QStringList Rows(const QString& file, const QString& sql, const QString& p3 = {}, const QString& p4 = {}) {
    QStringList out;
    lg::Query q;
    EXPECT_TRUE(lg::OpenQuery(q, file, sql, "0", "z", p3, p4)) << sql.toStdString();
    if (!q) return out;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList cells;
        for (int i = 0; i < q->FieldCount(); ++i) cells << QString::number(q->AsFloat(i), 'f', 2);
        out << q->AsString("kjdm") + "/" + q->AsString("fzdm1") + ":" + cells.mid(2).join(' ');
    }
    return out;
}

void MakeFile(const QString& path, const QByteArray& content = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// A set started 2016.01, booked to 2016.06: cash, a payable kept by supplier and a revenue
// account; opening rows of 2016.01 and vouchers of 2016 and of January 2017.
void SourceSet(const QString& file, int id, const QString& name) {
    ASSERT_TRUE(QFile::copy(lg::SysDataDir + "lgWrk.mdb", lg::SysDataDir + file));
    Exec(file,
         "INSERT INTO kjkmGL(dm, mc, fx, mj) VALUES ('1001', '库存现金', 0, 1), ('2202', '应付账款', 1, 1), "
         "('5001', '主营业务收入', 1, 1);"
         "INSERT INTO fzkmGL(id, bh, mc, sx) VALUES (7, 1, '甲供应商', 0), (8, 1, '乙供应商', 1);"
         "INSERT INTO yeGL(year, month, kjdm, fzdm1, ncJE, JE) VALUES (2016, 1, '1001', 0, 1000, 1000), "
         "(2016, 1, '2202', 7, 500, 500);"
         "INSERT INTO pzGL(year, month, pzh, kjdm, fzdm1, jfje, dfje) VALUES "
         "(2016, 2, 1, '1001', 0, 100, 0), (2016, 2, 1, '2202', 7, 0, 100), "
         "(2016, 3, 1, '1001', 0, 50, 0), (2016, 3, 1, '5001', 0, 0, 50), "
         "(2016, 5, 1, '1001', 0, 0, 30), (2016, 5, 1, '2202', 7, 30, 0), "
         "(2017, 1, 1, '1001', 0, 7, 0), (2017, 1, 1, '5001', 0, 0, 7);"
         "INSERT INTO pzAutoMcGL2(bh, zy0) VALUES (1, '结转');");
    Exec("lgSys.mdb",
         "INSERT INTO ztGL(id, mc, dbname, bbXls, beginYear, beginMonth, jzYear, jzMonth, kjgs, eMail, bbMode, dwmc, "
         "dwsh) "
         "VALUES(?, ?, ?, ?, 2016, 1, 2016, 6, '4222', 'ZD=小企业会计准则', 86, '某某公司', '审核甲')",
         {id, name, file, QStringLiteral("报表定义_帐套%1.xlsx").arg(id)});
}

class ZTCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.Ok());
        lg::InitRightsTable();
        lg::OperatorRights.clear();
        SourceSet("lg3.mdb", 3, QStringLiteral("源账套"));
        MakeFile(inst.SysData() + QStringLiteral("报表定义_帐套3.xlsx"));
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套3_2013_03.xlsx"));
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套33_2016_01.xlsx"));
    }
    lg::ZtCopyInput Partial(const QString& name, const QString& y, const QString& m) {
        lg::ZtCopyInput in;
        in.name = name;
        in.year = y;
        in.month = m;
        in.csye = true;
        return in;
    }
    qint64 Copy(lg::ZtCopyInput in) {
        Script s;
        s.Message(QStringLiteral("复制完毕！"));
        EXPECT_TRUE(lg::ValidateZtCopy(in, 3).ok);
        qint64 id = 0;
        EXPECT_TRUE(lg::CopyZt(in, 3, {}, &id));
        return id;
    }
    QString File(qint64 id) { return Value("lgSys.mdb", "select dbname from ztGL where id=?", {id}); }

    lgtest::TempInstall inst;
    Script quiet;
};

TEST_F(ZTCopy, FullCopyKeepsEverythingButTheNameAndRenamesTheReports) {
    lg::ZtCopyInput in;
    in.name = QStringLiteral("副本");
    in.full = true;
    const qint64 id = Copy(in);
    ASSERT_GT(id, 3);
    EXPECT_EQ(Value("lgSys.mdb",
                    "select beginYear||'.'||beginMonth||' '||jzYear||'.'||jzMonth||' '||kjgs||' '||eMail||' '||dwsh "
                    "from ztGL where id=?",
                    {id}),
              QStringLiteral("2016.1 2016.6 4222 ZD=小企业会计准则 审核甲"));
    EXPECT_EQ(Value(File(id), "select count(*) from pzGL"), "8");
    EXPECT_TRUE(QFileInfo::exists(inst.SysData() + QStringLiteral("报表定义_帐套%1.xlsx").arg(id)));
    // The period in a report's name keeps its digits, though "3_" is in "2013_03".
    EXPECT_TRUE(QFileInfo::exists(lg::ReportDir + QStringLiteral("报表_帐套%1_2013_03.xlsx").arg(id)));
    EXPECT_FALSE(QFileInfo::exists(lg::ReportDir + QStringLiteral("报表_帐套%1_2016_01.xlsx").arg(id)));  // set 33's
    EXPECT_EQ(QDir(inst.SysData()).entryList({"*.copying"}), QStringList());
}

// Within the source's booked year the opening rows are the source's balances of the month before,
// as its own period-balance query gives them.
TEST_F(ZTCopy, PartialCopyTakesTheSourcesBalancesOfTheMonthBefore) {
    const qint64 id = Copy(Partial(QStringLiteral("四月起"), "2016", "4"));
    const QStringList expected =
        Rows("lg3.mdb", "select kjdm, fzdm1, ncJE, jeYE, jfjeLJ, dfjeLJ from JDY_YM_Kmfz5", "2016", "3");
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(Rows(File(id),
                   "select kjdm, fzdm1, ncJE, JE, jfjeLJ, dfjeLJ from yeGL where year=2016 and month=4 "
                   "order by kjdm, fzdm1"),
              expected);
    EXPECT_EQ(Value(File(id), "select count(*) from pzGL"), "0");
    EXPECT_EQ(Value("lgSys.mdb", "select jzYear||'.'||jzMonth||' '||dwmc from ztGL where id=?", {id}),
              QStringLiteral("2016.4 (单位名称)"));
}

// A start in a year after the source's booking year got the balances of the booking month as
// year-start balances and lost the movements after it; now the year-start balances are those of
// the end of the year before, and the months of the new year before the start are its totals.
TEST_F(ZTCopy, PartialCopyIntoALaterYearStartsWhereTheSourcesBooksStand) {
    const qint64 id = Copy(Partial(QStringLiteral("次年三月起"), "2017", "3"));
    const QStringList december = Rows("lg3.mdb", "select kjdm, fzdm1, jeYE from JDY_YM_Kmfz5", "2016", "12");
    EXPECT_EQ(december, QStringList({"1001/0:1120.00", "2202/7:570.00", "5001/0:50.00"}));
    EXPECT_EQ(Rows(File(id), "select kjdm, fzdm1, ncJE from yeGL order by kjdm, fzdm1"), december);
    EXPECT_EQ(Rows(File(id),
                   "select kjdm, fzdm1, JE, jfjeLJ, dfjeLJ from yeGL where year=2017 and month=3 "
                   "order by kjdm, fzdm1"),
              QStringList({"1001/0:1127.00 7.00 0.00", "2202/7:570.00 0.00 0.00", "5001/0:57.00 0.00 7.00"}));
}

TEST_F(ZTCopy, PartialCopyFromJanuaryOrBeforeTheStartTakesTheOpeningRows) {
    const qint64 jan = Copy(Partial(QStringLiteral("一月起"), "2016", "1"));
    EXPECT_EQ(
        Rows(File(jan), "select kjdm, fzdm1, ncJE, JE, jfjeLJ from yeGL where year=2016 and month=1 order by kjdm"),
        QStringList({"1001/0:1000.00 1000.00 0.00", "2202/7:500.00 500.00 0.00"}));
    const qint64 before = Copy(Partial(QStringLiteral("上年起"), "2015", "12"));
    EXPECT_EQ(Rows(File(before), "select kjdm, fzdm1, ncJE, JE from yeGL where year=2015 and month=12 order by kjdm"),
              QStringList({"1001/0:1000.00 1000.00", "2202/7:500.00 500.00"}));
}

TEST_F(ZTCopy, ChosenContentsOnly) {
    lg::ZtCopyInput none = Partial(QStringLiteral("只有科目"), "2016", "4");
    none.csye = false;
    none.qmpz = false;
    none.bbsj = false;
    const qint64 a = Copy(none);
    EXPECT_EQ(Value(File(a), "select count(*) from fzkmGL") + Value(File(a), "select count(*) from yeGL") +
                  Value(File(a), "select count(*) from pzAutoMcGL2") + Value(File(a), "select count(*) from kjkmGL"),
              "0003");
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + QStringLiteral("报表定义_帐套%1.xlsx").arg(a)));
    lg::ZtCopyInput used = Partial(QStringLiteral("有余额的辅助"), "2016", "4");
    used.noYeNoCopy = true;
    const qint64 b = Copy(used);
    EXPECT_EQ(Value(File(b), "select group_concat(id) from fzkmGL"), "7");
}

TEST_F(ZTCopy, NamesAreRefusedWithoutRegardToCase) {
    Exec("lgSys.mdb", "INSERT INTO ztGL(mc, dbname, IsSelect) VALUES('ABC', 'lg90.mdb', 1)");
    Script s;
    lg::ZtCopyInput in = Partial(QStringLiteral(" abc "), "2016", "4");
    const lg::Check c = lg::ValidateZtCopy(in, 3);
    EXPECT_EQ(c.message, QStringLiteral("已存在同名账套!\n\n请另起一个账套名称。"));
    EXPECT_EQ(in.name, "abc");
    lg::ZtCopyInput noMonth = Partial(QStringLiteral("新的"), "2016", " ");
    EXPECT_EQ(lg::ValidateZtCopy(noMonth, 3).message, QStringLiteral("请输入新账套的启用年月！"));
    lg::ZtCopyInput ok = Partial(QStringLiteral("新的"), "2016", "4");
    EXPECT_EQ(lg::ValidateZtCopy(ok, 0).message, QStringLiteral("请选择一个源账套！"));
    Exec("lgSys.mdb", "UPDATE ztGL SET dbname='lg99.mdb' WHERE id=3");
    EXPECT_EQ(lg::ValidateZtCopy(ok, 3).message, QStringLiteral("源账套所对应的数据库不存在，无法复制！"));
}

// A copy whose database step failed kept its registry row, pointing at a file that was missing
// or half made. Now nothing of the new set stays.
TEST_F(ZTCopy, FailedCopyLeavesNoRowAndNoFile) {
    Exec("lg3.mdb", "CREATE TRIGGER fail BEFORE DELETE ON yeGL BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QString registry = Value("lgSys.mdb", "select group_concat(id) from ztGL");
    const QStringList files = QDir(inst.SysData()).entryList(QDir::Files);
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    lg::ZtCopyInput in = Partial(QStringLiteral("失败的"), "2016", "4");
    ASSERT_TRUE(lg::ValidateZtCopy(in, 3).ok);
    EXPECT_FALSE(lg::CopyZt(in, 3));
    EXPECT_EQ(s.Messages().last(), QStringLiteral("复制失败！"));
    EXPECT_EQ(Value("lgSys.mdb", "select group_concat(id) from ztGL"), registry);
    EXPECT_EQ(QDir(inst.SysData()).entryList(QDir::Files), files);
}

TEST_F(ZTCopy, WindowInterlocksItsBoxesAndCopies) {
    Script s;
    lg::TfrmZTCopy w;
    w.show();
    EXPECT_TRUE(w.rdoCopy2->isChecked());
    w.chkFzkm_NoYeNoCopy->setChecked(true);
    EXPECT_TRUE(w.chkCsye->isChecked());
    EXPECT_TRUE(w.chkFzkm->isChecked());
    w.chkKjkm->setChecked(false);
    EXPECT_TRUE(w.chkKjkm->isChecked());
    w.rdoCopy1->setChecked(true);
    EXPECT_FALSE(w.chkCsye->isVisible());
    w.rdoCopy2->setChecked(true);
    EXPECT_TRUE(w.chkCsye->isVisible());
    w.edtZtmc0->setText(QStringLiteral(" 窗口副本 "));
    w.edtBeginY0->setText("2016");
    w.edtBeginM0->setText("4");
    s.Message(QStringLiteral("请选择一个源账套！"));
    w.btnCopyClick();
    ASSERT_EQ(w.cmbZT->count(), 1);
    w.cmbZT->setCurrentIndex(0);
    w.cmbZTSelect();
    EXPECT_EQ(w.lblJz->text(), QStringLiteral("记账年月：2016年6月"));
    s.Message(QStringLiteral("复制完毕！"));
    w.btnCopyClick();
    EXPECT_EQ(w.ModalResult(), plat::mrOk);
    const QString id = Value("lgSys.mdb", "select id from ztGL where mc=?", {QStringLiteral("窗口副本")});
    EXPECT_EQ(Value("lg" + id + ".mdb", "select group_concat(id) from fzkmGL"), "7");
    EXPECT_TRUE(s.Done());
}

// ---- Receive ------------------------------------------------------------------------------

class ZTReceive : public ::testing::Test {
protected:
    void SetUp() override {
        // The other installation first: the fixture makes the one in force last.
        other = std::make_unique<lgtest::TempInstall>();
        SourceSet("lg1.mdb", 1, "ABC");
        SourceSet("lg2.mdb", 2, "abc");
        Exec("lg2.mdb", "UPDATE kjkmGL SET mc='小写的' WHERE dm='1001'");
        Exec("lgSys.mdb", "UPDATE ztGL SET bbMode=82, Pause=1 WHERE id=2");
        MakeFile(other->SysData() + QStringLiteral("报表定义_帐套2.xlsx"), "def2");
        QDir(other->Root()).mkpath(QStringLiteral("报表"));
        MakeFile(other->Root() + QStringLiteral("报表/报表_帐套2_2016_02.xlsx"), "rep2");
        MakeFile(other->Root() + QStringLiteral("快捷报表/快捷表_资产.xlsx"), "quick");
        otherRoot = other->Root();
        here = std::make_unique<lgtest::TempInstall>();
        lg::IniWriteString(lg::DataFormatIniPath(), "general", "ver", "86");
        Exec("lgSys.mdb", "INSERT INTO ztGL(id, mc, dbname) VALUES(5, '本地账套', 'lg5.mdb')");
        ASSERT_TRUE(here->NewAccountSet("lg5.mdb"));
    }
    void TearDown() override {
        here.reset();
        other.reset();
    }
    std::unique_ptr<lgtest::TempInstall> other, here;
    QString otherRoot;
    Script quiet;
};

// Two sets whose names differ only in case were found by the lower-cased name: the first was
// received twice, the second never. Each goes by its id now.
TEST_F(ZTReceive, EachChosenSetIsReceivedOnceWithItsFilesAndUpgraded) {
    Script s;
    s.Message(QStringLiteral("接收完毕！"));
    ASSERT_TRUE(lg::ReceiveZts(otherRoot, {1, 2}));
    const QString a = Value("lgSys.mdb", "select id from ztGL where mc='ABC' collate binary");
    const QString b = Value("lgSys.mdb", "select id from ztGL where mc='abc' collate binary");
    ASSERT_NE(a, "<none>");
    ASSERT_NE(b, "<none>");
    EXPECT_EQ(Value("lgSys.mdb", "select count(*) from ztGL"), "3");
    EXPECT_EQ(Value("lg" + a + ".mdb", "select mc from kjkmGL where dm='1001'"), QStringLiteral("库存现金"));
    EXPECT_EQ(Value("lg" + b + ".mdb", "select mc from kjkmGL where dm='1001'"), QStringLiteral("小写的"));
    EXPECT_EQ(
        Value("lgSys.mdb", "select Pause||' '||bbMode||' '||dbname||' '||bbXls from ztGL where id=?", {b.toInt()}),
        QStringLiteral("1 86 lg%1.mdb 报表定义_帐套%1.xlsx").arg(b));
    EXPECT_EQ(lg::IniReadString(lg::DataFormatIniPath(), "general", "ver", ""), "86");
    QFile def(lg::SysDataDir + QStringLiteral("报表定义_帐套%1.xlsx").arg(b));
    ASSERT_TRUE(def.open(QIODevice::ReadOnly));
    EXPECT_EQ(def.readAll(), "def2");
    EXPECT_TRUE(QFileInfo::exists(lg::ReportDir + QStringLiteral("报表_帐套%1_2016_02.xlsx").arg(b)));
    EXPECT_TRUE(QFileInfo::exists(lg::QuickReportDir + QStringLiteral("快捷表_资产.xlsx")));
}

TEST_F(ZTReceive, WindowListsTheOtherInstallationsSetsAndReceivesTheTickedOnes) {
    Script s;
    lg::TfrmZTCopy w;
    s.Message(QStringLiteral("另一Tarnel系统里没有账套，请重新选择！"));
    w.btnReceiveClick();
    s.Folder(otherRoot);
    w.btnFolderClick();
    ASSERT_EQ(w.chkOther->count(), 2);
    s.Message(QStringLiteral("请勾选要接收的账套！"));
    w.btnReceiveClick();
    w.chkOther->item(1)->setCheckState(Qt::Checked);
    s.Message(QStringLiteral("接收完毕！"));
    w.btnReceiveClick();
    EXPECT_EQ(w.ModalResult(), plat::mrOk);
    EXPECT_EQ(Value("lgSys.mdb", "select count(*) from ztGL"), "2");
    EXPECT_TRUE(s.Done());
}

// A set whose database was missing there was registered here without one.
TEST_F(ZTReceive, SetWithoutItsDatabaseIsNotRegisteredAndThoseBeforeItAreUpgraded) {
    ASSERT_TRUE(QFile::remove(otherRoot + "sysdata/lg1.mdb"));
    Script s;
    s.Message(QStringLiteral("账套【ABC】的数据库文件"));
    EXPECT_FALSE(lg::ReceiveZts(otherRoot, {2, 1}));
    EXPECT_EQ(Value("lgSys.mdb", "select group_concat(mc) from ztGL where id <> 5"), "abc");
    EXPECT_EQ(Value("lgSys.mdb", "select bbMode from ztGL where mc='abc'"), "86");
    EXPECT_EQ(QDir(lg::SysDataDir).entryList({"lg*.mdb"}).size(), 5);  // the three, lg5 and the one received
}

TEST_F(ZTReceive, ClashingNameReceivesNothing) {
    Exec("lgSys.mdb", "INSERT INTO ztGL(mc, dbname, IsSelect) VALUES('Abc', 'lg6.mdb', 1)");
    Script s;
    s.Message(QStringLiteral("所要接收的账套：【abc】与目前系统中重名。"));
    EXPECT_FALSE(lg::ReceiveZts(otherRoot, {2}));
    EXPECT_EQ(Value("lgSys.mdb", "select count(*) from ztGL"), "2");
}

TEST_F(ZTReceive, ThisInstallationAndAFolderWithoutTheSystemAreRefused) {
    Script s;
    s.Message(QStringLiteral("不能从当前的Tarnel系统中接收！"));
    EXPECT_EQ(lg::CheckOtherInstallation(lg::DataRootDir), "");
    s.Message(QStringLiteral("你所选择的另一Tarnel系统的文件夹："));
    EXPECT_EQ(lg::CheckOtherInstallation(otherRoot + "sysdata"), "");
    EXPECT_EQ(lg::CheckOtherInstallation(otherRoot.chopped(1)), otherRoot);
}

}  // namespace
