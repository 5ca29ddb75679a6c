/*
 * Checks the setup and balances of one account set: its database, unit details, chart of accounts,
 * auxiliary subjects, fixed asset settings and balance rows. The checks read through a PzJcRun and
 * write what the user must decide into it as text. What can be decided from the data is collected
 * as SQL steps, with a description for the user, and handed to Repair once the reading is
 * finished. CheckZtDatabase has to come first because it begins the run on the set's database. The
 * set, the year and the code lengths come from the shared PzJcZt, PzJcYear and PzJcLevelSum.
 */
#include "period/MyPzJcBasic.h"

#include <QHash>
#include <algorithm>

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPyWb.h"
#include "core/RunParams.h"
#include "platform/db/Dataset.h"
#include "platform/text/Gbk.h"
#include "setup/MyJcKm2S.h"

namespace lg {

namespace {

const QString kKjkmRemedy = QStringLiteral("　　处理方法：请在 [基础设置－－会计科目与辅助科目设置] 中修改。");

// A stored field that holds nothing: NULL or blanks.
bool IsBlank(const plat::Dataset& q, const char* field) {
    return q.IsNull(field) || q.AsString(field).trimmed().isEmpty();
}

// Rounding first keeps the printed figure in line with the comparisons in CheckYeTable, which also
// round to two places. 3 is shown as 3.00.
QString Amount2(double v) { return QString::number(RoundTo(v, 2), 'f', 2); }

// The level of a code: the i from 2 to 8 whose code length it has, else 1.
int PzJcLevelOf(const QString& code) {
    // With lengths 4, 6 and 8 for levels 1 to 3, a code of length 6 is level 2. A length that fits
    // no level, such as 5, also gives 1, so a result of 1 does not prove that the code is well
    // formed. Entries of 0 are skipped, otherwise an empty code would match one.
    const int len = plat::GbkLength(code);
    for (int i = 2; i <= 8; ++i)
        if (PzJcLevelSum[i] > 0 && PzJcLevelSum[i] == len) return i;
    return 1;
}

// One UPDATE of the changed columns of a row; no step when nothing changed.
struct RowUpdate {
    // sets and binds grow together, because the placeholders are filled by position. said is
    // independent of them: several columns may share one phrase.
    QStringList sets;
    QVariantList binds;
    QStringList said;
    // The column name becomes part of the statement text and must come from a literal in the code;
    // the value is always bound.
    void Set(const char* column, const QVariant& value) {
        sets << QString::fromLatin1(column) + QStringLiteral(" = ?");
        binds << value;
    }
    void Set(const char* column, const QVariant& value, const QString& what) {
        Set(column, value);
        said << what;
    }
    // The id is bound last because its placeholder stands in the WHERE clause. With lb and fx
    // changed the statement reads "lb = ?, fx = ?" and the values are 0, 0 and the id. The phrases
    // are joined into one line for the row.
    void AddTo(SqlSteps& steps, QStringList& listed, const char* table, qint64 id, const QString& row) const {
        if (sets.isEmpty()) return;
        QVariantList b = binds;
        b << id;
        steps << SqlStep{
            QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(QString::fromLatin1(table), sets.join(", ")), b};
        listed << row + QStringLiteral("：") + said.join(QStringLiteral("，"));
    }
};

QString Flag(bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); }

// A balance row as the memo lists it, with its figures.
QString YeRowText(const plat::Dataset& q) {
    // Needs a dataset that stands on a row read with kYeFields. Quantities and yearly totals are
    // left out when they are zero. The text is built before the repair runs, so it preserves the
    // figures as they were.
    QString t = QStringLiteral("余额记录[编号 %1] %2年%3月 科目 %4 辅助科目编号 %5：年初 %6")
                    .arg(q.AsLargeInt("id"))
                    .arg(q.AsInteger("year"))
                    .arg(q.AsInteger("month"))
                    .arg(q.AsString("kjdm").trimmed())
                    .arg(q.AsLargeInt("fzdm1"))
                    .arg(Amount2(q.AsFloat("ncJE")));
    if (q.AsFloat("ncSL") != 0) t += QStringLiteral("（数量 %1）").arg(PzJcNumber(q.AsFloat("ncSL")));
    if (q.AsFloat("jfjeLJ") != 0 || q.AsFloat("dfjeLJ") != 0)
        t += QStringLiteral("，借方累计 %1，贷方累计 %2")
                 .arg(Amount2(q.AsFloat("jfjeLJ")), Amount2(q.AsFloat("dfjeLJ")));
    t += QStringLiteral("，月初 %1").arg(Amount2(q.AsFloat("JE")));
    if (q.AsFloat("SL") != 0) t += QStringLiteral("（数量 %1）").arg(PzJcNumber(q.AsFloat("SL")));
    return t;
}

// YeRowText and MergeFzSteps read these columns by name, so a column removed here breaks both.
const char* const kYeFields = "id, year, month, kjdm, fzdm1, ncJE, ncSL, jfjeLJ, jfslLJ, dfjeLJ, dfslLJ, JE, SL";

// Deletes the balance rows of the statement (which selects kYeFields), each listed as the
// reason says.
void DeleteYeRows(PzJcRun& run, const QString& where, const QVariantList& binds, const QString& reason) {
    // The condition is placed into the statement as it stands, so values belong in binds. Rows are
    // read first and deleted by id, which lets each one be listed with its figures before it goes.
    // Nothing is returned on failure; a caller that depends on the outcome asks run.Failed().
    Query q;
    if (!run.Read(q,
                  QStringLiteral("SELECT %1 FROM yeGL WHERE %2 ORDER BY id").arg(QString::fromLatin1(kYeFields), where),
                  binds))
        return;
    SqlSteps steps;
    QStringList listed;
    for (q->First(); !q->Eof(); q->Next()) {
        steps << SqlStep{QStringLiteral("DELETE FROM yeGL WHERE id = ?"), {q->AsLargeInt("id")}};
        listed << YeRowText(*q) + QStringLiteral("，") + reason;
    }
    run.Repair(steps, listed);
}

}  // namespace

// ---- The set --------------------------------------------------------------------------------------

bool CheckZtDatabase(PzJcRun& run) {
    // The name of the set is written before any test, so that whatever follows in the panel stands
    // under its heading.
    run.Write({QString(), QStringLiteral("●账套之：") + PzJcZt.mc, QString()});
    // A missing name is handled before the file is looked for, as the two cases have different
    // remedies.
    if (PzJcZt.dbName.isEmpty()) {
        run.Write({QStringLiteral("　▲严重错误：账套没有对应的数据库！"),
                   QStringLiteral("　　处理方法：（严重！无法处理）！")});
        return false;
    }
    if (!ZtDbFileExists(PzJcZt.dbName, false)) {
        run.Write({QStringLiteral("　▲严重错误：账套对应的数据库不存在！"),
                   QStringLiteral("　　产生原因：可能是手工移动软件时没有完整移动导致丢失。"),
                   QStringLiteral("　　处理方法："), QStringLiteral("　　退出此处，回到软件主界面那里，"),
                   QStringLiteral("　　点击最下方的 [显示文件清单] ，可查看如何恢复。")});
        return false;
    }
    // The statements of the other checks need this step, so its result is passed on as the answer
    // for the whole function.
    return run.Begin(PzJcZt.dbName);
}

void CheckUnitInfo(PzJcRun& run) {
    // One hint covers all five fields: the first blank one writes it and ends the check, without
    // naming the field.
    for (const QString* s : {&PzJcZt.dwmc, &PzJcZt.dwzg, &PzJcZt.dwkj, &PzJcZt.dwjz, &PzJcZt.dwsh}) {
        if (!s->trimmed().isEmpty()) continue;
        run.Write({QStringLiteral("　△提示："),
                   QStringLiteral("　　单位名称/单位主管/会计主管/记账/审核人有的未输入。"), QString(),
                   QStringLiteral("　　处理方法："), QStringLiteral("　　这些信息不是很重要，但在制作报表时可能有用，"),
                   QStringLiteral("　　可以在 [账套管理－修改账套信息] 中补充输入。")});
        return;
    }
}

// ---- The chart of accounts -------------------------------------------------------------------------

PzJcCodes::PzJcCodes(const QStringList& all) {
    // The set removes duplicate codes, so in the sorted list the entry after a code is a different
    // one.
    for (const QString& c : all) codes.insert(c);
    sorted = QStringList(codes.begin(), codes.end());
    // HasChild searches with upper_bound, which needs exactly this ordering.
    std::sort(sorted.begin(), sorted.end());
}

bool PzJcCodes::HasChild(const QString& code) const {
    // Every longer code that begins with this one sorts right after it.
    const auto next = std::upper_bound(sorted.begin(), sorted.end(), code);
    // With 1001, 100101 and 1002, the entry after 1001 is 100101 and begins with it, so 1001 has a
    // child. The entry after 100101 is 1002, so 100101 has none.
    return next != sorted.end() && next->startsWith(code);
}

// Does two jobs in one call: it reports a code whose parent is absent from the chart, and returns
// whether the code is a leaf. The leaf answer does not depend on the parent being there.
bool CheckKjkmParentLeaf(PzJcRun& run, const PzJcCodes& chart, const QString& code) {
    const int len = plat::GbkLength(code);
    // A code no longer than the first level has no parent to look for.
    if (len > PzJcLevelSum[1]) {
        // With lengths 4, 6 and 8, the code 10010203 is level 3 and its parent is the first 6
        // characters, 100102. A length that fits no level is treated as level 2, so its first 4
        // characters are looked up and index 0 is never used.
        const int k = PzJcLevelOf(code) >= 2 ? PzJcLevelOf(code) : 2;
        if (!chart.Has(plat::GbkLeft(code, PzJcLevelSum[k - 1])))
            run.Write({QStringLiteral("　▲错误　　：会计科目表中代码 [") + code + QStringLiteral("] 没有上一级！"),
                       kKjkmRemedy});
    }
    return !chart.HasChild(code);
}

// Goes through the chart twice: once to collect the codes, once to check each account. The order
// by dm is needed by the comparison with the previous row below.
void CheckKjkmTable(PzJcRun& run) {
    Query q;
    if (!run.Read(q, QStringLiteral("select id, dm, mc, py, wb, lb, fx, sx, hb, jc, mj from kjkmGL order by dm")))
        return;
    // An empty chart ends the check here, since the summary messages at the end would all be
    // raised by having no rows.
    if (q->IsEmpty()) {
        run.Write({QStringLiteral("　▲错误　　：会计科目表为空！"),
                   QStringLiteral("　　处理方法：请在 [基础设置－－会计科目与辅助科目设置] 中设置。")});
        return;
    }
    QStringList all;
    // The list must be complete before the first account is checked, because its children come
    // later in the order.
    for (q->First(); !q->Eof(); q->Next()) all << q->AsString("dm").trimmed();
    const PzJcCodes chart(all);
    const bool checkLbFx = RunParamOn(QStringLiteral("CheckKjkm_LbFx"));

    SqlSteps steps;
    QStringList listed;
    // These flags are gathered over all accounts so that each summary message appears once,
    // however many accounts cause it.
    bool emptyCode = false, emptyName = false, anyHb = false, anyFx0 = false, anyFx1 = false, cashProblem = false;
    QString cashAt, prevCode;
    bool prevHb = false;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString dm = q->AsString("dm").trimmed(), mc = q->AsString("mc").trimmed();
        const bool hb = q->AsBoolean("hb");
        RowUpdate u;
        // The locals take over the repaired values, so the later tests judge the row as it will be
        // after the repair.
        int lb = q->AsInteger("lb"), fx = q->AsInteger("fx");
        if (IsBlank(*q, "lb")) {
            lb = 0;
            u.Set("lb", 0, QStringLiteral("类别为空，设为 0"));
        }
        if (IsBlank(*q, "fx")) {
            fx = 0;
            u.Set("fx", 0, QStringLiteral("余额方向为空，设为 0"));
        }
        if (IsBlank(*q, "sx")) u.Set("sx", 0, QStringLiteral("属性为空，设为 0"));

        // Only the row directly before is compared. If 1001 is monetary and the next row 100101 is
        // not, 100101 is remembered as the place to look; a later case replaces it.
        if (prevHb && !hb && !prevCode.isEmpty() && dm.startsWith(prevCode)) {
            cashProblem = true;
            cashAt = QStringLiteral("[") + dm + QStringLiteral(" ") + mc + QStringLiteral("]");
        }
        prevHb = hb;
        prevCode = dm;
        emptyCode = emptyCode || dm.isEmpty();
        emptyName = emptyName || mc.isEmpty();
        anyHb = anyHb || hb;
        anyFx0 = anyFx0 || fx == 0;
        anyFx1 = anyFx1 || fx == 1;

        const QString py = q->AsString("py").trimmed();
        // The character 行 has two readings, so an account whose name begins with 银行 gets its code
        // rebuilt when that code does not start with yh, even though it is not empty.
        const bool bank = CharSub(mc, 1, 2) == QStringLiteral("银行") && !py.startsWith(QStringLiteral("yh"));
        if (py.isEmpty() || bank) {
            const QString code = KmPyCode(mc);
            // A rebuilt code equal to the stored one is not a change and is not listed, otherwise
            // the same account could be reported as repaired at every run.
            if (code != py) u.Set("py", code, QStringLiteral("拼音码设为 ") + code);
        }
        if (q->AsString("wb").trimmed().isEmpty()) {
            const QString code = KmWbCode(mc);
            if (!code.isEmpty()) u.Set("wb", code, QStringLiteral("五笔码设为 ") + code);
        }
        // The level follows from the length of the code alone, and a stored level that differs is
        // overwritten.
        const int level = PzJcLevelOf(dm);
        if (q->AsInteger("jc") != level || q->IsNull("jc"))
            u.Set("jc", level, QStringLiteral("级次 %1 改为 %2").arg(q->AsString("jc"), QString::number(level)));

        const int len = plat::GbkLength(dm);
        // Length and pattern are tested separately, so one code can get both messages. These are
        // only reported, as changing a code would need a decision by the user.
        if (len > PzJcCodeWidth)
            run.Write({QStringLiteral("　▲错误　　：会计科目表中代码[") + dm + QStringLiteral("]太长！"), kKjkmRemedy});
        // The search starts at index 1 because the levels are counted from 1.
        if (std::find(PzJcLevelSum.begin() + 1, PzJcLevelSum.end(), len) == PzJcLevelSum.end())
            run.Write({QStringLiteral("　▲错误　　：会计科目表中代码[") + dm + QStringLiteral("]不符合编码规则！"),
                       kKjkmRemedy});

        // Called for every account even if the flag turns out right, because the call also reports
        // a missing parent.
        const bool leaf = CheckKjkmParentLeaf(run, chart, dm);
        // A NULL flag is rewritten even if it reads as the right value, so that the column holds a
        // real one afterwards.
        if (q->IsNull("mj") || q->AsBoolean("mj") != leaf)
            u.Set("mj", leaf ? 1 : 0, QStringLiteral("末级标志 %1 改为 %2").arg(Flag(q->AsBoolean("mj")), Flag(leaf)));

        // Runs only when the run parameter asks for it, and gives a hint rather than an error.
        // Category 2 with direction 0 is reported, category 4 with direction 0 is not. Categories
        // outside 1 to 5, among them the 0 given to a blank one, are not tested.
        if (checkLbFx && (((lb == 1 || lb == 2 || lb == 3) && fx == 0) || ((lb == 4 || lb == 5) && fx == 1)))
            run.Write({QStringLiteral("　△提示："), QString(),
                       QStringLiteral("　　错误　　：会计科目表中代码[") + dm + QStringLiteral("]的类别与方向不相配！"),
                       QStringLiteral("　　正常规则：负债、权益、收入类科目正常余额方向应为贷方，"),
                       QStringLiteral("　　　　　　　成本、费用　　　类科目正常余额方向应为借方。"), kKjkmRemedy});
        u.AddTo(steps, listed, "kjkmGL", q->AsLargeInt("id"),
                QStringLiteral("会计科目[") + dm + QStringLiteral(" ") + mc + QStringLiteral("]"));
    }
    if (emptyCode) run.Write({QStringLiteral("　▲错误　　：会计科目表中有代码为空的。"), kKjkmRemedy});
    if (emptyName) run.Write({QStringLiteral("　▲错误　　：会计科目表中有名称为空的。"), kKjkmRemedy});
    // A chart needs accounts of both directions, so the absence of either one is an error. Blank
    // directions have been counted as 0.
    if (!anyFx0 || !anyFx1) run.Write({QStringLiteral("　▲错误　　：会计科目表中正常余额方向设置错误。"), kKjkmRemedy});
    if (!anyHb)
        run.Write({QStringLiteral("　▲错误　　："),
                   QStringLiteral("　　你没有选择货币性科目，这样你无法制作现金流量表。"), QString(),
                   QStringLiteral("　　处理方法："),
                   QStringLiteral("  　请在 [基础设置－－会计科目与辅助科目设置] 中，"),
                   QStringLiteral("  　对：[现金、银行存款、其他货币资金]等科目，"),
                   QStringLiteral("  　将它们的货币属性设置为：是")});
    if (cashProblem)
        run.Write({QStringLiteral("　▲错误　　："), QStringLiteral("　　存在以下情况："),
                   QStringLiteral("　　某些货币性科目的货币属性没有设置为 [是]，或者："),
                   QStringLiteral("　　不该是货币性的科目却设置为货币性质，"),
                   QStringLiteral("　　这两种情况都会影响流量表的正确性。"), QString(),
                   QStringLiteral("　　处理方法："),
                   QStringLiteral("  　请在 [基础设置－－会计科目与辅助科目设置] 中，"),
                   QStringLiteral("  　对： [现金、银行存款、其他货币资金]等科目，"),
                   QStringLiteral("  　将它们的上级、下级的货币属性都设置为：是"), QStringLiteral("　　或者："),
                   QStringLiteral("　　将不该是货币性的科目的货币属性设置为：否"), QString(),
                   QStringLiteral("　　可去检查：") + cashAt + QStringLiteral("所在的上下级科目。")});
    // All changes are handed over together after the loop, so the rows being read do not change
    // under it.
    run.Repair(steps, listed);
}

// ---- Auxiliary subjects -----------------------------------------------------------------------------

namespace {

// Every place that names an auxiliary subject by its id, besides the balance rows (merged apart).
const char* const kFzRefs[][2] = {{"pzGL", "fzdm1"},
                                  {"pzGL", "fzdm2"},
                                  {"fzkmGL", "f_fzdm1"},
                                  {"pzAutoDyGL2", "zdy_Fzdm1"},
                                  {"pzAutoDyGL2", "fromFzdm1"},
                                  {"pzAutoMcGL2", "km_cb_Fzdm1"},
                                  {"pzAutoMcGL2", "toFzdm1"},
                                  {"pzModelDyGL", "fzdm1"}};

// The steps that move everything of subject `from` to subject `to` and delete `from`. Balance
// rows of `from` go to `to`; where `to` has a row of the same year, month and account, the
// figures are added into it. lines and balances get what moved.
SqlSteps MergeFzSteps(PzJcRun& run, qint64 from, qint64 to, QHash<QString, qint64>& toRows, int& lines, int& balances,
                      int& added) {
    // Nothing is changed here. The steps run later in Repair, so the counts describe the rows as
    // they are before the merge.
    SqlSteps steps;
    // A voucher line that names the subject in both columns is counted once.
    lines =
        run.Value(QStringLiteral("SELECT count(*) FROM pzGL WHERE fzdm1 = ? OR fzdm2 = ?"), {from, from}, 0).toInt();
    // The second argument is used twice in the text, so a pair gives a statement such as UPDATE
    // pzGL SET fzdm1 = ? WHERE fzdm1 = ?, with the new id bound before the old one.
    for (const auto& ref : kFzRefs)
        steps << SqlStep{QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                             .arg(QString::fromLatin1(ref[0]), QString::fromLatin1(ref[1])),
                         {to, from}};
    Query q;
    balances = added = 0;
    if (run.Read(q,
                 QStringLiteral("SELECT %1 FROM yeGL WHERE fzdm1 = ? ORDER BY id").arg(QString::fromLatin1(kYeFields)),
                 {from})) {
        for (q->First(); !q->Eof(); q->Next()) {
            ++balances;
            // Must be built exactly as in YeRowsOf, or rows of the same period would not be found.
            // January 2024 of account 1001 gives 2024|1|1001.
            const QString key = QStringLiteral("%1|%2|%3")
                                    .arg(q->AsInteger("year"))
                                    .arg(q->AsInteger("month"))
                                    .arg(q->AsString("kjdm"));
            const qint64 id = q->AsLargeInt("id");
            // toRows describes the rows of the surviving subject as they will be once the steps
            // collected so far have run, not as they are stored now.
            if (const auto it = toRows.constFind(key); it != toRows.constEnd()) {
                ++added;
                steps << SqlStep{
                    QStringLiteral("UPDATE yeGL SET ncJE = ncJE + ?, ncSL = ncSL + ?, jfjeLJ = jfjeLJ + ?, "
                                   "jfslLJ = jfslLJ + ?, dfjeLJ = dfjeLJ + ?, dfslLJ = dfslLJ + ?, "
                                   "JE = JE + ?, SL = SL + ? WHERE id = ?"),
                    {q->AsFloat("ncJE"), q->AsFloat("ncSL"), q->AsFloat("jfjeLJ"), q->AsFloat("jfslLJ"),
                     q->AsFloat("dfjeLJ"), q->AsFloat("dfslLJ"), q->AsFloat("JE"), q->AsFloat("SL"), *it}};
                steps << SqlStep{QStringLiteral("DELETE FROM yeGL WHERE id = ?"), {id}};
            } else {
                steps << SqlStep{QStringLiteral("UPDATE yeGL SET fzdm1 = ? WHERE id = ?"), {to, id}};
                // A row that moves becomes the target for later ones. If subjects 8 and 9 are
                // merged into 5, which has no row for the key, the row of 8 moves and the row of 9
                // is then added into it.
                toRows.insert(key, id);
            }
        }
    }
    // The subject is deleted last, after every reference to it has been redirected.
    steps << SqlStep{QStringLiteral("DELETE FROM fzkmGL WHERE id = ?"), {from}};
    return steps;
}

QHash<QString, qint64> YeRowsOf(PzJcRun& run, qint64 fzdm1) {
    QHash<QString, qint64> rows;
    Query q;
    if (!run.Read(q, QStringLiteral("SELECT id, year, month, kjdm FROM yeGL WHERE fzdm1 = ? ORDER BY id"), {fzdm1}))
        return rows;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString key =
            QStringLiteral("%1|%2|%3").arg(q->AsInteger("year")).arg(q->AsInteger("month")).arg(q->AsString("kjdm"));
        // If a key occurs more than once, the row with the lowest id is the one that receives
        // figures, since the rows come in order of id.
        if (!rows.contains(key)) rows.insert(key, q->AsLargeInt("id"));
    }
    return rows;
}

}  // namespace

// Works in three stages that depend on each other: repair the fields of each subject, merge
// duplicates, then look for voucher lines whose subject does not exist. The first two go to the
// database in one Repair.
void CheckFzkmTable(PzJcRun& run) {
    Query q;
    if (!run.Read(q, QStringLiteral("select id,bh,mc,py,wb,sx,wbMC from fzkmGL order by bh,mc,id"))) return;
    if (q->IsEmpty()) return;
    SqlSteps steps;
    QStringList listed;
    // Same kind and name: the subject with the lowest id stays, the others are merged into it.
    QHash<QString, qint64> survivor;
    QList<QPair<qint64, QString>> subjects;  // id, key
    for (q->First(); !q->Eof(); q->Next()) {
        const qint64 id = q->AsLargeInt("id");
        const QString mc = q->AsString("mc").trimmed();
        RowUpdate u;
        int bh = q->AsInteger("bh");
        // Kinds 2, 4 and 14 become 1, 3 and 13. The local value is lowered too, so the merge key
        // below uses the new kind: a subject of kind 2 can turn out to be a duplicate of one of
        // kind 1 with the same name.
        if (bh == 2 || bh == 4 || bh == 14) {
            u.Set("bh", bh - 1, QStringLiteral("类别 %1 改为 %2").arg(bh).arg(bh - 1));
            --bh;
        }
        if (mc.isEmpty())
            run.Write({QStringLiteral("　▲错误　　：辅助科目表中有名称为空的记录！"),
                       QStringLiteral("　　处理方法：请在 [基础设置－－辅助科目设置] 中修改。")});
        int sx = q->AsInteger("sx");
        if (IsBlank(*q, "sx")) {
            sx = 0;
            u.Set("sx", 0, QStringLiteral("外币标志为空，设为 0"));
        }
        const QString wbMC = q->AsString("wbMC").trimmed();
        // A currency name without the flag can be cleared without asking. The opposite case, a
        // flag without a name, is only reported because the name cannot be derived.
        if (sx != 1 && !wbMC.isEmpty()) u.Set("wbMC", QString(), QStringLiteral("不核算外币，清除外币名称 ") + wbMC);
        if (sx == 1 && wbMC.isEmpty())
            run.Write({QStringLiteral("　▲错误　　："),
                       QStringLiteral("　　辅助科目表中 ") + mc + QStringLiteral(" 设置了外币，却没有输入外币名称！"),
                       QStringLiteral("　　这样在 [凭证输入－－其他快捷] 中将无法生成汇兑损益凭证！"),
                       QStringLiteral("　　处理方法：请在 [基础设置－－辅助科目设置] 中补充输入外币名称。")});
        if (q->AsString("py").trimmed().isEmpty()) {
            const QString code = GetPyCode(mc, 1, 8);
            if (!code.isEmpty()) u.Set("py", code, QStringLiteral("拼音码设为 ") + code);
        }
        if (q->AsString("wb").trimmed().isEmpty()) {
            const QString code = GetWbCode(mc, 1, 8);
            if (!code.isEmpty()) u.Set("wb", code, QStringLiteral("五笔码设为 ") + code);
        }
        // Added before the merge steps, so field repairs run first, also for a subject that is
        // merged away afterwards.
        u.AddTo(steps, listed, "fzkmGL", id, QStringLiteral("辅助科目[编号 %1 %2]").arg(id).arg(mc));
        // A nameless subject is reported, not merged: its name is what would tell it apart.
        if (mc.isEmpty()) continue;
        const QString key = QString::number(bh) + QLatin1Char('|') + mc;
        subjects << qMakePair(id, key);
        // The ids have to be compared because kinds can be changed during the loop. If id 9 of
        // kind 1 is read before id 4 of kind 2 with the same name, both end under one key and 4
        // must replace 9.
        if (!survivor.contains(key) || id < survivor.value(key)) survivor.insert(key, id);
    }
    // Pairs are ordered by id, so the merges are carried out and listed in that order.
    std::sort(subjects.begin(), subjects.end());
    QHash<qint64, QHash<QString, qint64>> survivorRows;
    for (const auto& [id, key] : subjects) {
        const qint64 to = survivor.value(key);
        if (id == to) continue;
        // The rows of a survivor are read once and then kept up to date by MergeFzSteps. Reading
        // them again for the next duplicate would miss the moves that are planned but not yet
        // stored.
        if (!survivorRows.contains(to)) survivorRows.insert(to, YeRowsOf(run, to));
        int lines = 0, balances = 0, added = 0;
        steps << MergeFzSteps(run, id, to, survivorRows[to], lines, balances, added);
        // The key is split at its first bar only, so a name that contains a bar is shown whole:
        // 1|a|b gives kind 1 and name a|b.
        QString said =
            QStringLiteral("辅助科目[%1]（%2）重复：编号 %3 并入编号 %4，凭证行 %5 行、余额 %6 条改用编号 %4")
                .arg(key.section(QLatin1Char('|'), 1),
                     GetFzKindName(key.section(QLatin1Char('|'), 0, 0).toInt(), false))
                .arg(id)
                .arg(to)
                .arg(lines)
                .arg(balances);
        if (added > 0) said += QStringLiteral("（其中 %1 条与编号 %2 的同期余额相加）").arg(added).arg(to);
        listed << said;
    }
    // The query below must see the ids after the merge, so it runs only when the repair succeeded.
    if (!run.Repair(steps, listed)) return;

    // Lines of the period of the check are named by the voucher check; the others here. They are
    // never deleted: a voucher must not lose a line.
    Query orphans;
    if (!run.Read(orphans, QStringLiteral("SELECT DISTINCT year, month, pzh, fzdm1 FROM pzGL WHERE (fzdm1 > 0) AND NOT "
                                          "EXISTS (SELECT 1 FROM fzkmGL WHERE fzkmGL.id = pzGL.fzdm1) AND NOT ") +
                               PzJcPeriodWhere + QStringLiteral(" ORDER BY year, month, pzh, fzdm1")))
        return;
    if (orphans->IsEmpty()) return;
    run.Write(QStringLiteral("　▲错误：以下凭证（不在本次检查的月份中）所用的辅助科目不存在："));
    int n = 0;
    // At most 20 entries are written. With 25 found, n ends at 20, is less than the record count,
    // and the dots show that there are more.
    for (orphans->First(); !orphans->Eof() && n < 20; orphans->Next(), ++n)
        run.Write(QStringLiteral("　　") +
                  PzJcVoucherText(orphans->AsInteger("year"), orphans->AsInteger("month"), orphans->AsInteger("pzh")) +
                  QStringLiteral("  辅助科目编号: ") + orphans->AsString("fzdm1"));
    if (orphans->RecordCount() > n) run.Write(QStringLiteral("　　......"));
    run.Write({QStringLiteral("　　系统没有删除这些凭证行。"),
               QStringLiteral("　　处理方法：请在 [日常业务－－凭证输入] 中修改这些凭证，重新选择辅助科目。")});
}

// ---- Fixed assets -------------------------------------------------------------------------------

void CheckFixedAssetSetup(PzJcRun& run) {
    Query q;
    if (!run.Read(q, QStringLiteral("select id,dm,mc,mj,lb,sx from kjkmGL where (sx=13) or (sx=14) order by dm")) ||
        q->IsEmpty())
        return;
    int leaves13 = 0, leaves14 = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Accounts that are not leaves do not count, since the attribute has no effect on them, as
        // the closing note tells the user. If only such accounts carry it, both counts stay 0 and
        // both messages appear.
        if (!q->AsBoolean("mj")) continue;
        if (q->AsInteger("sx") == 13) ++leaves13;
        else ++leaves14;
    }
    const QStringList lead = {QStringLiteral("　▲错误：")};
    bool said = false;
    if (leaves13 == 0) {
        run.Write(lead + QStringList{QStringLiteral("　　在会计科目设置中，只设置了[固定资产原值]属性，"),
                                     QStringLiteral("　　　　　　　　　　而没有设置[固定资产折旧]属性，")});
        said = true;
    }
    if (leaves14 == 0) {
        run.Write(lead + QStringList{QStringLiteral("　　在会计科目设置中，只设置了[固定资产折旧]属性，"),
                                     QStringLiteral("　　　　　　　　　　而没有设置[固定资产原值]属性，")});
        said = true;
    }
    // Only attribute 13 is limited to one leaf account. Several accounts with attribute 14 are
    // allowed, on the condition tested further down.
    if (leaves13 > 1) {
        run.Write(lead + QStringList{QStringLiteral("　　在会计科目设置中，设置了多个[固定资产折旧]属性，"),
                                     QStringLiteral("　　　　　　　　　　　（只能对一个会计科目设置该属性！")});
        said = true;
    }
    // The explanation and the remedy are common to the three cases and follow once after whichever
    // were raised.
    if (said)
        run.Write({QStringLiteral("　　这样就无法自动计提折旧！"), QString(), QStringLiteral("　　处理方法："),
                   QStringLiteral("　　如果需要自动计提折旧，请在 [基础设置－－会计科目设置] 中，"),
                   QStringLiteral("　　对[累计折旧]科目设置：[固定资产折旧]属性，"),
                   QStringLiteral("　　对[固定资产]科目设置：[固定资产原值]属性，"), QString(),
                   QStringLiteral("　　注：对非末级的科目设置属性无效！必须设置到末级！")});

    if (!run.Read(q, QStringLiteral("select id,bh,f_per_per,f_kjdm from fzkmGL where (bh=13) or (bh=14)")) ||
        q->IsEmpty())
        return;
    int complete = 0;
    // The account is compared as text: 5502 is greater than 0, while an empty field and 0 itself
    // are not. The hint appears only if not one asset has both an amount and an account.
    for (q->First(); !q->Eof(); q->Next())
        if (q->AsFloat("f_per_per") != 0 && q->AsString("f_kjdm") > QStringLiteral("0")) ++complete;
    if (complete == 0)
        run.Write(
            {QStringLiteral("　△提示："), QStringLiteral("　　在辅助科目设置中，固定资产的信息可能有误，"),
             QStringLiteral("　　　　这将导致自动计提折旧的数字为 0 。"), QString(), QStringLiteral("　　处理方法："),
             QStringLiteral("　　在 [基础设置]－[辅助科目设置]中的[固定资产] 类别中，"),
             QStringLiteral("　　如果要让某资产能够计提折旧，那么以下三个信息必须完整："),
             QStringLiteral("　　　　[起止折旧年月]、"), QStringLiteral("　　　　[每计量单位每月的折旧额]、"),
             QStringLiteral("　　　　[折旧费计入的会计科目  ]"), QString(), QStringLiteral("　　这些信息可以在："),
             QStringLiteral("　　[基础设置]－[辅助科目设置]－[其他快捷]－"),
             QStringLiteral("　　　　　　　－[批量录入固定资产信息]中录入"), QString()});

    // Balances and vouchers are searched together, since an asset may be shared by an opening
    // balance and a later entry. Ordering by fzdm1 first puts the accounts that use the same asset
    // next to each other.
    if (!run.Read(q,
                  QStringLiteral("SELECT DISTINCT kjdm, fzdm1, kjsx FROM (SELECT DISTINCT kjdm, fzdm1, kjsx FROM yeGL "
                                 "WHERE (kjsx=14) UNION SELECT DISTINCT kjdm, fzdm1, kjsx FROM pzGL WHERE (kjsx=14)) "
                                 "ORDER BY fzdm1, kjdm")) ||
        q->IsEmpty())
        return;
    QString prevCode;
    qint64 prevFz = 0;
    bool first = true;
    for (q->First(); !q->Eof(); q->Next()) {
        const qint64 fz = q->AsLargeInt("fzdm1");
        const QString code = q->AsString("kjdm").trimmed();
        // The rows are distinct, so the same asset twice in a row means two accounts. Account 1601
        // and then 1602 with asset 7 would be reported. The first flag keeps the initial prevFz
        // from being taken for a real row.
        if (!first && fz == prevFz) {
            const QString asset =
                run.Value(QStringLiteral("SELECT mc FROM fzkmGL WHERE id = ?"), {fz}).toString().trimmed();
            run.Write({QStringLiteral("　▲错误："),
                       QStringLiteral("　　系统允许多个会计科目都设置为：固定资产(原值)属性，"),
                       QStringLiteral("　　但是，不允许这些会计科目共用同一个固定资产，"),
                       QStringLiteral("　　例如：固定资产－－房屋建筑物　　使用了　１号厂房"),
                       QStringLiteral("　　　　　固定资产－－设备　　　　　也用了　１号厂房"),
                       QStringLiteral("　　这是不允许的！"), QStringLiteral("　　这种共用的情况可能会导致："),
                       QStringLiteral("　　折旧计提错误、固定资产盘存表、固定资产明细账出错。"), QString(),
                       QStringLiteral("　　请检测初始余额、及凭证中是否有该情况。"), QString(),
                       QStringLiteral("　　本处检查出：会计代码：") + prevCode + QStringLiteral(" 和 ") + code,
                       QStringLiteral("　　　　　　　　共用了资产：") + asset, QString()});
            // One example is enough for the user to look for the rest.
            break;
        }
        first = false;
        prevFz = fz;
        prevCode = code;
    }

    if (!run.Read(q, QStringLiteral("SELECT a.f_kjdm, b.dm, b.mc, b.sx, b.mj FROM fzkmGL AS a, kjkmGL AS b "
                                    "WHERE (a.f_kjdm=b.dm) and ((b.sx=4) or (b.sx=14))")) ||
        q->IsEmpty())
        return;
    // Only the first offending account in the result is named.
    q->First();
    run.Write({QStringLiteral(" ▲错误："),
               QStringLiteral("　[折旧计入的会计科目]属性不能是[实物加数量]或[固定资产(原值)]。"), QString(),
               QStringLiteral("　本处检查出：会计科目：") + q->AsString("dm").trimmed() + QStringLiteral(" ") +
                   q->AsString("mc").trimmed(),
               QStringLiteral("  请到 [基础设置－会计科目设置－其他快捷－录入固定资产信息] 中更改。")});
}

// ---- Balances ---------------------------------------------------------------------------------------

void CheckYeTable(PzJcRun& run) {
    DeleteYeRows(run, QStringLiteral("NOT EXISTS (SELECT 1 FROM kjkmGL WHERE kjkmGL.dm = yeGL.kjdm)"), {},
                 QStringLiteral("其会计科目不存在，已删除"));
    // A subject of 0 means that the balance has none, so such rows are left alone.
    DeleteYeRows(run, QStringLiteral("fzdm1 <> 0 AND NOT EXISTS (SELECT 1 FROM fzkmGL WHERE fzkmGL.id = yeGL.fzdm1)"),
                 {}, QStringLiteral("其辅助科目不存在，已删除"));
    // DeleteYeRows returns nothing, so a failed read or repair is noticed here, before the figures
    // are worked on.
    if (run.Failed()) return;

    Query q;
    if (run.Read(q,
                 QStringLiteral("SELECT %1 FROM yeGL WHERE (year = ?) AND (month = 1) ORDER BY id")
                     .arg(QString::fromLatin1(kYeFields)),
                 {PzJcYear})) {
        SqlSteps steps;
        QStringList listed;
        // January has no earlier month in its year, so its month opening must equal the year
        // opening and its running totals must be zero. The year opening is taken as the correct
        // figure.
        for (q->First(); !q->Eof(); q->Next()) {
            RowUpdate u;
            if (q->AsFloat("JE") != q->AsFloat("ncJE"))
                u.Set("JE", q->AsFloat("ncJE"),
                      QStringLiteral("月初余额 %1 改为年初余额 %2")
                          .arg(Amount2(q->AsFloat("JE")), Amount2(q->AsFloat("ncJE"))));
            if (q->AsFloat("SL") != q->AsFloat("ncSL"))
                u.Set("SL", q->AsFloat("ncSL"),
                      QStringLiteral("月初数量 %1 改为年初数量 %2")
                          .arg(PzJcNumber(q->AsFloat("SL")), PzJcNumber(q->AsFloat("ncSL"))));
            if (q->AsFloat("jfjeLJ") != 0 || q->AsFloat("dfjeLJ") != 0 || q->AsFloat("jfslLJ") != 0 ||
                q->AsFloat("dfslLJ") != 0) {
                // The four columns are set without a text of their own and described by one common
                // phrase, even if only one of them was not zero.
                for (const char* f : {"jfjeLJ", "dfjeLJ", "jfslLJ", "dfslLJ"}) u.Set(f, 0.0);
                u.said << QStringLiteral("1月份之前的借贷方累计清零");
            }
            u.AddTo(steps, listed, "yeGL", q->AsLargeInt("id"), YeRowText(*q));
        }
        if (!run.Repair(steps, listed)) return;
    }

    Query nc;
    // Read after the January rows have been repaired, so the totals include the corrections.
    if (run.Read(nc, QStringLiteral("SELECT * FROM YE_NC_YM"), {},
                 {QStringLiteral("0"), QStringLiteral("z"), QString::number(PzJcYear)}) &&
        !nc->IsEmpty()) {
        nc->First();
        const bool startYear = PzJcYear == PzJcZt.beginYear;
        // Both sides are rounded to two places, so the small remainders of floating point sums do
        // not count as a difference: 0.1 + 0.2 equals 0.3 here.
        auto differ = [&](const char* a, const char* b) {
            return RoundTo(nc->AsFloat(a), 2) != RoundTo(nc->AsFloat(b), 2);
        };
        if (differ("ncjfYE", "ncdfYE")) {
            run.Write(QStringLiteral("　▲错误：年初余额借贷方不相等！"));
            // The remedy depends on where the opening figures come from: entered by hand in the
            // first year of the set, carried over from the previous December in later ones.
            if (startYear)
                run.Write({QStringLiteral("　　　　　请在 [基础设置－－初始余额录入] 中检查。"),
                           QStringLiteral("　　　　　另： [会计科目与辅助科目设置] 中余额方向如果设置不正确")});
            else
                run.Write({QStringLiteral("　　　　　应从上年度查起，并重做上年12月份的期末处理。"),
                           QStringLiteral("　　　　　另：[会计科目与辅助科目设置]中余额方向如果设置不正确")});
            run.Write(QStringLiteral("　　　　　　　　　 也会导致借贷不相等。"));
        }
        // The running totals and month openings at the start of use are compared only when the
        // checked year is the year the set began.
        if (startYear && differ("jfLJ", "dfLJ"))
            run.Write({QStringLiteral("　▲错误：启用月初借贷方累计不相等！"),
                       QStringLiteral("　　　　　请在 [基础设置－－初始余额录入] 中检查。")});
        if (startYear && differ("jfYE", "dfYE"))
            run.Write({QStringLiteral("　▲错误：启用月初余额借贷方不相等！"),
                       QStringLiteral("　　　　　请在 [基础设置－－初始余额录入] 中检查。")});
    }

    // One row per year, account and subject: of each group the row with the lowest id stays.
    if (!run.Read(q,
                  QStringLiteral("SELECT %1 FROM yeGL WHERE (year >= ?) AND (year <= ?) ORDER BY year, kjdm, fzdm1, id")
                      .arg(QString::fromLatin1(kYeFields)),
                  {PzJcYear - 3, PzJcYear + 3}))
        return;
    SqlSteps steps;
    QStringList listed;
    QString prev;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString key =
            q->AsString("year") + QLatin1Char('|') + q->AsString("kjdm") + QLatin1Char('|') + q->AsString("fzdm1");
        // Comparing with the previous key is enough because of the sorting: of ids 3, 8 and 12
        // with one key, 3 stays. Unlike in the merge of subjects, the figures are not added up;
        // each deleted row is listed with its own. The empty starting value never matches, as a
        // key contains bars.
        if (key == prev) {
            steps << SqlStep{QStringLiteral("DELETE FROM yeGL WHERE id = ?"), {q->AsLargeInt("id")}};
            listed << YeRowText(*q) + QStringLiteral("，与同年同科目的另一条余额重复，已删除");
        }
        prev = key;
    }
    if (!run.Repair(steps, listed)) return;
    // Year 0 lies outside the range read above for an ordinary year, so these rows need a
    // statement of their own.
    DeleteYeRows(run, QStringLiteral("year = 0"), {}, QStringLiteral("年度为 0，已删除"));
}

}  // namespace lg
