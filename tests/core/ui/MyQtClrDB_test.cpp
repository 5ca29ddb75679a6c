// Data clean-up: the ticked sets compacted, those in use left alone and named.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyQtClrDB.h"
#include "platform/forms/Seam.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

QString One(const QString& file, const QString& sql) { return lgtest::Value(file, sql); }

// A set's file with room to give back: a large row put in and deleted again.
void SetWithSlack(const lgtest::TempInstall& inst, int id, const QString& name) {
    const QString db = QStringLiteral("lg%1.mdb").arg(id);
    ASSERT_TRUE(inst.NewAccountSet(db));
    ASSERT_TRUE(lg::ExecSql(db, "INSERT INTO pzGL(zy) VALUES(hex(randomblob(200000)))"));
    ASSERT_TRUE(lg::ExecSql(db, "DELETE FROM pzGL"));
    ASSERT_TRUE(lg::ExecSqlArgs("lgSys.mdb", "INSERT INTO ztGL(id, mc, dbname, Pause) VALUES(?, ?, ?, ?)",
                                {id, name, db, id == 2}));
}

// Clean-up said "清理完毕！" whatever it had done; a set in use was skipped without a word.
TEST(QtClrDB, CompactsTheTickedSetsAndNamesTheOnesInUse) {
    lgtest::TempInstall inst;
    Script s;
    SetWithSlack(inst, 1, QStringLiteral("甲账套"));
    SetWithSlack(inst, 2, QStringLiteral("乙账套"));  // paused: listed too
    SetWithSlack(inst, 3, QStringLiteral("丙账套"));
    const qint64 before = QFileInfo(inst.SysData() + "lg2.mdb").size();
    lg::Connection inUse;
    ASSERT_TRUE(lg::OpenConnection(inUse, "lg2.mdb"));
    lg::TfrmQtClrDB w;
    ASSERT_EQ(w.chkZT->count(), 3);
    w.btnStartClick();  // nothing ticked: nothing happens, no message
    w.btnAll->click();
    w.chkZT->item(2)->setCheckState(Qt::Unchecked);
    s.Message(QStringLiteral("清理完毕！\n\n已清理的账套：甲账套\n\n正在使用中、未清理的账套：乙账套"));
    w.btnStartClick();
    EXPECT_LT(QFileInfo(inst.SysData() + "lg1.mdb").size(), before);
    EXPECT_EQ(QFileInfo(inst.SysData() + "lg2.mdb").size(), before);
    EXPECT_EQ(QFileInfo(inst.SysData() + "lg3.mdb").size(), before);
    EXPECT_EQ(One("lg1.mdb", "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(s.Done());
}

}  // namespace
