// The set-up steps of the demo on the program's real windows: the set made, its accounts and
// subjects set, its opening balances entered.
#include <gtest/gtest.h>

#include "core/MyDBUtils.h"
#include "demo/MyDemoData.h"
#include "demo/MyDemoState.h"
#include "platform/db/Dataset.h"
#include "setup/MyJcYe2.h"
#include "tests/app/DemoFlow.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::DemoFlow;
using lgtest::DemoStepRun;

std::string Why(const DemoStepRun& run) { return (run.stuck + " | boxes: " + run.boxes.join(" / ")).toStdString(); }

// The codes of a chart, in code order.
QStringList Codes(const QString& db, const QString& sql, const QVariantList& binds = {}) {
    QStringList codes;
    lg::Query q;
    if (lg::OpenQueryArgs(q, db, sql, binds))
        for (q->First(); !q->Eof(); q->Next()) codes << q->AsString("dm").trimmed();
    lg::CloseQuery(q);
    return codes;
}

// The attribute of each demo account, or the subject kinds of the demo subjects, as stored.
QMap<QString, int> Attributes(const QString& db) {
    QMap<QString, int> sx;
    for (const lg::DemoKm& k : lg::DemoKmTable()) {
        lg::Query q;
        if (lg::OpenQueryArgs(q, db, "select sx from kjkmGL where dm = ?", {k.code}) && !q->IsEmpty())
            sx[k.code] = q->AsInteger("sx");
        lg::CloseQuery(q);
    }
    return sx;
}

QMap<QString, QList<int>> SubjectKinds(const QString& db) {
    QMap<QString, QList<int>> kinds;
    lg::Query q;
    if (lg::OpenQuery(q, db, "select mc, bh from fzkmGL order by id"))
        for (q->First(); !q->Eof(); q->Next()) kinds[q->AsString("mc").trimmed()] << q->AsInteger("bh");
    lg::CloseQuery(q);
    return kinds;
}

TEST_F(DemoFlow, CreationMakesTheMarkedDemoSetFromSystemOneAndASecondRunLeavesIt) {
    // The company name of a demo set found before stays the demo's until another is found.
    lg::DemoCompanyName = lg::DemoDefaultCompany;
    const DemoStepRun run = RunStep(11);
    ASSERT_TRUE(run.ended) << Why(run);
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral("创建完成！请按照系统的说明进行后续的建账工作。")});

    EXPECT_EQ(lg::GetRecordCount("lgSys.mdb", "select id from ztGL"), 1);
    lg::FindDemoZt(lg::DemoZtName);
    ASSERT_TRUE(lg::DemoZtFound);
    EXPECT_TRUE(lg::DemoSetMarked(lg::DemoDbName));
    lg::Query z;
    ASSERT_TRUE(lg::OpenQueryArgs(z, "lgSys.mdb", "select * from ztGL where mc = ?", {lg::DemoZtName}));
    EXPECT_EQ(z->AsString("dwmc").trimmed(), QStringLiteral("青禾商贸有限公司"));
    EXPECT_EQ(z->AsString("dwzg").trimmed(), QStringLiteral("赵主管"));
    EXPECT_EQ(z->AsString("dwkj").trimmed(), QStringLiteral("钱会计"));
    EXPECT_EQ(z->AsString("dwsh").trimmed(), QStringLiteral("孙审核"));
    EXPECT_EQ(z->AsString("dwjz").trimmed(), QStringLiteral("李记账"));
    // The start period the window proposes: this month.
    EXPECT_EQ(z->AsInteger("beginYear"), 2025);
    EXPECT_EQ(z->AsInteger("beginMonth"), 7);
    lg::CloseQuery(z);
    // The chart is the one of system 1, whatever position the list gave it.
    const QStringList chart = Codes(Db(), "select dm from kjkmGL order by dm");
    EXPECT_FALSE(chart.isEmpty());
    EXPECT_EQ(chart, Codes("lgFrm.mdb", "select dm from kjkmGL0 where zdbh = ? order by dm", {1}));

    // Again: the set is there, the window is left with 放弃 and nothing is made or asked.
    const DemoStepRun again = RunStep(11);
    ASSERT_TRUE(again.ended) << Why(again);
    EXPECT_TRUE(again.boxes.isEmpty()) << Why(again);
    EXPECT_EQ(lg::GetRecordCount("lgSys.mdb", "select id from ztGL"), 1);
    lg::FindDemoZt(lg::DemoZtName);
    EXPECT_TRUE(lg::DemoZtMarked);
}

TEST_F(DemoFlow, AccountSettingGivesTheAttributesAndSubjectsOnceAndASecondRunChangesNothing) {
    ASSERT_TRUE(MakeDemoSet(kCreated));
    for (const lg::DemoKm& k : lg::DemoKmTable())
        ASSERT_EQ(Count("select id from kjkmGL where sx <> 0 and dm = '" + k.code + "'"), 0) << k.code.toStdString();
    // The system's chart brings a few subjects of its own; the demo's come beside them.
    QMap<QString, QList<int>> kinds = SubjectKinds(Db());
    for (const lg::DemoFz& f : lg::DemoFzTable()) {
        ASSERT_FALSE(kinds.contains(f.name)) << f.name.toStdString();
        kinds[f.name] << lg::DemoFzBh(f.kind);
    }

    const DemoStepRun run = RunStep(12);
    ASSERT_TRUE(run.ended) << Why(run);
    // One box per changed attribute and one per subject saved, and no other.
    const QStringList shown = run.boxes;
    EXPECT_EQ(shown.size(), lg::DemoKmTable().size() + lg::DemoFzTable().size()) << shown.join(" / ").toStdString();
    EXPECT_EQ(shown.filter(QStringLiteral("修改成功！")).size(), lg::DemoKmTable().size());
    EXPECT_EQ(shown.filter(QStringLiteral("保存成功！")).size(), lg::DemoFzTable().size());

    QMap<QString, int> wanted;
    for (const lg::DemoKm& k : lg::DemoKmTable()) wanted[k.code] = k.attribute;
    EXPECT_EQ(Attributes(Db()), wanted);
    EXPECT_EQ(SubjectKinds(Db()), kinds);
    const int accounts = Count("select id from kjkmGL");

    const DemoStepRun again = RunStep(12);
    ASSERT_TRUE(again.ended) << Why(again);
    EXPECT_TRUE(again.boxes.isEmpty()) << Why(again);
    EXPECT_EQ(Attributes(Db()), wanted);
    EXPECT_EQ(SubjectKinds(Db()), kinds);
    EXPECT_EQ(Count("select id from kjkmGL"), accounts);
}

// The subject the window lists first under 1002, as it sorts them.
qint64 FirstSubjectOf1002(const QString& db) {
    lg::Query subjects, balances;
    lg::OpenQuery(subjects, db, "select id,bh,mc,sx from fzkmGL");
    lg::OpenQuery(balances, db, "select * from yeGL where id < 0");
    const QList<lg::YeFzNode> nodes = lg::BuildYeFzNodes(1, "1002", subjects.get(), balances.get());
    lg::CloseQuery(subjects);
    lg::CloseQuery(balances);
    return nodes.isEmpty() ? -1 : nodes.first().data.id;
}

struct YeRow {
    qint64 fzdm1 = -1;
    double nc = 0, yc = 0, jf = 0, df = 0;
    int month = 0;
};
QList<YeRow> YeRows(const QString& db, const QString& code) {
    QList<YeRow> rows;
    lg::Query q;
    if (lg::OpenQueryArgs(q, db, "select * from yeGL where kjdm = ? order by id", {code}))
        for (q->First(); !q->Eof(); q->Next())
            rows << YeRow{q->AsLargeInt("fzdm1"), q->AsFloat("ncJE"),   q->AsFloat("JE"),
                          q->AsFloat("jfjeLJ"),   q->AsFloat("dfjeLJ"), q->AsInteger("month")};
    lg::CloseQuery(q);
    return rows;
}

// A set starting in July shows the month-start column and gets it filled; one starting in
// January keeps the year start only.
TEST_F(DemoFlow, OpeningBalancesStoreTheTwoAmountsAndTheFullCheckPasses) {
    for (const int month : {7, 1}) {
        SCOPED_TRACE(month);
        plat::shell::ScopedToday today([month] { return QDate(2025, month, 15); });
        ASSERT_TRUE(MakeDemoSet(kSetUp));
        const qint64 first = FirstSubjectOf1002(Db());
        ASSERT_GT(first, 0);

        const DemoStepRun run = RunStep(13);
        ASSERT_TRUE(run.ended) << Why(run);
        const QStringList shown = run.boxes;
        ASSERT_EQ(shown.size(), 3) << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("保存成功！")));
        EXPECT_TRUE(shown[1].startsWith(QStringLiteral("保存成功！")));
        EXPECT_TRUE(shown[2].contains(QStringLiteral("【★★★ 正确 ★★★】"))) << shown[2].toStdString();

        for (const QString& code : {QStringLiteral("1002"), QStringLiteral("3001")}) {
            SCOPED_TRACE(code.toStdString());
            const QList<YeRow> rows = YeRows(Db(), code);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].fzdm1, code == "1002" ? first : 0);
            EXPECT_EQ(rows[0].month, month);
            EXPECT_DOUBLE_EQ(rows[0].nc, 5000000);
            EXPECT_DOUBLE_EQ(rows[0].yc, 5000000);
            EXPECT_DOUBLE_EQ(rows[0].jf, 0);
            EXPECT_DOUBLE_EQ(rows[0].df, 0);
        }
        EXPECT_EQ(Count("select id from yeGL"), 2);

        // Next round: a fresh set of the other start month.
        ASSERT_TRUE(lg::ExecSqlArgs("lgSys.mdb", "delete from ztGL where mc = ?", {lg::DemoZtName}));
    }
}

TEST_F(DemoFlow, OpeningBalancesWithoutTheAccountSettingSaysSoAndSavesNothing) {
    ASSERT_TRUE(MakeDemoSet(kCreated));
    const DemoStepRun run = RunStep(13);
    ASSERT_TRUE(run.ended) << Why(run);
    const QStringList shown = run.boxes;
    ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("会计科目不全，或没有设置完整，无法继续演示！")));
    EXPECT_EQ(Count("select id from yeGL"), 0);
}

}  // namespace
