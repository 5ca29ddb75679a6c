#pragma once
// An account set for the tests of the chart of accounts, the auxiliary subjects and the pickers:
// a fresh installation with one set "lg1.mdb" created without an accounting system (an empty
// chart; it starts in the given month of 2024), filled by SQL with what a test needs, and the
// editors' and window's module variables pointed at it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "core/MyDBUtils.h"
#include "core/MyPyWb.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Seam.h"
#include "setup/MyJcFz2S.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcKm2S.h"
#include "setup/MyZtAdd.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace lgtest {

class JcSet {
public:
    static constexpr const char* kDb = "lg1.mdb";
    static constexpr const char* kZtName = "测试账套";

    explicit JcSet(const QString& kjgs = "4222", const QString& month = "1") : m_kjgs(kjgs) {
        EXPECT_EQ(NewSet(kZtName, kjgs, month), QString(kDb));
        ResetModules();
    }
    ~JcSet() {
        lg::CloseQuery(lg::JcKjFzKjkmList);
        lg::CloseQuery(lg::JcKjFzFzkmList);
        lg::CloseQuery(lg::dsZtJcKjFz);
        lg::FreeJcKm2SDialogs();
    }

    // A new set without an accounting system, an empty chart on the given structure starting
    // in the given month of 2024, made as the operator makes one; its file.
    static QString NewSet(const QString& name, const QString& kjgs = "4222", const QString& month = "1") {
        lg::NewZtInput in;
        in.name = name;
        in.year = "2024";
        in.month = month;
        in.dwmc = "某某商贸有限公司";
        in.entry = lg::kZtAddNoSystem;
        in.kjgs = kjgs;
        int id = 0;
        plat::seam::Script s;
        s.AllowAny(plat::seam::Kind::Message);
        EXPECT_TRUE(lg::CreateNewZt(in, {}, &id));
        return QStringLiteral("lg%1.mdb").arg(id);
    }

    QString Root() const { return m_inst.Root(); }
    QString Kjgs() const { return m_kjgs; }

    // The module variables of the editors and the accounts window, on this set.
    void ResetModules() {
        lg::JcKjFzDbName = kDb;
        lg::JcKjFzKjgs = lg::ParseKjgs(m_kjgs);
        lg::JcKm2SDbName = kDb;
        lg::JcKm2SKjgs = m_kjgs;
        lg::JcKm2SLevels = lg::ParseKjgs(m_kjgs);
        lg::JcKm2SMode = 0;
        lg::JcKm2SSaved = false;
        lg::JcFz2SDbName = kDb;
        lg::JcFz2SMode = 0;
        lg::JcFz2SSaved = false;
    }

    static void ExecOn(const QString& db, const QString& sql, const QVariantList& binds = {}) {
        lg::Connection c;
        ASSERT_TRUE(lg::OpenConnection(c, db));
        const plat::Result r = c->Exec(sql, binds);
        ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << sql.toStdString();
    }
    void Exec(const QString& sql, const QVariantList& binds = {}) const { ExecOn(kDb, sql, binds); }

    // An account with its level; call Leaves() after the last one.
    void Km(const QString& dm, const QString& mc, int lb, int fx, int sx = 0, bool hb = false) const {
        const lg::KjgsLevels s = lg::ParseKjgs(m_kjgs);
        Exec("INSERT INTO kjkmGL (dm, mc, lb, fx, sx, hb, jc, py, wb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {dm, mc, lb, fx, sx, hb ? 1 : 0, lg::KjdmLevel(s, dm), lg::KmPyCode(mc), lg::KmWbCode(mc)});
    }
    void Leaves() const { Exec(lg::LeafFlagsStep(lg::ParseKjgs(m_kjgs), {}, 2).sql); }
    qint64 Fz(int bh, const QString& mc) const {
        Exec("INSERT INTO fzkmGL (bh, mc) VALUES (?, ?)", {bh, mc});
        return Int("select max(id) from fzkmGL");
    }
    void Ye(const QString& kjdm, int kjsx, qint64 fzdm1, double je, double sl = 0) const {
        Exec(
            "INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, JE, SL, ncJE, ncSL) VALUES (2024, 1, ?, ?, ?, ?, ?, ?, "
            "?)",
            {kjdm, kjsx, fzdm1, je, sl, je, sl});
    }
    void Pz(const QString& kjdm, int kjsx, qint64 fzdm1, double jfje, double dfje, const QString& bz = {}) const {
        Exec(
            "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, kjdm, kjsx, fzdm1, jfje, dfje, bz) "
            "VALUES (2024, 1, 5, 1, 1, ?, ?, ?, ?, ?, ?)",
            {kjdm, kjsx, fzdm1, jfje, dfje, bz});
    }

    // The standard chart of the tests (structure 4222).
    void StandardChart() const {
        Km("1001", "库存现金", 0, 0, 2, true);
        Km("1002", "银行存款", 0, 0, 0, true);
        Km("100201", "工商银行", 0, 0, 1, true);
        Km("100202", "建设银行", 0, 0, 1, true);
        Km("1122", "应收账款", 0, 0, 7);
        Km("1403", "原材料", 0, 0, 3);
        Km("1602", "累计折旧", 0, 1);
        Km("2221", "应交税费", 1, 1);
        Km("222101", "应交增值税", 1, 1);
        Km("22210101", "进项税额", 1, 1);
        Km("5001", "主营业务收入", 3, 1);
        Km("5602", "管理费用", 5, 0);
        Km("560201", "工资", 5, 0);
        Km("560202", "办公费", 5, 0, 5);
        Leaves();
    }

    // The accounts window's list, open on this set.
    void OpenList() const { ASSERT_TRUE(lg::OpenQuery(lg::JcKjFzKjkmList, kDb, "select * from kjkmGL order by dm ")); }

    // The editor's inputs for changing an account, as the accounts window sets them.
    void EditAccount(const QString& dm) const {
        OpenList();
        const QList<lg::KmRow> rows = lg::ReadKmRows(lg::JcKjFzKjkmList.get());
        const lg::KmRow* r = lg::FindKm(rows, dm);
        ASSERT_NE(r, nullptr) << dm.toStdString();
        lg::JcKm2SMode = 2;
        lg::JcKm2SOldDm = r->dm;
        lg::JcKm2SOldMc = r->mc;
        lg::JcKm2SOldBz = r->bz;
        lg::JcKm2SOldLb = r->lb;
        lg::JcKm2SOldFx = r->fx;
        lg::JcKm2SOldSx = r->sx;
        lg::JcKm2SOldHb = r->hb;
        lg::JcKm2SOldMj = r->mj;
    }

    // The input that reproduces an account as it is, to be changed by the test.
    lg::KmInput InputOf(const QString& dm) const {
        OpenList();
        const QList<lg::KmRow> rows = lg::ReadKmRows(lg::JcKjFzKjkmList.get());
        lg::KmInput in;
        if (const lg::KmRow* r = lg::FindKm(rows, dm)) {
            in.dm = r->dm;
            in.mc = r->mc.trimmed();
            in.bz = r->bz.trimmed();
            in.lb = r->lb;
            in.fx = r->fx;
            in.hb = r->hb ? 1 : 0;
            in.sxIndex = r->sx >= 13 ? 8 : r->sx;
            in.gdzcIndex = r->sx >= 13 ? r->sx - 13 : -1;
        }
        return in;
    }

    qint64 Int(const QString& sql, const QVariantList& binds = {}) const {
        lg::Query q;
        EXPECT_TRUE(lg::OpenQueryArgs(q, kDb, sql, binds));
        return q && q->RecordCount() > 0 ? q->AsLargeInt(0) : -1;
    }
    QString Str(const QString& sql, const QVariantList& binds = {}) const {
        lg::Query q;
        EXPECT_TRUE(lg::OpenQueryArgs(q, kDb, sql, binds));
        return q && q->RecordCount() > 0 ? q->AsString(0) : QStringLiteral("<none>");
    }
    // One text per row of the query, its fields joined by "|".
    QStringList Rows(const QString& sql, const QVariantList& binds = {}) const { return RowsOn(kDb, sql, binds); }
    // The rows of a query on any file, fields joined by "|".
    static QStringList RowsOn(const QString& db, const QString& sql, const QVariantList& binds = {}) {
        lg::Query q;
        QStringList out;
        EXPECT_TRUE(lg::OpenQueryArgs(q, db, sql, binds));
        if (!q) return out;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList f;
            for (int i = 0; i < q->FieldCount(); ++i) f << q->AsString(i);
            out << f.join("|");
        }
        return out;
    }
    // Everything a chart change may touch, to compare before and after a failed change.
    QStringList Snapshot() const {
        QStringList all;
        all << Rows("select dm, mc, lb, fx, sx, hb, jc, mj, py, wb from kjkmGL order by id");
        all << Rows("select kjdm, kjsx, fzdm1, fzsx, JE, SL, ncJE, ncSL, jfslLJ, dfslLJ from yeGL order by id");
        all << Rows("select kjdm, kjsx, fzdm1, fzsx, jfsl, jfdj, jfje, dfsl, dfdj, dfje from pzGL order by id");
        all << Rows("select id, bh, mc, flMC, f_kjdm from fzkmGL order by id");
        return all;
    }

    // Makes the n-th row written by `event` ("INSERT ON kjkmGL", "UPDATE ON pzGL", ...) fail, as
    // a full disk or a damaged page would.
    void FailOnWrite(const QString& event, int n = 1) const {
        Exec("CREATE TABLE IF NOT EXISTS t_fail (n INTEGER); DELETE FROM t_fail; INSERT INTO t_fail VALUES (0);");
        Exec(QStringLiteral("CREATE TRIGGER t_fail_w AFTER %1 BEGIN UPDATE t_fail SET n = n + 1; "
                            "SELECT RAISE(ABORT, 'injected failure') WHERE (SELECT n FROM t_fail) >= %2; END;")
                 .arg(event)
                 .arg(n));
    }

private:
    TempInstall m_inst;
    QString m_kjgs;
};

// A set of a shipped accounting system (the first when zdbh is 0), made as a new user makes one in
// the installation (the report templates staged beside its databases first): its chart,
// automatic-voucher definitions and report definition come from the system; it starts in January
// 2024. Its id, 0 when it could not be made.
inline int NewSetOfSystem(const TempInstall& inst, const QString& name, int zdbh) {
    for (const QString& t : QDir(LG_GEN_DIR).entryList({"bbdy_*.xlsx"}, QDir::Files))
        QFile::copy(QString(LG_GEN_DIR) + "/" + t, inst.SysData() + t);
    lg::Query zd;
    if (!lg::OpenQueryArgs(zd, "lgFrm.mdb", "select * from zdGL0 where ? = 0 or zdbh = ? order by xh, zdbh",
                           {zdbh, zdbh}) ||
        zd->RecordCount() == 0)
        return 0;
    lg::NewZtInput in;
    in.name = name;
    in.year = "2024";
    in.month = "1";
    in.dwmc = "某某商贸有限公司";
    in.entry = zd->AsString("zdbh") + "    " + zd->AsString("mc");
    in.kjgs = zd->AsString("kjgs");
    in.templateXls = zd->AsString("bbXls");
    lg::CloseQuery(zd);
    int id = 0;
    plat::seam::Script s;
    s.AllowAny(plat::seam::Kind::Message);
    return lg::CreateNewZt(in, {}, &id) ? id : 0;
}
inline int NewSetOfFirstSystem(const TempInstall& inst, const QString& name) { return NewSetOfSystem(inst, name, 0); }

// The messages of a script, for readable failures.
inline std::string Shown(const plat::seam::Script& s) { return s.Messages().join("\n---\n").toStdString(); }

}  // namespace lgtest
