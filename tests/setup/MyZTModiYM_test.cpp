// Change of an account set's start period: where the opening rows go, which years are cleared,
// and a failure half-way that loses nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "setup/MyZTModiYM.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

QStringList Rows(const QString& file, const QString& sql) {
    QStringList out;
    lg::Query q;
    EXPECT_TRUE(lg::OpenQuery(q, file, sql)) << sql.toStdString();
    if (!q) return out;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList cells;
        for (int i = 0; i < q->FieldCount(); ++i) cells << q->AsString(i);
        out << cells.join('|');
    }
    return out;
}

class ZTModiYM : public ::testing::Test {
protected:
    // One set starting (y, m) with opening rows there, rows of other years, booked a month on.
    lg::ZtPeriodChange Set(int y, int m) {
        // In the installation in force (a case of a table makes its own).
        EXPECT_TRUE(QFile::copy(lg::SysDataDir + "lgWrk.mdb", lg::SysDataDir + "lg1.mdb"));
        lg::Connection c;
        EXPECT_TRUE(lg::OpenConnection(c, "lgSys.mdb"));
        EXPECT_TRUE(c->Exec("INSERT INTO ztGL(id, mc, dbname, beginYear, beginMonth, jzYear, jzMonth) "
                            "VALUES(1, '账套甲', 'lg1.mdb', ?, ?, ?, ?)",
                            {y, m, y, m + 1})
                        .ok);
        EXPECT_TRUE(lg::OpenConnection(c, "lg1.mdb"));
        EXPECT_TRUE(
            c->Exec("INSERT INTO yeGL(year, month, kjdm, ncJE, JE, jfjeLJ, dfjeLJ) VALUES"
                    "(?, ?, '1001', 100, 130, 50, 20), (2012, 1, '1002', 1, 1, 0, 0), (2013, 1, '1002', 2, 2, 0, 0)",
                    {y, m})
                .ok);
        lg::ZtPeriodChange ch;
        ch.id = 1;
        ch.dbFile = "lg1.mdb";
        ch.oldY = y, ch.oldM = m, ch.oldJzY = y, ch.oldJzM = m + 1;
        return ch;
    }
    QString Registry() {
        return Rows("lgSys.mdb", "select beginYear, beginMonth, jzYear, jzMonth from ztGL where id=1").value(0);
    }
    lgtest::TempInstall inst;
    Script quiet;
};

// The warning named " 比 2013 年更早" for a move from 2011 to 2013 while the rows of 2012 and 2013
// went; it names exactly the years cleared now, in both directions.
TEST_F(ZTModiYM, OpeningRowsMoveAndExactlyTheNamedYearsAreCleared) {
    struct Case {
        const char* name;
        int oldY, oldM, newY, newM;
        QStringList rows;  // yeGL: year|month|kjdm|JE|jfjeLJ
        QString cleared;   // the warning's line of cleared years, "" for none
    };
    const QList<Case> cases = {
        {"EarlierJanuarySameYear", 2012, 3, 2012, 1, {"2012|1|1001|100|0", "2012|1|1002|1|0", "2013|1|1002|2|0"}, ""},
        {"LaterYear", 2012, 1, 2013, 4, {"2013|4|1001|130|50", "2013|4|1002|1|0"}, " 2013 年的初始余额数据将被清除！"},
        {"EarlierYear",
         2013,
         5,
         2012,
         7,
         {"2012|7|1001|130|50", "2013|1|1002|2|0"},
         " 2012 年的初始余额数据将被清除！"},
        {"TwoYearsLater", 2011, 6, 2013, 2, {"2013|2|1001|130|50"}, " 2012 年至 2013 年的初始余额数据将被清除！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lgtest::TempInstall fresh;
        lg::ZtPeriodChange ch = Set(k.oldY, k.oldM);
        ch.newY = k.newY, ch.newM = k.newM;
        const QStringList effects = lg::ZtPeriodEffects(ch);
        EXPECT_EQ(effects.contains(
                      QStringLiteral("　原来输入的旧启用年月 [%1.%2]的月初余额将被清零！").arg(k.oldY).arg(k.oldM)),
                  k.newM == 1);
        if (k.cleared.isEmpty()) {
            EXPECT_FALSE(effects.join('\n').contains(QStringLiteral("将被清除"))) << effects.join('\n').toStdString();
        } else {
            EXPECT_TRUE(effects.contains(k.cleared)) << effects.join('\n').toStdString();
        }
        EXPECT_TRUE(lg::ChangeZtStartPeriod(ch).ok);
        EXPECT_EQ(Rows("lg1.mdb", "select year, month, kjdm, JE, jfjeLJ from yeGL order by year, month, kjdm"), k.rows);
        EXPECT_EQ(Registry(), QStringLiteral("%1|%2|%1|%2").arg(k.newY).arg(k.newM));
    }
}

// The rows of the years between went in a statement of their own before the move, so a move that
// failed left them lost. Now a failure after the clearing leaves the file and the registry as
// they were.
TEST_F(ZTModiYM, FailureAfterTheClearingLosesNothing) {
    lg::ZtPeriodChange ch = Set(2012, 1);
    ch.newY = 2013, ch.newM = 4;
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, "lg1.mdb"));
    ASSERT_TRUE(
        c->Exec("CREATE TRIGGER fail BEFORE UPDATE OF year ON yeGL BEGIN SELECT RAISE(ABORT, 'injected'); END").ok);
    lg::CloseConnection(c);
    const QStringList before = Rows("lg1.mdb", "select * from yeGL order by id");
    const QString registry = Registry();
    const lg::Check r = lg::ChangeZtStartPeriod(ch);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("修改失败！"));
    EXPECT_EQ(Rows("lg1.mdb", "select * from yeGL order by id"), before);
    EXPECT_EQ(Registry(), registry);
}

TEST_F(ZTModiYM, WindowRefusesVouchersBeforeTheNewStartAndLocks) {
    Set(2012, 1);
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, "lg1.mdb"));
    ASSERT_TRUE(c->Exec("INSERT INTO pzGL(year, month, pzh, kjdm) VALUES(2013, 3, 1, '1001')").ok);
    lg::CloseConnection(c);
    Script s;
    lg::TfrmZTModiYM w;
    ASSERT_EQ(w.cmbZT->count(), 1);
    EXPECT_FALSE(w.edtNewY->isEnabled());
    w.cmbZT->setCurrentIndex(0);
    w.cmbZTSelect();
    EXPECT_EQ(w.edtNewY->text(), "2012");
    EXPECT_TRUE(w.edtNewY->isEnabled());
    s.Message(QStringLiteral("新启用年月和原来一样，没有改变。"));
    w.btnYESClick();
    w.edtNewY->setText("2013");
    w.edtNewM->setText("4");
    s.Message(QStringLiteral("新启用年月 [2013.4]以前的月份不能有凭证，"));
    w.btnYESClick();
    EXPECT_FALSE(w.btnYES->isEnabled());
    EXPECT_FALSE(w.cmbZT->isEnabled());
    EXPECT_EQ(Registry(), "2012|1|2012|2");
    EXPECT_TRUE(s.Done());
}

TEST_F(ZTModiYM, WindowNeedsThePasswordThenChanges) {
    Set(2012, 3);
    // Re-confirmation checks the logged-in operator's stored record.
    ASSERT_TRUE(lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("update urGL set mm = ? where bh = '1'"),
                                {lg::MakePasswordRecord("pw")}));
    lg::OperatorCode = QStringLiteral("1");
    {
        Script s;
        lg::TfrmZTModiYM w;
        w.cmbZT->setCurrentIndex(0);
        w.cmbZTSelect();
        w.edtNewM->setText("1");
        s.Question(QStringLiteral("确实要修改吗？"), true).Password(QStringLiteral("请输入你进入本软件时"), "no");
        s.Message(QStringLiteral("密码不符，不能修改！"));
        w.btnYESClick();
        EXPECT_EQ(Registry(), "2012|3|2012|4");
    }
    Script s;
    lg::TfrmZTModiYM w;
    w.cmbZT->setCurrentIndex(0);
    w.cmbZTSelect();
    w.edtNewM->setText("1");
    s.Question({}, true).Password({}, "PW").Message(QStringLiteral("修改成功！"));
    w.btnYESClick();
    EXPECT_EQ(Registry(), "2012|1|2012|1");
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("　2)补充输入：")));
    lg::OperatorCode.clear();
}

}  // namespace
