/*
 * Checks the automatic-voucher definitions, the presence of the report definition file, and the
 * postings on income and expense accounts. The definitions, their lines and the chart are copied
 * into memory, where several passes mark what has to go and collect the matching SQL. One Repair
 * call then writes these deletions, and the check of the carrying order reads the tables again
 * afterwards. The checks of the report file and of income and expense only report and change
 * nothing. Several of the tests run only when their run parameter is on.
 */
#include "period/MyPzJcDefs.h"

#include <QFileInfo>

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/RunParams.h"
#include "period/MyPzQmAuto.h"
#include "period/MyReportFiles.h"
#include "platform/db/Dataset.h"

namespace lg {

// Copies the current row into a plain structure, so the dataset can be moved or released
// afterwards. Without a current row the result keeps its default values. Text fields are trimmed
// because the codes are later compared with the trimmed keys of the chart.
PzJcAutoHeader ReadPzAutoHeader(const plat::Dataset& d) {
    PzJcAutoHeader h;
    if (d.IsEmpty() || d.Eof()) return h;
    h.id = d.AsLargeInt("id");
    h.xh = d.AsInteger("xh");
    h.bh = d.AsInteger("bh");
    h.fjs = d.AsInteger("fjs");
    h.iWhere = d.AsInteger("iWhere");
    h.iWhen = d.AsInteger("iWhen");
    h.BeginY = d.AsInteger("beginY");
    h.BeginM = d.AsInteger("beginM");
    h.EndY = d.AsInteger("endY");
    h.EndM = d.AsInteger("endM");
    h.Km_cb_Fzdm1 = d.AsInteger("km_cb_Fzdm1");
    h.ToKjfx = d.AsInteger("toKjfx");
    h.ToFzdm1 = d.AsInteger("toFzdm1");
    h.ToUseYe = d.AsInteger("toUseYe");
    h.LB = d.AsString("LB").trimmed();
    h.zy0 = d.AsString("zy0").trimmed();
    h.Km_sp = d.AsString("km_sp").trimmed();
    h.Km_sr = d.AsString("km_sr").trimmed();
    h.Km_cb = d.AsString("km_cb").trimmed();
    h.ToKjdm = d.AsString("toKjdm").trimmed();
    return h;
}

PzJcAutoLine ReadPzAutoLine(const plat::Dataset& d) {
    PzJcAutoLine l;
    if (d.IsEmpty() || d.Eof()) return l;
    l.id = d.AsLargeInt("id");
    l.bh = d.AsInteger("bh");
    l.Zdy_XhInBh = d.AsInteger("zdy_XhInBH");
    l.Zdy_Fzdm1 = d.AsInteger("zdy_Fzdm1");
    l.FromFzdm1 = d.AsInteger("fromFzdm1");
    l.Zdy_Zy1 = d.AsString("zdy_zy1").trimmed();
    l.Zdy_Kjdm = d.AsString("zdy_Kjdm").trimmed();
    // The four amount and quantity cells are kept exactly as stored, without trimming; IsBalancing
    // trims for itself when it tests one.
    l.Zdy_Jfje = d.AsString("zdy_jfje");
    l.Zdy_Dfje = d.AsString("zdy_dfje");
    l.Zdy_Jfsl = d.AsString("zdy_jfsl");
    l.Zdy_Dfsl = d.AsString("zdy_dfsl");
    l.FromKjdm = d.AsString("fromKjdm").trimmed();
    return l;
}

// An empty or unknown code gives a default entry instead of an error. Callers that must tell a
// missing account from a real one have to test found, since the other fields then hold defaults.
PzJcKjkm LookupKjkm(const PzJcChart& chart, const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty()) return {};
    return chart.value(c);
}

// Writes the report only; the deleted flag just picks the closing advice, and the caller has to
// queue the deletion itself. The text may hold line breaks: its first part is indented under the
// heading, the others are written as they come.
void ReportPzAutoItem(PzJcRun& run, const QString& text, bool deleted) {
    const QStringList parts = text.split(QLatin1Char('\n'));
    run.Write({QStringLiteral("　△提示："), QStringLiteral("　　[基础设置－－期末自动生成凭证设置] 中："),
               QStringLiteral("　　") + parts.first()});
    run.Write(parts.mid(1));
    run.Write({QString(), QStringLiteral("　　处理方法：")});
    if (deleted)
        run.Write({QStringLiteral("　　系统将自动处理[删除该项]，如需要自动生成该凭证，"),
                   QStringLiteral("　　须到 [基础设置－－期末自动生成凭证设置] 中增加、并正确设置。")});
    else run.Write(QStringLiteral("　　请到 [基础设置－－期末自动生成凭证设置] 中检查该项。"));
}

void ReportCarryOrder(PzJcRun& run, const QString& name) {
    run.Write({QStringLiteral("　△提示："), QString(),
               QStringLiteral("　　[基础设置－－期末自动生成凭证设置(结转类)] 中的结转顺序可能不正确，"),
               QStringLiteral("　　不正确的结转顺序将可能导致结转数字错误。比如："), QString(),
               QStringLiteral("　　先结转：借：本年利润"), QStringLiteral("　　　　　　　　贷：主营业务成本"),
               QString(), QStringLiteral("　　再结转：借：主营业务成本"), QStringLiteral("　　　　　　　贷：库存商品"),
               QStringLiteral("　　顺序就不对了：[库存商品]的转出成本就无法转入[本年利润]科目了。"), QString(),
               QStringLiteral("　　注：所有成本的结转都应该在收、支转入[本年利润]科目之前！"), QString(),
               QStringLiteral("　　处理方法："),
               QStringLiteral("　　在 [基础设置－－期末自动生成凭证设置] 中通过鼠标拖动项目，进行正确排序。"),
               QStringLiteral("　　该项结转的顺序可能有误：【") + name + QStringLiteral("】"), QString()});
}

// ---- The definitions -------------------------------------------------------------------------

namespace {

// The deleted mark stands in for removing the element. The lists keep their size during the
// passes, so references and pointers into them stay valid, and later passes skip what is marked.
struct Def {
    PzJcAutoHeader h;
    bool deleted = false;
};
struct Line {
    PzJcAutoLine l;
    bool deleted = false;
};

const QString kNotLeaf = QStringLiteral("]不是末级科目(必须是)！");

QString DefName(const PzJcAutoHeader& h) { return QStringLiteral("期末凭证定义[%1]（编号 %2）").arg(h.zy0).arg(h.bh); }

// The deletions of one check of the definitions, written together at its end.
class DefRepairs {
public:
    // Marks the definition and its remaining lines, then queues the SQL. Only lines not yet marked
    // are counted, because a line removed by DeleteLine has its own step and its own entry. With
    // three lines of which one went before, the entry speaks of 2 lines, while the statement by bh
    // covers whatever is left.
    void DeleteDef(Def& d, QList<Line>& lines) {
        d.deleted = true;
        int with = 0;
        for (Line& l : lines)
            if (!l.deleted && l.l.bh == d.h.bh) {
                l.deleted = true;
                ++with;
            }
        steps << SqlStep{QStringLiteral("DELETE FROM pzAutoMcGL2 WHERE id = ?"), {d.h.id}};
        // The lines are deleted by bh, the number they share with their definition, whereas the
        // definition itself is deleted by its id. No statement is queued when no unmarked line was
        // found.
        if (with > 0) steps << SqlStep{QStringLiteral("DELETE FROM pzAutoDyGL2 WHERE bh = ?"), {d.h.bh}};
        listed << DefName(d.h) +
                      (with > 0 ? QStringLiteral("连同它的 %1 行已删除").arg(with) : QStringLiteral("已删除"));
    }
    // The caller passes the code because a line holds it in Zdy_Kjdm or in FromKjdm, depending on
    // the kind of its definition.
    void DeleteLine(Line& l, const QString& code) {
        l.deleted = true;
        steps << SqlStep{QStringLiteral("DELETE FROM pzAutoDyGL2 WHERE id = ?"), {l.l.id}};
        // The two texts go in through one arg call, which fills %3 and %4 in a single pass. With
        // separate calls, a summary containing "%4" would have the account code written into it.
        listed << QStringLiteral("期末凭证定义（编号 %1）的第 %2 行[%3]（科目 %4）已删除")
                      .arg(l.l.bh)
                      .arg(l.l.Zdy_XhInBh)
                      .arg(l.l.Zdy_Zy1, code);
    }
    SqlSteps steps;
    QStringList listed;
};

// The accounts a definition names itself, in the order they are checked.
QList<QString> HeaderCodes(const PzJcAutoHeader& h) {
    // A definition of kind 1 names three accounts in its header and one of kind 2 names its
    // target. For other kinds the list is empty, so the loops over it do nothing.
    if (h.Kind() == QLatin1Char('1')) return {h.Km_sp, h.Km_sr, h.Km_cb};
    if (h.Kind() == QLatin1Char('2')) return {h.ToKjdm};
    return {};
}
// Whether the lines of a definition name accounts: custom lines their account, transfer lines
// their source.
bool LinesNameAccounts(const PzJcAutoHeader& h) { return h.Kind() == QLatin1Char('0') || h.Kind() == QLatin1Char('2'); }
// The result has a meaning only for kinds 0 and 2; callers ask LinesNameAccounts first, as any
// other kind would fall through to FromKjdm.
QString LineCode(const PzJcAutoHeader& h, const PzJcAutoLine& l) {
    return h.Kind() == QLatin1Char('0') ? l.Zdy_Kjdm : l.FromKjdm;
}

bool IsBalancing(const QString& cell) { return cell.trimmed() == QStringLiteral("平衡数"); }

// A carry whose direction disagrees with its accounts' categories. place names the window.
void DirectionError(PzJcRun& run, const PzJcAutoHeader& h, const QString& debit, const QString& credit,
                    const QString& place, const QString& side) {
    run.Write({QStringLiteral("　▲错误："), QStringLiteral("　　") + place + QStringLiteral(" 中结转方向可能有误："),
               QStringLiteral("　　[") + h.zy0 + QStringLiteral("]设置成了： "), QStringLiteral("　　借：") + debit,
               QStringLiteral("　　　贷：") + credit, QString(), QStringLiteral("　　产生原因："),
               QStringLiteral("　　结转方向设置错误！"), QString(), QStringLiteral("　　处理方法："),
               QStringLiteral("　　在 ") + place + QStringLiteral(" 中做以下操作："),
               QStringLiteral("　　对该结转的转入方方向设置为：") + side + QStringLiteral("　　再保存即可。"),
               QString(), QStringLiteral("　　备注："),
               QStringLiteral("　　如果在 [基础设置－－会计科目与辅助科目设置] 中这些科目的类别设置不对，"),
               QStringLiteral("　　也可能做这些提示，如：科目类别是成本类，却设成费用类。"),
               QStringLiteral("　　若如此，就需去[会计科目与辅助科目设置]中将这些科目的类别设置正确。")});
}

}  // namespace

// The passes depend on their order: empty definitions and ownerless lines first, then accounts
// that do not exist, then accounts that are not leaves, then attributes. Each pass skips what an
// earlier one marked, so a later test can rely on the earlier ones and an item already dropped is
// not reported again. If one of the three tables cannot be read, the method ends without findings.
void CheckPzAutoDefs(PzJcRun& run) {
    Query qd, ql, qk;
    if (!run.Read(qd, QStringLiteral("select * from pzAutoMcGL2 order by xh,lb,bh")) ||
        !run.Read(ql, QStringLiteral("select * from pzAutoDyGL2 order by bh, zdy_XhInBH, id")) ||
        !run.Read(qk, QStringLiteral("select dm,mc,jc,mj,lb,fx,sx from kjkmGL order by dm")))
        return;
    // Only a set without any definition has none: definitions of cost of sales and depreciation
    // have no lines and are checked as well.
    if (qd->IsEmpty()) {
        run.Write({QStringLiteral("　△提示："), QStringLiteral("　　期末自动生成凭证未定义！"), QString(),
                   QStringLiteral("　　处理方法："), QStringLiteral("  　如果你想用手工完成期末结转等所有凭证，"),
                   QStringLiteral("  　那么该定义就不是必须的，这个提示你可以不管它；"),
                   QStringLiteral("  　如果你需要由系统自动完成期末结转等凭证的，"),
                   QStringLiteral("  　那么请在 [基础设置－期末自动生成凭证设置] 中定义它。")});
        // Leaving here also means that lines still present in pzAutoDyGL2 are not touched; further
        // down each of them would count as ownerless and be deleted.
        return;
    }
    QList<Def> defs;
    for (qd->First(); !qd->Eof(); qd->Next()) defs.append({ReadPzAutoHeader(*qd), false});
    QList<Line> lines;
    for (ql->First(); !ql->Eof(); ql->Next()) lines.append({ReadPzAutoLine(*ql), false});
    PzJcChart chart;
    // The key is the trimmed code, as LookupKjkm trims the code it is asked for. The first value,
    // true, is the found mark that tells a real account from the default entry.
    for (qk->First(); !qk->Eof(); qk->Next())
        chart.insert(qk->AsString("dm").trimmed(), {true, qk->AsInteger("sx"), qk->AsInteger("lb"), qk->AsBoolean("mj"),
                                                    qk->AsString("mc").trimmed()});
    auto usesLines = [](const Def& d) { return d.h.Kind() != QLatin1Char('1') && d.h.Kind() != QLatin1Char('3'); };
    // Returns pointers into the lines list, so nothing may be added to or removed from that list
    // while they are in use. The result is a list of its own: marking a line as deleted inside a
    // loop over it does not disturb the loop.
    auto linesOf = [&lines](const Def& d) {
        QList<Line*> of;
        for (Line& l : lines)
            if (!l.deleted && l.l.bh == d.h.bh) of << &l;
        return of;
    };
    DefRepairs repairs;

    // Definitions that need lines and have none.
    for (Def& d : defs) {
        if (!usesLines(d) || !linesOf(d).isEmpty()) continue;
        run.Write({QStringLiteral("　△提示："), QStringLiteral("　　[基础设置－－期末自动生成凭证设置]中的项目："),
                   QStringLiteral("　　[") + d.h.zy0 + QStringLiteral("]内容为空，"),
                   QStringLiteral("　　系统已自动删除了它！"), QString(), QStringLiteral("　　处理方法："),
                   QStringLiteral("　　在[基础设置－－期末自动生成凭证设置]中重新设置该项目。")});
        repairs.DeleteDef(d, lines);
    }
    // Lines of no definition that uses lines.
    for (Line& l : lines) {
        bool owned = false;
        // A line needs a definition that is still there, uses lines and has the same bh. Lines
        // whose number belongs only to a definition of kind 1 or 3 are therefore deleted as well.
        for (const Def& d : defs) owned = owned || (!d.deleted && usesLines(d) && d.h.bh == l.l.bh);
        if (owned) continue;
        run.Write({QStringLiteral("　△提示："),
                   QStringLiteral("　　[基础设置－－期末自动生成凭证设置]中的存在不正常的项目，"),
                   QStringLiteral("　　系统已自动删除了它！"), QString(), QStringLiteral("　　产生原因：不明。"),
                   QString(), QStringLiteral("　　处理方法："),
                   QStringLiteral("　　系统已自动处理了，不必再做其他处理。")});
        // The kind is unknown for a line without owner, so the report shows whichever of the two
        // account fields is filled, Zdy_Kjdm first.
        repairs.DeleteLine(l, l.l.Zdy_Kjdm.isEmpty() ? l.l.FromKjdm : l.l.Zdy_Kjdm);
    }

    // Accounts that must exist, then be leaves.
    for (Def& d : defs) {
        if (d.deleted) continue;
        // The header's fault is only noted here and the definition deleted after its lines were
        // looked at, so each faulty line is still reported. A transfer with a missing target and
        // three lines, one of them with a missing source, gives one DeleteLine and then a
        // DeleteDef that counts 2 lines.
        bool marked = false;
        for (const QString& code : HeaderCodes(d.h)) {
            if (LookupKjkm(chart, code).found) continue;
            ReportPzAutoItem(run,
                             QStringLiteral("[") + d.h.zy0 + QStringLiteral("]的会计代码：\n[") + code +
                                 QStringLiteral("]为空或不存在！"),
                             true);
            marked = true;
            // One missing account is enough to drop the definition, so the remaining codes of the
            // header are not reported.
            break;
        }
        for (Line* l : LinesNameAccounts(d.h) ? linesOf(d) : QList<Line*>()) {
            const QString code = LineCode(d.h, l->l);
            if (LookupKjkm(chart, code).found) continue;
            ReportPzAutoItem(run,
                             QStringLiteral("[") + l->l.Zdy_Zy1 + QStringLiteral("]的会计代码：\n[") + code +
                                 QStringLiteral("]为空或不存在！"),
                             true);
            repairs.DeleteLine(*l, code);
        }
        if (marked) repairs.DeleteDef(d, lines);
    }
    for (Def& d : defs) {
        if (d.deleted) continue;
        bool marked = false;
        for (const QString& code : HeaderCodes(d.h)) {
            const PzJcKjkm k = LookupKjkm(chart, code);
            // There is no test of found here: a definition whose header names a missing account
            // was deleted in the pass before, so an entry without mj is an existing account that
            // has details.
            if (k.mj) continue;
            ReportPzAutoItem(run,
                             QStringLiteral("[") + d.h.zy0 + QStringLiteral("]的会计科目：\n[") + code +
                                 QStringLiteral(" ") + k.mc + kNotLeaf,
                             true);
            marked = true;
            break;
        }
        for (Line* l : LinesNameAccounts(d.h) ? linesOf(d) : QList<Line*>()) {
            const QString code = LineCode(d.h, l->l);
            const PzJcKjkm k = LookupKjkm(chart, code);
            if (!k.found || k.mj) continue;
            // Period end carries every leaf under a source account that has details, as the
            // shipped carries name whole accounts: nothing to say.
            if (d.h.Kind() == QLatin1Char('2')) continue;
            ReportPzAutoItem(run,
                             QStringLiteral("[") + l->l.Zdy_Zy1 + QStringLiteral("]的会计科目：\n[") + code +
                                 QStringLiteral(" ") + k.mc + kNotLeaf,
                             true);
            repairs.DeleteLine(*l, code);
        }
        if (marked) repairs.DeleteDef(d, lines);
    }

    // Attributes.
    for (Def& d : defs) {
        if (d.deleted) continue;
        if (d.h.Kind() == QLatin1Char('1')) {
            const PzJcKjkm sp = LookupKjkm(chart, d.h.Km_sp), sr = LookupKjkm(chart, d.h.Km_sr),
                           cb = LookupKjkm(chart, d.h.Km_cb);
            QString text;
            // The accounts of kind 1 are tested in turn and only the first fault is reported.
            // Km_sp and Km_sr must have sx 4, Km_cb may have 0, 3 or 4. With 4, 4 and 1 the third
            // text is written; with 3 in Km_sp the first one is, whatever the others hold. Any
            // fault deletes the definition.
            if (sp.sx != 4)
                text = QStringLiteral("[") + d.h.zy0 + QStringLiteral("]的会计科目：\n[") + d.h.Km_sp +
                       QStringLiteral(" ") + sp.mc + QStringLiteral("]不是[实物加数量]属性(必须是)！");
            else if (sr.sx != 4)
                text = QStringLiteral("[") + d.h.zy0 + QStringLiteral("]的会计代码：\n[") + d.h.Km_sr +
                       QStringLiteral(" ") + sr.mc + QStringLiteral("]不是[实物加数量]属性！");
            else if (cb.sx != 0 && cb.sx != 3 && cb.sx != 4)
                text = QStringLiteral("[") + d.h.zy0 + QStringLiteral("]的会计代码：\n[") + d.h.Km_cb +
                       QStringLiteral(" ") + cb.mc +
                       QStringLiteral("]属性设置不符合要求！\n[必须是以下三种之一：无属性、实物、实物加数量]");
            if (!text.isEmpty()) {
                ReportPzAutoItem(run, text, true);
                repairs.DeleteDef(d, lines);
            }
        } else if (d.h.Kind() == QLatin1Char('0')) {
            // An account with an attribute (sx above 0) needs an auxiliary subject, and the right
            // one cannot be worked out here. The line is therefore reported with deleted false and
            // kept for the user to complete.
            for (Line* l : linesOf(d))
                if (LookupKjkm(chart, l->l.Zdy_Kjdm).sx > 0 && l->l.Zdy_Fzdm1 < 1)
                    ReportPzAutoItem(run,
                                     QStringLiteral("[") + l->l.Zdy_Zy1 + QStringLiteral("]的会计科目：\n[") +
                                         l->l.Zdy_Kjdm + QStringLiteral("]有属性，所以应选择一个[辅助科目]！"),
                                     false);
        }
    }
    for (Def& d : defs) {
        if (d.deleted || d.h.Kind() != QLatin1Char('2')) continue;
        const int target = LookupKjkm(chart, d.h.ToKjdm).sx;
        // A target without attribute sets no condition on its sources, so the lines of such a
        // transfer are not tested.
        if (target == 0) continue;
        for (Line* l : linesOf(d)) {
            // KjsxCompatible decides per source, and the message below states the condition to the
            // user. Only the source line that fails is deleted; the definition and its other lines
            // stay.
            if (KjsxCompatible(target, LookupKjkm(chart, l->l.FromKjdm).sx, 2)) continue;
            ReportPzAutoItem(run,
                             QStringLiteral("[") + d.h.zy0 + QStringLiteral("]的转入方科目：[") + d.h.ToKjdm +
                                 QStringLiteral("]\n设置了属性，所以必须满足以下条件：\n\n"
                                                "1)转出方所有科目的属性与转入方的属性完全一致；或者：\n\n"
                                                "2)转入方的属性是[实物]，转出方所有科目的属性是[实物加数量]。"),
                             true);
            repairs.DeleteLine(*l, l->l.FromKjdm);
        }
    }

    // Balancing entries and carry directions: reported only.
    for (const Def& d : defs) {
        if (d.deleted || d.h.Kind() != QLatin1Char('0')) continue;
        int balancing = 0;
        // Both cells of each line count. One line balancing on the debit side and another on the
        // credit side give 2, as does a single line with both cells set, and anything above 1 is
        // reported.
        for (Line* l : linesOf(d)) balancing += int(IsBalancing(l->l.Zdy_Jfje)) + int(IsBalancing(l->l.Zdy_Dfje));
        if (balancing > 1)
            run.Write({QStringLiteral("　△提示："), QStringLiteral("　　[基础设置－－期末自动生成凭证设置] 中："),
                       QStringLiteral("　　[") + d.h.zy0 + QStringLiteral("]里面有不止一个[平衡数]！"),
                       QStringLiteral("　　一份凭证里面最多只能有一个[平衡数]！"), QString(),
                       QStringLiteral("　　请到 [基础设置－－期末自动生成凭证设置] 中检查并正确设置。")});
    }
    for (const Def& d : defs) {
        if (d.deleted || d.h.Kind() != QLatin1Char('2')) continue;
        const PzJcKjkm to = LookupKjkm(chart, d.h.ToKjdm);
        if (!to.found) continue;
        for (Line* l : linesOf(d)) {
            const PzJcKjkm from = LookupKjkm(chart, l->l.FromKjdm);
            // Only transfers into an account of category 2 are judged, because only there does the
            // category of the source settle the direction.
            if (!from.found || to.lb != 2) continue;
            const QString target = d.h.ToKjdm + QStringLiteral(" ") + to.mc,
                          source = l->l.FromKjdm + QStringLiteral(" ") + from.mc;
            // Income (lb 3) has to arrive on the credit side of the target, so ToKjfx must be 1;
            // expense (lb 5) has to arrive on the debit side, so it must be 0. An expense source
            // with ToKjfx 1 is thus shown as debit source, credit target, with the advice to
            // choose debit.
            if (from.lb == 3 && d.h.ToKjfx != 1) {
                DirectionError(run, d.h, target, source, QStringLiteral("[基础设置－－期末自动生成凭证设置(结转类)]"),
                               QStringLiteral("贷方"));
                // The direction belongs to the definition, not to the line, so one message is
                // enough even when several sources disagree with it.
                break;
            }
            if (from.lb == 5 && d.h.ToKjfx != 0) {
                DirectionError(run, d.h, source, target, QStringLiteral("[基础设置－－期末自动生成凭证设置]"),
                               QStringLiteral("借方"));
                break;
            }
        }
    }

    if (RunParamOn(QStringLiteral("CheckQmjz_kjkm"))) {
        // An account is carried when a source names it or an account above it.
        QStringList sources;
        // The rows marked as deleted are still in the database at this point, so the sources are
        // taken from the list in memory. An account named only by a deleted line can thus appear
        // in the hint.
        for (const Line& l : lines)
            if (!l.deleted && !l.l.FromKjdm.isEmpty()) sources << l.l.FromKjdm;
        QStringList found;
        for (qk->First(); !qk->Eof(); qk->Next()) {
            const QString dm = qk->AsString("dm").trimmed(), mc = qk->AsString("mc").trimmed();
            if (MayNeedCarrying(dm, mc, qk->AsInteger("lb"), qk->AsBoolean("mj"), sources))
                found << dm + QStringLiteral(" ") + mc;
        }
        if (!found.isEmpty()) {
            run.Write({QStringLiteral("　△提示："), QString(), QStringLiteral("　　以下科目可能是需要结转的科目："),
                       QString()});
            // At most 11 accounts are written; with 12 or more a line of dots follows to show that
            // the list goes on.
            for (const QString& f : found.mid(0, 11)) run.Write(QStringLiteral("　　") + f);
            if (found.size() > 11) run.Write(QStringLiteral("　　......"));
            run.Write({QString(),
                       QStringLiteral("　　但在 [基础设置－－期末自动生成凭证设置] 中没有打勾，故无法结转。"),
                       QString(), QStringLiteral("　　处理方法："),
                       QStringLiteral("　　在 [基础设置－－期末自动生成凭证设置] 中，"),
                       QStringLiteral("　　点击[查看、修改]按钮，对这些科目打勾；或："),
                       QStringLiteral("　　如果确实不需要结转这些科目，可以不去管这个提示。")});
        }
    }
    // The three datasets are released before Repair writes to the same tables on the same
    // connection. Nothing below may use them; the header and line data live on in the copies.
    qd.reset();
    ql.reset();
    qk.reset();
    // With nothing to delete Repair returns true and the order check still runs. After a failed
    // write there is no point in reading on, since Finish will undo the set's repairs.
    if (!run.Repair(repairs.steps, repairs.listed)) return;

    if (!RunParamOn(QStringLiteral("CheckQmjz_order"))) return;
    Query q;
    // This read comes after Repair on purpose: it sees the table without the deleted definitions.
    // Ordering by xh first gives the sequence in which the rows are compared below.
    if (!run.Read(q, QStringLiteral("SELECT a.xh, a.toKjdm, a.zy0, b.mc, b.lb FROM pzAutoMcGL2 AS a, kjkmGL AS b "
                                    "WHERE (trim(a.toKjdm) = b.dm) AND (substr(trim(a.LB), 1, 1) = '2') "
                                    "ORDER BY a.xh, b.lb, a.toKjdm")) ||
        q->IsEmpty())
        return;
    bool seen2 = false;
    QString named;
    for (q->First(); !q->Eof(); q->Next()) {
        const bool to2 = q->AsInteger("lb") == 2;
        // Keeps the first transfer into another category that follows one into category 2. Target
        // categories 1, 1, 2 give no name, while 2, 1, 2 name the second row.
        if (seen2 && !to2 && named.isEmpty()) named = q->AsString("zy0").trimmed();
        seen2 = seen2 || to2;
    }
    // The loop leaves the dataset past its end, so it has to go back to the last row. If that row
    // is not a transfer into category 2 although one came before it, it replaces the name found
    // above: 2, 1, 5 names the third row.
    q->Last();
    if (seen2 && q->AsInteger("lb") != 2) named = q->AsString("zy0").trimmed();
    if (!named.isEmpty()) ReportCarryOrder(run, named);
}

// ---- The report definition ----------------------------------------------------------------------

void CheckReportDefFile(PzJcRun& run) {
    // The file name is derived from the id of the set, so LoadPzJcZt must have run. Only the
    // existence of the file is tested; its content is not read.
    if (QFileInfo::exists(SysDataDir + ReportDefinitionName(QString::number(PzJcZt.id)))) return;
    run.Write({QStringLiteral("　▲错误："), QStringLiteral("　　报表未定义！这样每个月的报表就无法生成了！"), QString(),
               QStringLiteral("　　产生原因："),
               QStringLiteral("　　由于各种原因(如：手工移动软件)导致该账套的报表定义表丢失。"), QString(),
               QStringLiteral("　　处理方法："), QStringLiteral("　　进入 [基础设置－－报表设计]、点击 [从别处导入]，"),
               QStringLiteral("　　这样即可恢复它。")});
}

// ---- Income and expense -------------------------------------------------------------------------

void CheckIncomeExpenseSides(PzJcRun& run) {
    if (!RunParamOn(QStringLiteral("CheckSzkm_fx"))) return;
    Query q;
    // Vouchers marked as automatic are left out, because closing entries post these accounts on
    // the opposite side by design; a null IsAuto counts as 0. The period condition names year and
    // month without a table prefix, so the statement works only while kjkmGL has no columns of
    // those names.
    if (!run.Read(q, QStringLiteral("SELECT a.year, a.month, a.pzh, a.zy, a.kjdm, b.lb, b.mc, a.jfJE, a.dfJE "
                                    "FROM pzGL AS a, kjkmGL AS b WHERE (a.kjdm=b.dm) and ((b.lb=3) or (b.lb=5)) "
                                    "and (ifnull(a.IsAuto, 0) = 0) and ") +
                         PzJcPeriodWhere + QStringLiteral(" ORDER BY a.year, a.month, a.kjdm")))
        return;
    int listed = 0;
    for (q->First(); !q->Eof() && listed < 10; q->Next()) {
        const int lb = q->AsInteger("lb");
        const double jf = RoundTo(q->AsFloat("jfJE"), 2), df = RoundTo(q->AsFloat("dfJE"), 2);
        // Both amounts were rounded to 2 decimals, so a residue such as 0.001 does not count.
        // Income with any debit or expense with any credit is listed, whatever the sign: an
        // expense of 100 in credit is a finding, the same correction written as -100 in debit is
        // not.
        if (!((lb == 3 && jf != 0) || (lb == 5 && df != 0))) continue;
        // The explanation is written once, just before the first finding, so a set without
        // findings gets no heading. The loop condition ends the list after ten entries.
        if (listed++ == 0)
            run.Write({QString(), QStringLiteral("　△提示：凭证中收支科目记入的方向不对"), QString(),
                       QStringLiteral("　　原因：对于不是期末结转的凭证，要求："),
                       QStringLiteral("　　　　　对于收入科目，平时只能记入贷方，"),
                       QStringLiteral("　　　　　对于费用科目，平时只能记入借方，"),
                       QStringLiteral("　　　　　这样才能确保损益表的正确。"), QString(),
                       QStringLiteral("　　处理方法："), QStringLiteral("　　　　　到[凭证输入]那里调整方向，"),
                       QStringLiteral("　　　　　比如，原来如果是：财务费用   100(贷方)"),
                       QStringLiteral("　　　　　　　　应改为　　：财务费用  -100(借方)"), QString(),
                       QStringLiteral("　　凭证中收支科目记入的方向不对的如下："), QString()});
        // The numbers are filled in first and the five texts together in one last call, so a
        // percent sign in a summary or an account name is not taken for a place marker.
        run.Write(QStringLiteral("　　%1.%2#%3 %4  %5 %6(借=%7)(贷=%8)")
                      .arg(q->AsInteger("year"))
                      .arg(q->AsInteger("month"))
                      .arg(q->AsInteger("pzh"))
                      .arg(q->AsString("zy").trimmed(), q->AsString("kjdm").trimmed(), q->AsString("mc").trimmed(),
                           PzJcNumber(q->AsFloat("jfJE")), PzJcNumber(q->AsFloat("dfJE"))));
    }
}

namespace {

// The advice shared by both closing checks. They differ in the fifth remedy alone, which the
// caller passes as last.
QStringList ClosedCauses(const QString& last) {
    return {QString(),
            QStringLiteral("　　原因：可能对结转设置了暂停、或结账后又修改了凭证、、、"),
            QString(),
            QStringLiteral("　　处理方法 [可按以下几种方法逐个落实] ："),
            QString(),
            QStringLiteral("　　　1)进入 [基础设置－－期末自动生成凭证设置] 中，"),
            QStringLiteral("　　　　　　　查看[生成时间]列，"),
            QStringLiteral("　　　　　　　是否是被设了暂停、按年、按季度结转，"),
            QStringLiteral("　　　　　　　点击[查看、修改]按钮，把它调整为 [按月] 结转。"),
            QString(),
            QStringLiteral("　　　2)进入 [基础设置－－期末自动生成凭证设置] 中，"),
            QStringLiteral("　　　　　　　点击[查看、修改]按钮，"),
            QStringLiteral("　　　　　　　查看是否对该科目打勾了？只有打勾的科目才会被结转。"),
            QString(),
            QStringLiteral("　　　3)进入 [基础设置－－会计科目与辅助科目设置] 中，"),
            QStringLiteral("　　　　　　　查看下表科目的类别是否错了？"),
            QStringLiteral("　　　　　　　如：本来是成本类却设置成了费用类，"),
            QStringLiteral("　　　　　　　　　而不是费用类科目就不会做该检测。"),
            QString(),
            QStringLiteral("　　　4)下表中这些科目是否有年初余额被结转了，导致现在借贷不等。"),
            QStringLiteral("　　　　　　　这种情况是正常的，那么该提示可以不予理睬。"),
            QString(),
            last,
            QString()};
}

}  // namespace

// Two tests with separate run parameters: the first compares the debit and credit totals per
// account and month, the second looks for balances left at the last closed month. The second runs
// even when the first is switched off or its read fails.
void CheckIncomeExpenseClosed(PzJcRun& run) {
    Query q;
    if (RunParamOn(QStringLiteral("CheckSzkm_jdph")) &&
        run.Read(
            q, QStringLiteral("SELECT a.year, a.month, a.kjdm, b.lb, b.mc, sum(a.jfJE) AS jfJEYJ, "
                              "sum(a.dfJE) AS dfJEYJ FROM pzGL AS a, kjkmGL AS b WHERE (a.kjdm=b.dm) "
                              "and ((b.lb=3) or (b.lb=5)) and ") +
                   PzJcPeriodWhere +
                   QStringLiteral(" GROUP BY a.kjdm, b.lb, b.mc, a.year, a.month ORDER BY a.year, a.month, a.kjdm"))) {
        int listed = 0;
        for (q->First(); !q->Eof() && listed < 10; q->Next()) {
            const int y = q->AsInteger("year"), m = q->AsInteger("month");
            const double jf = q->AsFloat("jfJEYJ"), df = q->AsFloat("dfJEYJ");
            // Months from the booking month on are skipped, as their accounts are not closed yet.
            // Automatic vouchers are part of these sums, so a closed account has equal sides;
            // totals of 100 and 100.004 are equal after rounding.
            if (CompareYM(y, m, PzJcZt.jzYear, PzJcZt.jzMonth, false) != 1 || RoundTo(jf, 2) == RoundTo(df, 2))
                continue;
            if (listed++ == 0) {
                run.Write({QString(), QStringLiteral("　△提示：已经结账过的月份收支科目借贷不等")});
                run.Write(ClosedCauses(QStringLiteral("　　　5)从以下不平衡的那个月份起，重做各月的[期末处理]")));
                run.Write({QStringLiteral("　　结账后借贷不等的收支科目[最多显示10个]："), QString(),
                           QStringLiteral("　　　年月　　　　　会计科目　　　　　　　　借方　　　　　贷方"),
                           QStringLiteral("　　------- ----------------------- ------------ ------------")});
            }
            run.Write(
                QStringLiteral("　　%1.%2 ").arg(y).arg(m, 2, 10, QLatin1Char('0')) +
                PzJcColumn(q->AsString("kjdm").trimmed() + QStringLiteral(" ") + q->AsString("mc").trimmed(), 20) +
                QStringLiteral(" ") + PzJcAmount(jf, 12) + QStringLiteral(" ") + PzJcAmount(df, 12));
        }
    }

    // Nothing has been closed while the booking month is the start month.
    if (!RunParamOn(QStringLiteral("CheckSzkm_ye0")) ||
        CompareYM(PzJcZt.beginYear, PzJcZt.beginMonth, PzJcZt.jzYear, PzJcZt.jzMonth, false) != 1)
        return;
    int y = 0, m = 0;
    // Gives the month before the booking month, which is the last closed one. The test above
    // ensures that the booking month lies after the start month, so such a month exists.
    PrevYM(PzJcZt.beginYear, PzJcZt.beginMonth, PzJcZt.jzYear, PzJcZt.jzMonth, y, m, false);
    // The four values go in as params, not as binds, and their order matters. The month is passed
    // with two digits, so 3 becomes "03".
    if (!run.Read(q,
                  QStringLiteral("SELECT a.kjdm, b.mc, a.ncYE0 AS ncYE, a.YE AS ye FROM JDY_YM_Kmmx1 AS a, kjkmGL AS b "
                                 "WHERE (a.kjdm=b.dm) And ((b.lb=3) Or (b.lb=5)) ORDER BY a.kjdm"),
                  {},
                  {QStringLiteral("0"), QStringLiteral("z"), QString::number(y),
                   QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))}))
        return;
    int listed = 0;
    for (q->First(); !q->Eof() && listed < 10; q->Next()) {
        // After closing, these accounts should stand at zero, so only a balance that is not zero
        // at 2 decimals is listed. Skipped rows do not count towards the ten.
        if (RoundTo(q->AsFloat("ye"), 2) == 0) continue;
        if (listed++ == 0) {
            run.Write(
                {QString(), QStringLiteral("　△提示：当前已结账至：%1.%2，但收支科目结账后仍有余额").arg(y).arg(m)});
            run.Write(ClosedCauses(QStringLiteral("　　　5)重做本月的[期末处理]")));
            run.Write({QStringLiteral("　　结账后仍有余额的收支科目[最多显示10个]："), QString(),
                       QStringLiteral("　　　　　　会计科目　　　　　%1年初余额　%1.%2月末余额").arg(y).arg(m),
                       QStringLiteral("　　----------------------- ------------ --------------")});
        }
        run.Write(QStringLiteral("　　") +
                  PzJcColumn(q->AsString("kjdm").trimmed() + QStringLiteral(" ") + q->AsString("mc").trimmed(), 20) +
                  QStringLiteral(" ") + PzJcAmount(q->AsFloat("ncYE"), 12) + QStringLiteral(" ") +
                  PzJcAmount(q->AsFloat("ye"), 12));
    }
}

}  // namespace lg
