#include "setup/MyJcKm2S.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyPubFuns.h"
#include "core/MyPyWb.h"
#include "core/MyStrings.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/text/Gbk.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcKm2S_addNextKjdm.h"
#include "setup/MyJcKm2S_sel1FzID.h"

namespace lg {

// ---- Code structure -------------------------------------------------------------------------

KjgsLevels ParseKjgs(const QString& kjgs) {
    KjgsLevels s;
    s.text = kjgs.trimmed();
    int sum = 0;
    for (int i = 0; i < s.text.size() && s.count < 8; ++i) {
        int w = s.text[i].digitValue();
        if (w < 0) w = 0;
        ++s.count;
        sum += w;
        s.width[s.count] = w;
        s.cumLen[s.count] = sum;
    }
    s.total = sum;
    return s;
}

int KjdmLevel(const KjgsLevels& s, const QString& code) {
    const int level = LevelOfKjdm(s.text, code);
    return level >= 2 ? level : 1;
}

QString KjdmParent(const KjgsLevels& s, const QString& code) {
    const int level = KjdmLevel(s, code);
    if (level < 2) return code;
    return code.left(s.cumLen[level - 1]);
}

QString KjdmLevel1(const KjgsLevels& s, const QString& code) { return code.left(s.cumLen[1]); }

Check CheckKjdmRule(const KjgsLevels& s, const QString& code) {
    if (code.size() > s.total) return Check::Refuse(QStringLiteral("代码 [%1] 太长！").arg(code));
    for (int i = 1; i <= s.count; ++i)
        if (code.size() == s.cumLen[i]) return Check::Ok();
    return Check::Refuse(QStringLiteral("代码 [%1] 不符合编码规则！").arg(code));
}

// ---- Accounts -------------------------------------------------------------------------------

QList<KmRow> ReadKmRows(plat::Dataset* list) {
    QList<KmRow> rows;
    if (!list) return rows;
    const int keep = list->RecNo();
    for (list->First(); !list->Eof(); list->Next()) {
        KmRow r;
        r.id = list->AsInteger("id");
        r.dm = list->AsString("dm").trimmed();
        r.mc = list->AsString("mc");
        r.bz = list->AsString("bz");
        r.lb = list->AsInteger("lb");
        r.fx = list->AsInteger("fx");
        r.sx = list->AsInteger("sx");
        r.jc = list->AsInteger("jc");
        r.hb = list->AsBoolean("hb");
        r.mj = list->AsBoolean("mj");
        rows.append(r);
    }
    if (keep > 0) list->SetRecNo(keep);
    return rows;
}

const KmRow* FindKm(const QList<KmRow>& rows, const QString& code) {
    const QString c = code.trimmed();
    for (const KmRow& r : rows)
        if (r.dm == c) return &r;
    return nullptr;
}

int KmInput::Sx() const {
    if (sxIndex < 0) return -1;
    if (sxIndex <= 7) return sxIndex;
    return gdzcIndex < 0 ? -1 : 13 + gdzcIndex;
}

QString LbCaption(int lb) {
    static const char* const names[] = {"资产", "负债", "权益", "收入", "成本"};
    return lb >= 0 && lb <= 4 ? QString::fromUtf8(names[lb]) : QStringLiteral("费用");
}

QString FxCaption(int fx) { return fx == 0 ? QStringLiteral("借方") : QStringLiteral("贷方"); }

Check CheckKmInput(const KmInput& in, const KjgsLevels& s, const QList<KmRow>& rows) {
    if (in.dm.isEmpty()) return Check::Refuse("代码不能为空！");
    // The key filter of the code edit misses pasted and dropped text.
    if (!IsOfCharKind(in.dm, kCharDigit)) return Check::Refuse("科目代码 [" + in.dm + "] 只能输入数字!");
    if (in.mc.isEmpty()) return Check::Refuse("名称不能为空！");
    if (in.lb < 0) return Check::Refuse("科目类别必须确定！");
    if (in.fx < 0) return Check::Refuse("科目方向必须确定！");
    if (in.hb < 0) return Check::Refuse("必须确定是否货币科目！");
    if (in.sxIndex < 0) return Check::Refuse("科目属性必须确定！");
    if (in.sxIndex == 8 && in.gdzcIndex < 0) return Check::Refuse("对固定资产属性，还必须选择是[折旧]还是[原值]！");
    const bool creditKind = in.lb == 1 || in.lb == 2 || in.lb == 3;
    const bool debitKind = in.lb == 4 || in.lb == 5;
    if ((creditKind && in.fx == 0) || (debitKind && in.fx == 1))
        return Check::Refuse(
            "负债、权益、收入类科目正常余额方向应为贷方，\r\r成本、费用　　　类科目正常余额方向应为借方。");
    if (KjdmLevel(s, in.dm) >= 2) {
        int lb = 0, fx = 0;
        bool hb = false;
        if (const KmRow* top = FindKm(rows, KjdmLevel1(s, in.dm))) {
            lb = top->lb;
            fx = top->fx;
            hb = top->hb;
        }
        if (in.lb != lb)
            return Check::Refuse("所有明细科目，其[科目类别]必须与一级科目一致！\r\r该科目的一级科目的[科目类别]为：" +
                                 LbCaption(lb));
        if (in.fx != fx)
            return Check::Refuse("所有明细科目，其[余额方向]必须与一级科目一致！\r\r该科目的一级科目的[余额方向]为：" +
                                 FxCaption(fx));
        if ((in.hb == 1) != hb)
            return Check::Refuse(
                QStringLiteral("所有明细科目，其[货币科目]必须与一级科目一致！\r\r该科目的一级科目：") +
                (hb ? "是" : "不是") + "货币科目");
    }
    return Check::Ok();
}

// ---- Statements -----------------------------------------------------------------------------

namespace {

QVariantList KmValues(const KmInput& in, const KjgsLevels& s) {
    return {in.dm,           in.mc,          in.lb, in.fx, in.Sx(), in.hb == 1 ? 1 : 0, in.bz, KjdmLevel(s, in.dm),
            KmPyCode(in.mc), KmWbCode(in.mc)};
}

const char* const kLeafValue =
    "NOT EXISTS (SELECT 1 FROM kjkmGL AS d WHERE length(trim(d.dm)) > length(trim(kjkmGL.dm)) "
    "AND substr(trim(d.dm), 1, length(trim(kjkmGL.dm))) = trim(kjkmGL.dm))";

}  // namespace

SqlStep InsertKmStep(const KmInput& in, const KjgsLevels& s) {
    return {"INSERT INTO kjkmGL (dm, mc, lb, fx, sx, hb, bz, jc, py, wb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            KmValues(in, s)};
}

SqlStep UpdateKmStep(int id, const KmInput& in, const KjgsLevels& s) {
    QVariantList b = KmValues(in, s);
    b << id;
    return {
        "UPDATE kjkmGL SET dm = ?, mc = ?, lb = ?, fx = ?, sx = ?, hb = ?, bz = ?, jc = ?, py = ?, wb = ? "
        "WHERE id = ?",
        b};
}

SqlStep PropagateLevel1Step(const QString& level1Code, int lb, int fx, bool hb) {
    const int h = hb ? 1 : 0;
    return {
        "UPDATE kjkmGL SET lb = ?, fx = ?, hb = ? WHERE length(trim(dm)) > ? AND substr(trim(dm), 1, ?) = ? "
        "AND (lb <> ? OR fx <> ? OR hb <> ?)",
        {lb, fx, h, level1Code.size(), level1Code.size(), level1Code, lb, fx, h}};
}

SqlStep DeleteKmTreeStep(const QString& code) {
    // An empty code would match every account.
    if (code.isEmpty()) return {"DELETE FROM kjkmGL WHERE 0", {}};
    return {"DELETE FROM kjkmGL WHERE substr(trim(dm), 1, ?) = ?", {code.size(), code}};
}

SqlStep LeafFlagsStep(const KjgsLevels& s, const QString& code, int scope) {
    const QString set = QStringLiteral("UPDATE kjkmGL SET mj = ") + kLeafValue;
    if (scope == 2) return {set, {}};
    if (scope == 1) {
        const QString top = KjdmLevel1(s, code);
        return {set + " WHERE substr(trim(dm), 1, ?) = ?", {top.size(), top}};
    }
    return {set + " WHERE trim(dm) = ?", {code}};
}

SqlSteps MoveKjdmRowsSteps(const QString& from, const QString& to) {
    return {{"UPDATE yeGL SET kjdm = ? WHERE (kjdm = ?)", {to, from}},
            {"UPDATE pzGL SET kjdm = ? WHERE (kjdm = ?)", {to, from}}};
}

bool UpdateLeafFlags(const QString& db, const KjgsLevels& s, const QString& code, int scope) {
    return ReportTx(RunSteps(db, {LeafFlagsStep(s, code, scope)}));
}

bool KjdmUsedIn(const QString& db, const KjgsLevels& s, const QString& code, int mode, bool* ok) {
    if (ok) *ok = true;
    QString where;
    QVariantList binds;
    const int n = code.size();
    switch (mode) {
    case 1:
        where = " where kjdm = ?";
        binds = {KjdmParent(s, code)};
        break;
    case -1:
        where = " where (length(kjdm) > ?) and (substr(kjdm, 1, ?) = ?)";
        binds = {n, n, code};
        break;
    case -2:
        where = " where substr(kjdm, 1, ?) = ?";
        binds = {n, code};
        break;
    default:
        where = " where kjdm = ?";
        binds = {code};
        break;
    }
    for (const char* table : {" pzGL ", " yeGL "}) {
        Query q;
        if (!OpenQueryArgs(q, db, "select kjdm from" + QString(table) + where + " limit 1", binds)) {
            if (ok) *ok = false;
            return true;
        }
        if (q->RecordCount() > 0) return true;
    }
    return false;
}

bool KjdmUsed(const QString& code, int mode, bool* ok) {
    return KjdmUsedIn(JcKm2SDbName, JcKm2SLevels, code, mode, ok);
}

// ---- Saving ---------------------------------------------------------------------------------

namespace {

bool Refuse(const QString& message) {
    if (!message.isEmpty()) plat::ShowMessage(message);
    return false;
}

void ReopenList() { OpenQuery(JcKjFzKjkmList, JcKm2SDbName, "select * from kjkmGL order by dm "); }

// A changed normal side would turn every balance of the account and its details around.
bool NormalSideChangeRefused(const KmInput& in) {
    if (in.fx == JcKm2SOldFx) return false;
    bool ok = true;
    if (!KjdmUsed(JcKm2SOldDm, -2, &ok)) return false;
    return !Refuse(JcKm2SOldDm + " " + JcKm2SOldMc +
                   "\n\n非法：该科目或其下级已经有凭证或余额，不能修改[余额方向]！\n\n"
                   "（改变余额方向会使这些余额全部算错。）");
}

// The account's row and, for a level-1 account, the propagation to its details.
SqlSteps WriteKmSteps(int id, const KmInput& in) {
    SqlSteps steps{UpdateKmStep(id, in, JcKm2SLevels)};
    if (KjdmLevel(JcKm2SLevels, in.dm) == 1) steps << PropagateLevel1Step(in.dm, in.lb, in.fx, in.hb == 1);
    return steps;
}

bool IsQuantitySx(int sx) { return sx == 4 || sx == 14; }

bool Recode(const KmInput& first, const std::function<void()>& onSaved) {
    const QString head = JcKm2SOldDm + " " + JcKm2SOldMc + "\n\n";
    const QString question = JcKm2SOldMj
                                 ? head + "这个代码被修改，意味着：该代码将被删除，确认吗？"
                                 : head + "这个代码有下级科目，它被修改，意味着：\n该代码及其下级都将被删除，确认吗？";
    if (!plat::Ask(question)) return false;
    if (KjdmUsed(JcKm2SOldDm, -2)) return Refuse(head + "非法：该代码或其下级已经使用过，不能修改！");

    const KmInput in = first;
    const QList<KmRow> rows = ReadKmRows(JcKjFzKjkmList.get());
    Check check = CheckKmInput(in, JcKm2SLevels, rows);
    if (check) check = CheckKjdmRule(JcKm2SLevels, in.dm);
    if (!check) return Refuse(check.message);
    const QString newHead = in.dm + " " + in.mc + "\n\n";
    if (FindKm(rows, in.dm)) return Refuse(newHead + "非法：修改后的这个代码已经存在，不能增加！");
    const bool detail = KjdmLevel(JcKm2SLevels, in.dm) >= 2;
    if (detail && !FindKm(rows, KjdmParent(JcKm2SLevels, in.dm)))
        return Refuse(newHead + "非法：修改后的这个代码的上级不存在，不能增加！");
    if (detail && KjdmUsed(in.dm, 1)) return Refuse("非法：修改后的这个代码的上级已经使用，不能增加下级了！");

    SqlSteps steps{DeleteKmTreeStep(JcKm2SOldDm), InsertKmStep(in, JcKm2SLevels)};
    if (!detail) steps << PropagateLevel1Step(in.dm, in.lb, in.fx, in.hb == 1);
    steps << LeafFlagsStep(JcKm2SLevels, JcKm2SOldDm, 1) << LeafFlagsStep(JcKm2SLevels, in.dm, 1);
    const bool done = ReportTx(RunSteps(JcKm2SDbName, steps));
    ReopenList();
    if (!done) return false;
    if (onSaved) onSaved();
    plat::ShowMessage("修改成功！");
    return true;
}

}  // namespace

bool JcKm2SSaveAdd(const KmInput& in, const std::function<void()>& onSaved) {
    JcKm2SSaved = true;
    JcKm2SInput = in;
    JcKm2SNewSx = in.Sx();
    const QList<KmRow> rows = ReadKmRows(JcKjFzKjkmList.get());
    Check check = CheckKmInput(in, JcKm2SLevels, rows);
    if (check) check = CheckKjdmRule(JcKm2SLevels, in.dm);
    if (!check) return Refuse(check.message);
    if (FindKm(rows, in.dm)) return Refuse("非法：该代码已经存在，不能增加！");
    const bool detail = KjdmLevel(JcKm2SLevels, in.dm) >= 2;
    const QString parent = KjdmParent(JcKm2SLevels, in.dm);
    if (detail && !FindKm(rows, parent)) return Refuse("非法：该代码的上级不存在，不能增加！");

    bool written = false;
    if (detail) {
        bool ok = true;
        const bool used = KjdmUsed(in.dm, 1, &ok);
        if (!ok) return Refuse("没有修改！");
        if (used) {
            // The move dialog moves the parent's rows and adds the account in one transaction.
            if (!frmJcKm2S_addNextKjdm) frmJcKm2S_addNextKjdm = new TfrmJcKm2S_addNextKjdm();
            frmJcKm2S_addNextKjdm->ShowModal();
            if (AddNextKjdmResult != 2) {
                delete frmJcKm2S_addNextKjdm;
                frmJcKm2S_addNextKjdm = nullptr;
                return Refuse("没有修改！");
            }
            written = true;
        }
    }
    if (!written) {
        SqlSteps steps = JcKm2SAddSteps(in);
        if (!ReportTx(RunSteps(JcKm2SDbName, steps))) return false;
    }
    ReopenList();
    if (onSaved) onSaved();
    plat::ShowMessage("增加成功！");
    return true;
}

SqlSteps JcKm2SAddSteps(const KmInput& in) {
    return {InsertKmStep(in, JcKm2SLevels), LeafFlagsStep(JcKm2SLevels, in.dm, 0),
            LeafFlagsStep(JcKm2SLevels, KjdmParent(JcKm2SLevels, in.dm), 0)};
}

bool JcKm2SSaveModify(const KmInput& in, const std::function<void()>& onSaved) {
    JcKm2SSaved = true;
    JcKm2SInput = in;
    JcKm2SNewSx = in.Sx();
    const bool codeChanged = in.dm != JcKm2SOldDm;
    if (!codeChanged && in.mc == JcKm2SOldMc.trimmed() && in.lb == JcKm2SOldLb && in.fx == JcKm2SOldFx &&
        (in.hb == 1) == JcKm2SOldHb && in.Sx() == JcKm2SOldSx && in.bz == JcKm2SOldBz.trimmed())
        return Refuse("未做任何修改！");
    if (codeChanged && in.dm.startsWith(JcKm2SOldDm)) return Refuse("不允许将上级直接变成下级！");
    if (!codeChanged && in.Sx() > 0 && !JcKm2SOldMj)
        plat::ShowMessage(
            "提示【不是错误】：\n\n对不是末级的科目设置属性，不会起作用， \n        [ 注：可以设置，只是不起作用！]\n\n"
            "只有对末级的科目设置属性，才会起作用。");
    if (codeChanged) return Recode(in, onSaved);

    const QList<KmRow> rows = ReadKmRows(JcKjFzKjkmList.get());
    if (const Check check = CheckKmInput(in, JcKm2SLevels, rows); !check) return Refuse(check.message);
    if (NormalSideChangeRefused(in)) return false;
    if (in.Sx() != JcKm2SOldSx) {
        if (!SaveAttrChange(in)) return false;
        if (onSaved) onSaved();
        return true;
    }
    const KmRow* row = FindKm(rows, JcKm2SOldDm);
    if (!row) return Refuse("非法：该科目已经不存在！");
    const bool done = ReportTx(RunSteps(JcKm2SDbName, WriteKmSteps(row->id, in)));
    ReopenList();
    if (!done) return false;
    if (onSaved) onSaved();
    plat::ShowMessage("修改成功！");
    return true;
}

// ---- Attribute changes ----------------------------------------------------------------------

SqlSteps BuildAttrChangeBatch(const QString& code, int oldSx, int newSx, bool attrFlag, bool qtyFlag, bool kindFlag,
                              const QString& fzId) {
    SqlSteps steps;
    if (attrFlag) {
        for (const char* table : {"yeGL", "pzGL"}) {
            if (fzId.isEmpty())
                steps << SqlStep{QStringLiteral("UPDATE %1 SET kjsx = ? WHERE (kjdm = ?)").arg(table), {newSx, code}};
            else
                steps << SqlStep{
                    QStringLiteral("UPDATE %1 SET kjsx = ?, fzdm1 = ?, fzsx = 0 WHERE (kjdm = ?)").arg(table),
                    {newSx, fzId.toLongLong(), code}};
        }
    }
    if (qtyFlag) {
        for (const auto& [sl, je] :
             {std::pair{"SL", "JE"}, {"ncSL", "ncJE"}, {"jfslLJ", "jfjeLJ"}, {"dfslLJ", "dfjeLJ"}})
            steps << SqlStep{
                QStringLiteral("UPDATE yeGL SET %1 = 1 WHERE (kjdm = ?) AND (%1 = 0) AND (%2 <> 0)").arg(sl, je),
                {code}};
        // A line whose auxiliary data were typed or generated (bz "1") keeps its quantities.
        for (const char* side : {"jf", "df"})
            steps << SqlStep{
                QStringLiteral("UPDATE pzGL SET %1SL = 1, %1DJ = %1JE WHERE (kjdm = ?) AND (bz IS NULL OR bz <> '1') "
                               "AND (%1SL = 0) AND (%1JE <> 0)")
                    .arg(side),
                {code}};
    }
    if (kindFlag)
        steps << SqlStep{"UPDATE fzkmGL SET bh = ? WHERE (bh = ?)", {FzKindOfKjsx(newSx), FzKindOfKjsx(oldSx)}};
    return steps;
}

bool RunAttrChangeBatch(bool attrFlag, bool qtyFlag, bool kindFlag, const SqlSteps& extra, const QString& fzId) {
    SqlSteps steps = BuildAttrChangeBatch(JcKm2SOldDm, JcKm2SOldSx, JcKm2SNewSx, attrFlag, qtyFlag, kindFlag, fzId);
    steps << extra;
    return ReportTx(RunSteps(JcKm2SDbName, steps));
}

bool CheckSharedFzkm(const QString& code) {
    // The first auxiliary subject of the account's rows that another account's rows use too.
    const QString others =
        "SELECT kjdm, fzdm1 FROM yeGL WHERE kjdm <> ? AND kjsx > 0 AND fzdm1 > 0 "
        "UNION SELECT kjdm, fzdm1 FROM pzGL WHERE kjdm <> ? AND kjsx > 0 AND fzdm1 > 0";
    const QString own = "SELECT fzdm1 FROM yeGL WHERE kjdm = ? UNION SELECT fzdm1 FROM pzGL WHERE kjdm = ?";
    Query q;
    if (!OpenQueryArgs(q, JcKm2SDbName,
                       "SELECT o.kjdm AS kjdm, o.fzdm1 AS fzdm1 FROM (" + others + ") AS o WHERE o.fzdm1 IN (" + own +
                           ") ORDER BY o.fzdm1, o.kjdm LIMIT 1",
                       {code, code, code, code}))
        return true;
    if (q->RecordCount() == 0) return false;
    const QString other = q->AsString("kjdm").trimmed();
    const qlonglong fz = q->Value("fzdm1").toLongLong();
    QString name;
    Query n;
    if (OpenQueryArgs(n, JcKm2SDbName, "SELECT id, mc FROM fzkmGL WHERE id = ?", {fz}) && n->RecordCount() > 0)
        name = n->AsString("mc").trimmed();
    plat::ShowMessage(
        "●会计科目：" + other + " 也占用了辅助科目──→　" + name + "\n" +
        "　必须先消除共用的情况，才能改变属性，因为：\n\n" + "　系统在改变 " + code +
        " 的属性时，会将其用过的所有辅助科目转到新的属性类别中，\n" + "　这样，" + other + " 就无法使用它们了！\n\n" +
        "●特别说明：\n\n" + "　如果是要将[固定资产或累计折旧]科目改变为[固定资产]属性，且提示\n" +
        "　　　　　　[累计折旧或累计折旧]共用了辅助科目，那么可按照以下顺序操作：\n\n" +
        "　第１步：将[累计折旧]属性改为（无）；\n" + "　第２步：将[固定资产]属性改为 [固定资产(原值)] 属性；\n" +
        "　第３步：将[累计折旧]属性改为 [固定资产(折旧)] 属性。");
    return true;
}

namespace {

// The data steps of an attribute change of a used account; false when refused or cancelled.
bool UsedAttrChange(const QList<KmRow>& rows, const SqlSteps& write) {
    const int oldSx = JcKm2SOldSx, newSx = JcKm2SNewSx;
    const QString code = JcKm2SOldDm;
    if (oldSx == 0) {
        bool withoutSubject = false;
        for (const char* table : {"yeGL", "pzGL"}) {
            Query q;
            if (!OpenQueryArgs(
                    q, JcKm2SDbName,
                    QStringLiteral("select kjdm from %1 where (kjdm = ?) and (fzdm1 = 0) limit 1").arg(table), {code}))
                return Refuse("没有修改！");
            if (q->RecordCount() > 0) withoutSubject = true;
        }
        QString fzId;
        if (withoutSubject) {
            auto* dlg = new TfrmJcKm2S_sel1FzID();
            frmJcKm2S_sel1FzID = dlg;
            dlg->ShowModal();
            delete dlg;
            frmJcKm2S_sel1FzID = nullptr;
            if (Sel1FzIdResult == "0") return Refuse("没有修改！");
            fzId = Sel1FzIdResult;
        }
        return RunAttrChangeBatch(true, IsQuantitySx(newSx), false, write, fzId);
    }
    if (newSx == 0) {
        if (!plat::Ask(code + " " + JcKm2SOldMc +
                       "\n\n本会计科目事实上已用了辅助核算，\n\n是否仍然将其核算属性变成【无】？"))
            return false;
        return RunAttrChangeBatch(true, false, false, write);
    }
    if (oldSx <= 2 && newSx <= 2) return RunAttrChangeBatch(true, false, false, write);
    if (!plat::Ask(code + " " + JcKm2SOldMc + "\n\n目前的属性是：    " + GetKjsxName(oldSx, false) +
                   "\n\n是否要将属性改为：" + GetKjsxName(newSx, false)))
        return false;
    const bool addQuantity = IsQuantitySx(newSx) && !IsQuantitySx(oldSx);
    if (FzKindOfKjsx(oldSx) == FzKindOfKjsx(newSx)) return RunAttrChangeBatch(true, addQuantity, false, write);

    bool otherOfOldKind = false;
    for (const KmRow& r : rows)
        if (r.dm != code && KjsxCompatible(r.sx, oldSx, 1)) otherOfOldKind = true;
    if (!otherOfOldKind) return RunAttrChangeBatch(true, addQuantity, true, write);
    if (CheckSharedFzkm(code)) return false;
    // Only the subjects this account's rows use move to the new kind.
    SqlSteps steps{
        {"UPDATE fzkmGL SET bh = ? WHERE bh = ? AND id IN "
         "(SELECT fzdm1 FROM yeGL WHERE kjdm = ? UNION SELECT fzdm1 FROM pzGL WHERE kjdm = ?)",
         {FzKindOfKjsx(newSx), FzKindOfKjsx(oldSx), code, code}}};
    steps << write;
    return RunAttrChangeBatch(true, addQuantity, false, steps);
}

}  // namespace

bool SaveAttrChange(const KmInput& in) {
    JcKm2SNewSx = in.Sx();
    const QList<KmRow> rows = ReadKmRows(JcKjFzKjkmList.get());
    if (const Check check = CheckKmInput(in, JcKm2SLevels, rows); !check) return Refuse(check.message);
    const KmRow* row = FindKm(rows, JcKm2SOldDm);
    if (!row) return Refuse("非法：该科目已经不存在！");
    const SqlSteps write = WriteKmSteps(row->id, in);
    bool ok = true;
    const bool used = KjdmUsed(JcKm2SOldDm, 0, &ok);
    if (!ok) return Refuse("没有修改！");
    bool done;
    if (used) {
        done = UsedAttrChange(rows, write);
    } else {
        done = ReportTx(RunSteps(JcKm2SDbName, write));
    }
    ReopenList();
    if (!done) return false;
    const int oldSx = JcKm2SOldSx, newSx = JcKm2SNewSx;
    if (oldSx == 0 && newSx > 0)
        plat::ShowMessage("修改成功！\n\n你设置了 [" + GetKjsxName(newSx, false) + "] 属性，\n" +
                          "现在可去右侧的 【辅助科目】 处点击 [增加]，\n\n然后在 [" +
                          GetFzKindName(FzKindOfKjsx(newSx), false) + "] 类别里增加实际的名称，以便今后使用。");
    else plat::ShowMessage("修改成功！");
    return true;
}

void FreeJcKm2SDialogs() {
    delete frmJcKm2S_addNextKjdm;
    frmJcKm2S_addNextKjdm = nullptr;
    delete frmJcKm2S_sel1FzID;
    frmJcKm2S_sel1FzID = nullptr;
}

// ---- The editor -----------------------------------------------------------------------------

namespace {

const char* const kHelpDm =
    "●科目代码要从一级开始完整地输入。\n\n"
    "　例如编码规则为 4333 时：一级代码 4 位，以下每级 3 位，共四级；\n"
    "　管理费用(6602)下的二级科目代码应输入 6602001，而不是 001。\n\n"
    "●增加或修改科目代码，会影响[期末处理]中的自动转账设置和[报表设计]中的公式，\n"
    "　它们是按默认的科目代码设置的：改动代码后，请到那里检查并修正相应的设置。";
const char* const kHelpMc =
    "●科目名称只输入本级的名称。\n\n"
    "　例如：管理费用下的明细科目[工资]，只输入 工资，\n"
    "　而不要输入 管理费用－工资。";
const char* const kHelpBz = "●备注只是一个说明，对其他任何地方都没有影响。";
const char* const kHelpLb =
    "●请选择正确的科目类别。\n\n"
    "　资产、负债、权益、收入、成本、费用 六类之一；\n"
    "　其中[成本]是指产品的生产成本。";
const char* const kHelpFx =
    "●余额方向即科目的正常余额方向：系统按它计算余额，\n"
    "　初始余额也要按它才能试算平衡。\n\n"
    "●同一个一级科目下的所有明细科目，余额方向都与一级科目相同。\n"
    "　例如：应交税费－应交增值税－进项税额 仍为 贷方。\n\n"
    "●修改一级科目的余额方向，其下所有明细科目的方向也随之改变。";
const char* const kHelpHb =
    "●货币科目用于自动生成现金流量表时找出货币资金类科目。\n\n"
    "　库存现金、银行存款、其他货币资金 选[是]，其他科目选[否]。";
// What every attribute text begins with.
const char* const kHelpSxIntro = "●核算属性决定：输入凭证时需要输入的详细程度，以及能够输出哪些辅助账簿。\n\n";
// Before an attribute is chosen: all of them in a line each.
const char* const kHelpSxAll =
    "　(无)：不设辅助核算；\n"
    "　户头：银行存款等按账户核算；\n"
    "　日记账：库存现金、银行存款，还登记往来单位和票据；\n"
    "　实物、实物加数量：原材料、库存商品等按品名核算，后者还核算数量；\n"
    "　项目、部门、单位：按项目、部门、往来单位核算；\n"
    "　固定资产：固定资产、累计折旧按每项资产核算。\n\n"
    "●点击某个属性，可看到它的详细说明。";
// Each attribute of the choice (0 (无) .. 8 固定资产): what it suits, which auxiliary subjects it
// needs, what voucher entry asks, a sample entry and a sample book.
const char* const kHelpSxOf[] = {
    "●(无)：不设辅助核算。\n"
    "　适用：大多数科目，如 应交税费、管理费用 下的明细科目。\n"
    "　辅助科目：不需要。\n"
    "　输入凭证时：只输入会计科目和金额。\n"
    "　例：借 管理费用－办公费　500\n"
    "　账簿：总账、明细账，例如：\n"
    "　　┌────┬──────┬────┬────┐\n"
    "　　│　日期　│　　摘要　　│　借方　│　贷方　│\n"
    "　　├────┼──────┼────┼────┤\n"
    "　　│　3.15　│　买办公用品│　 500　│　　　　│\n"
    "　　└────┴──────┴────┴────┘",
    "●户头：按银行账户等分户核算。\n"
    "　适用：银行存款（有几个开户行或账户时）。\n"
    "　辅助科目：在右侧[户头]下增加账户，如 基本户、一般户。\n"
    "　输入凭证时：还要选择是哪一个户头。\n"
    "　例：借 银行存款［基本户］　10000\n"
    "　账簿：每个户头的明细账和余额表，例如：\n"
    "　　┌────┬────┬────┬────┐\n"
    "　　│　户头　│　借方　│　贷方　│　余额　│\n"
    "　　├────┼────┼────┼────┤\n"
    "　　│　基本户│ 10000　│　2000　│　8000　│\n"
    "　　└────┴────┴────┴────┘",
    "●日记账：按户头核算，并登记往来单位和票据。\n"
    "　适用：库存现金、银行存款。\n"
    "　辅助科目：在右侧[户头]下增加账户（如 现金户、基本户），\n"
    "　　　　　　在[单位]下增加往来单位。\n"
    "　输入凭证时：要选择户头，还可以输入往来单位和票据号。\n"
    "　例：贷 银行存款［基本户］　5000　往来单位 上海××公司　支票 1234\n"
    "　账簿：现金日记账、银行日记账，例如：\n"
    "　　┌────┬──────┬────┬────┬────┐\n"
    "　　│　日期　│　　摘要　　│　票据　│　贷方　│　余额　│\n"
    "　　├────┼──────┼────┼────┼────┤\n"
    "　　│　3.15　│　付货款　　│　1234　│　5000　│　3000　│\n"
    "　　└────┴──────┴────┴────┴────┘",
    "●实物：按物品名称核算金额。\n"
    "　适用：原材料、库存商品等只需按品名记金额的科目。\n"
    "　辅助科目：在右侧[实物]下增加物品名称，如 25cm圆木。\n"
    "　输入凭证时：要选择物品名称。\n"
    "　例：借 原材料［25cm圆木］　500\n"
    "　账簿：每种物品的明细账，例如：\n"
    "　　┌──────┬────┬────┬────┐\n"
    "　　│　　物品　　│　借方　│　贷方　│　余额　│\n"
    "　　├──────┼────┼────┼────┤\n"
    "　　│　25cm圆木　│　 500　│　 200　│　 300　│\n"
    "　　└──────┴────┴────┴────┘",
    "●实物加数量：按物品名称核算数量和金额。\n"
    "　适用：原材料、库存商品等需要数量的科目。\n"
    "　辅助科目：在右侧[实物]下增加物品名称，并填写计量单位。\n"
    "　输入凭证时：要选择物品名称，还要输入数量和单价。\n"
    "　例：借 原材料［25cm圆木］　数量 10　单价 50　金额 500\n"
    "　账簿：数量金额明细账，例如：\n"
    "　　┌──────┬────┬────┬────┐\n"
    "　　│　　摘　要　│　数量　│　单价　│　金额　│\n"
    "　　├──────┼────┼────┼────┤\n"
    "　　│　购入圆木　│　　10　│　　50　│　 500　│\n"
    "　　└──────┴────┴────┴────┘",
    "●项目：按项目核算。\n"
    "　适用：在建工程、研发支出、专项经费等要按项目归集的科目。\n"
    "　辅助科目：在右侧[项目]下增加项目名称，如 2008报刊费。\n"
    "　输入凭证时：要选择项目。\n"
    "　例：借 管理费用［2008报刊费］　300\n"
    "　账簿：每个项目的明细账和余额表，例如：\n"
    "　　┌──────┬────┬────┬────┐\n"
    "　　│　　项目　　│　借方　│　贷方　│　余额　│\n"
    "　　├──────┼────┼────┼────┤\n"
    "　　│ 2008报刊费 │　 300　│　　 0　│　 300　│\n"
    "　　└──────┴────┴────┴────┘",
    "●部门：按部门核算。\n"
    "　适用：管理费用、销售费用等要分部门统计的科目。\n"
    "　辅助科目：在右侧[部门]下增加部门名称，如 办公室。\n"
    "　输入凭证时：要选择部门。\n"
    "　例：借 管理费用［办公室］　800\n"
    "　账簿：各部门的明细账和费用表，例如：\n"
    "　　┌──────┬────┬──────┐\n"
    "　　│　　部门　　│　本月　│　本年累计　│\n"
    "　　├──────┼────┼──────┤\n"
    "　　│　　办公室　│　 800　│　　 2400　 │\n"
    "　　└──────┴────┴──────┘",
    "●单位：按往来单位或个人核算。\n"
    "　适用：应收账款、应付账款、其他应收款、预收账款、预付账款等往来科目。\n"
    "　辅助科目：在右侧[单位]下增加单位或个人，如 上海××公司、张三。\n"
    "　输入凭证时：要选择单位。\n"
    "　例：借 应收账款［上海××公司］　20000\n"
    "　账簿：每个单位的往来明细账和余额表，例如：\n"
    "　　┌───────┬────┬────┬────┐\n"
    "　　│　　　单位　　│　借方　│　贷方　│　余额　│\n"
    "　　├───────┼────┼────┼────┤\n"
    "　　│上海××公司　│ 20000　│　5000　│ 15000　│\n"
    "　　└───────┴────┴────┴────┘",
    "●固定资产：按每一项固定资产核算。\n"
    "　适用：固定资产、累计折旧。\n"
    "　辅助科目：在右侧[固定资产]下增加每一项资产，如 1号厂房。\n"
    "　输入凭证时：要选择是哪一项资产。\n"
    "　例：借 固定资产［1号厂房］　800000\n"
    "　账簿：每项资产的原值、折旧和净值，例如：\n"
    "　　┌────┬─────┬─────┬─────┐\n"
    "　　│　资产　│　　原值　│累计折旧　│　　净值　│\n"
    "　　├────┼─────┼─────┼─────┤\n"
    "　　│1号厂房 │　800000　│　 40000　│　760000　│\n"
    "　　└────┴─────┴─────┴─────┘\n\n"
    "●要自动计提折旧，须将[累计折旧]设置为 固定资产(折旧)，\n"
    "　将[固定资产]及其所有明细科目设置为 固定资产(原值)。"};
const char* const kHelpReport =
    "●修改明细科目一般不会影响报表；修改一级科目则会影响报表。\n\n"
    "　如果资产负债表因此不平衡，请到[报表设计]中检查并修改相应项目的公式。";

}  // namespace

QString KmSxHelpText(int sxIndex) {
    const QString intro = QString::fromUtf8(kHelpSxIntro);
    if (sxIndex < 0 || sxIndex >= int(std::size(kHelpSxOf))) return intro + QString::fromUtf8(kHelpSxAll);
    return intro + QString::fromUtf8(kHelpSxOf[sxIndex]);
}

TfrmJcKm2S::TfrmJcKm2S(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcKm2S");
    setWindowFlag(Qt::Tool, true);
    KeyPreview = true;

    lblTitle = plat::TitleLabel(this, "lblTitle");
    lblZtName = new QLabel(this);
    lblZtName->setObjectName("lblZtName");
    lblKjgs = new QLabel(this);
    lblKjgs->setObjectName("lblKjgs");

    edtDm = new QLineEdit(this);
    edtDm->setObjectName("edtDm");
    edtDm->setMaxLength(20);
    edtMc = plat::ByteEdit(this, "edtMc", 30);
    edtBz = plat::ByteEdit(this, "edtBz", 20);
    AddEnterOrder({edtDm, edtMc, edtBz});

    rgLb = new plat::RadioGroup("科目类别：", this);
    rgLb->setObjectName("rgLb");
    rgLb->SetItems({"资产", "负债", "权益", "收入", "成本", "费用"}, 3);
    rgFx = new plat::RadioGroup("余额方向：", this);
    rgFx->setObjectName("rgFx");
    rgFx->SetItems({"借方", "贷方"}, 2);
    rgHb = new plat::RadioGroup("货币科目：", this);
    rgHb->setObjectName("rgHb");
    rgHb->SetItems({"是", "否"}, 2);
    rgSx = new plat::RadioGroup("核算属性：", this);
    rgSx->setObjectName("rgSx");
    rgSx->SetItems({"(无)", "户头", "日记账", "实物", "实物加数量", "项目", "部门", "单位", "固定资产"}, 3);
    rgGdzc = new plat::RadioGroup(QString(), this);
    rgGdzc->setObjectName("rgGdzc");
    rgGdzc->SetItems({"折旧", "原值"}, 2);
    connect(rgSx, &plat::RadioGroup::Clicked, this, &TfrmJcKm2S::rgSxClick);

    btnSave = plat::NamedButton(this, "btnSave", "保存");
    btnCancel = plat::NamedButton(this, "btnCancel", "放弃");
    connect(btnSave, &QPushButton::clicked, this, &TfrmJcKm2S::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmJcKm2S::btnCancelClick);

    memHelp = plat::ReadOnlyMemo(this, "memHelp", 420);

    auto* left = new QVBoxLayout;
    left->addWidget(lblTitle);
    left->addWidget(lblZtName);
    left->addWidget(lblKjgs);
    auto addRow = [left, this](const QString& caption, QWidget* w) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, this));
        row->addWidget(w, 1);
        left->addLayout(row);
    };
    addRow("科目代码：", edtDm);
    addRow("科目名称：", edtMc);
    addRow("备    注：", edtBz);
    left->addWidget(rgLb);
    left->addWidget(rgFx);
    left->addWidget(rgHb);
    left->addWidget(rgSx);
    left->addWidget(rgGdzc);
    left->addLayout(plat::ButtonRow({btnSave, btnCancel}));
    plat::LayOutBesideHelp(this, left, memHelp);

    // On create the choices are open and the monetary choice is 否.
    rgLb->SetItemIndex(-1);
    rgFx->SetItemIndex(-1);
    rgSx->SetItemIndex(-1);
    rgGdzc->SetItemIndex(-1);
    rgGdzc->setVisible(false);
    rgHb->SetItemIndex(1);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this) ShowHelpFor(now);
    });
}

void TfrmJcKm2S::FormShow() {
    JcKm2SSaved = false;
    if (JcKm2SMode == 2) {
        edtDm->setText(JcKm2SOldDm);
        edtMc->setText(JcKm2SOldMc);
        edtBz->setText(JcKm2SOldBz);
        rgLb->SetItemIndex(JcKm2SOldLb);
        rgFx->SetItemIndex(JcKm2SOldFx == 0 ? 0 : 1);
        rgHb->SetItemIndex(JcKm2SOldHb ? 0 : 1);
        if (JcKm2SOldSx == 13 || JcKm2SOldSx == 14) {
            rgSx->SetItemIndex(8);
            rgGdzc->SetItemIndex(JcKm2SOldSx - 13);
        } else {
            rgSx->SetItemIndex(JcKm2SOldSx);
            rgGdzc->SetItemIndex(-1);
        }
        rgGdzc->setVisible(rgSx->ItemIndex() == 8);
    }
    JcKm2SLevels = ParseKjgs(JcKm2SKjgs);
}

void TfrmJcKm2S::FormClose() { FreeJcKm2SDialogs(); }

KmInput TfrmJcKm2S::ReadInput() const {
    KmInput in;
    in.dm = edtDm->text().trimmed();
    in.mc = edtMc->text().trimmed();
    in.bz = edtBz->text().trimmed();
    in.lb = rgLb->ItemIndex();
    in.fx = rgFx->ItemIndex();
    const int hb = rgHb->ItemIndex();
    in.hb = hb < 0 ? -1 : (hb == 0 ? 1 : 0);
    in.sxIndex = rgSx->ItemIndex();
    in.gdzcIndex = in.sxIndex == 8 ? rgGdzc->ItemIndex() : -1;
    return in;
}

void TfrmJcKm2S::btnSaveClick() {
    const KmInput in = ReadInput();
    auto hint = [this] { ShowHelpText(kHelpReport, true); };
    const bool close = JcKm2SMode == 2 ? JcKm2SSaveModify(in, hint) : JcKm2SSaveAdd(in, hint);
    if (close) SetModalResult(plat::mrOk);
}

void TfrmJcKm2S::btnCancelClick() {
    JcKm2SSaved = false;
    SetModalResult(plat::mrCancel);
}

void TfrmJcKm2S::rgSxClick(int index) {
    rgGdzc->setVisible(index == 8);
    if (index != 8) rgGdzc->SetItemIndex(-1);
    ShowHelpText(KmSxHelpText(index));
}

void TfrmJcKm2S::ShowHelpText(const QString& text, bool reportHint) {
    QPalette p = memHelp->palette();
    p.setColor(QPalette::Text, reportHint ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
    memHelp->setPalette(p);
    QFont f = memHelp->font();
    if (reportHint) f.setPointSize(11);
    memHelp->setFont(f);
    memHelp->setPlainText(text);
}

void TfrmJcKm2S::ShowHelpFor(QWidget* w) {
    auto within = [w](QWidget* group) { return w == group || group->isAncestorOf(w); };
    if (w == edtDm) ShowHelpText(kHelpDm);
    else if (w == edtMc) ShowHelpText(kHelpMc);
    else if (w == edtBz) ShowHelpText(kHelpBz);
    else if (within(rgLb)) ShowHelpText(kHelpLb);
    else if (within(rgFx)) ShowHelpText(kHelpFx);
    else if (within(rgHb)) ShowHelpText(kHelpHb);
    else if (within(rgSx) || within(rgGdzc)) ShowHelpText(KmSxHelpText(rgSx->ItemIndex()));
}

bool TfrmJcKm2S::PreviewKey(QKeyEvent* event) {
    QWidget* f = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (f == edtDm && event->type() == QEvent::KeyPress && !event->text().isEmpty() && !enter) {
        QChar key = event->text().at(0);
        if (FilterCharKey(edtDm, key, kCharDigit).isNull()) return true;
    }
    return false;
}

}  // namespace lg
