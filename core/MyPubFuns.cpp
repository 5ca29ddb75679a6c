#include "core/MyPubFuns.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <algorithm>
#include <limits>

#include "core/MyPubStatus.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Desktop.h"
#include "platform/text/Gbk.h"

namespace lg {
namespace {

// Opens the usable sets of the registry into q; the names of its rows, in order, go to names.
// false with the "no account set" message when there is none, false without one of our own when
// the registry cannot be read (the layer has said why).
bool OpenZtList(Query& q, bool withPaused, QStringList& names) {
    CloseQuery(q);
    const QString sql = withPaused
                            ? QStringLiteral("select * from ztGL where (not IsSelect) order by xh,id")
                            : QStringLiteral("select * from ztGL where (not IsSelect) and (not pause) order by xh,id");
    if (!OpenQuery(q, QStringLiteral("lgSys.mdb"), sql)) return false;
    if (q->IsEmpty()) {
        if (withPaused)
            plat::ShowMessage(
                QStringLiteral("系统中没有账套，你可以：\n\n１、在【账套管理－－创建新账套】处创建一个账套；或\n\n"
                               "２、点击左下【看演示、学操作】，先学习如何操作本软件。"));
        else
            plat::ShowMessage(
                QStringLiteral("系统中没有账套  或 \n\n账套被暂停而无法更改其中的数据！\n\n"
                               "注：可在[账套管理]-[创建账套]中增加账套；\n"
                               "　　可在[账套管理]-[删除或暂停账套]中恢复被暂停的账套。"));
        return false;
    }
    for (q->First(); !q->Eof(); q->Next()) names.append(q->AsString("mc"));
    return true;
}

bool FillZtList(Query& q, QListWidget* lst, bool withPaused, bool checkable) {
    lst->clear();
    QStringList names;
    if (!OpenZtList(q, withPaused, names)) return false;
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, lst);
        if (!checkable) continue;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return true;
}

// Digit values of the structure, running summed: the valid code lengths.
QList<int> CodeLengths(const QString& kjgs) {
    QList<int> sums;
    int sum = 0;
    for (QChar c : kjgs) {
        sum += c.isDigit() ? c.digitValue() : 0;
        sums.append(sum);
    }
    return sums;
}

}  // namespace

bool ZtDbFileExists(const QString& dbFile, bool showMessage) {
    if (QFileInfo(NormalizeDbPath(dbFile)).isFile()) return true;
    if (showMessage)
        plat::ShowMessage(QStringLiteral("账套所对应的数据库不存在!\n\n文件夹：") + SysDataDir +
                          QStringLiteral("  下的:") + dbFile +
                          QStringLiteral("  丢失！\n\n很可能是你在移动软件位置时遗漏了该文件，\n"
                                         "去源位置找到该文件并复制到本文件夹下即可。"));
    return false;
}

bool FillZtComboBox(Query& q, QComboBox* cmb, bool withPaused) {
    cmb->clear();
    QStringList names;
    if (!OpenZtList(q, withPaused, names)) return false;
    cmb->addItems(names);
    return true;
}

bool FillZtListBox(Query& q, QListWidget* lst, bool withPaused) { return FillZtList(q, lst, withPaused, false); }

bool FillZtCheckListBox(Query& q, QListWidget* chk, bool withPaused) { return FillZtList(q, chk, withPaused, true); }

QGridLayout* ZtListsGrid(QWidget* header, QWidget* periodsHeader, QListWidget* sets, QListWidget* start,
                         QListWidget* booking, int setStretch, int periodStretch) {
    auto* lists = new QGridLayout;
    lists->addWidget(header, 0, 0);
    lists->addWidget(periodsHeader, 0, 1, 1, 2);
    lists->addWidget(sets, 1, 0);
    lists->addWidget(start, 1, 1);
    lists->addWidget(booking, 1, 2);
    lists->setColumnStretch(0, setStretch);
    lists->setColumnStretch(1, periodStretch);
    lists->setColumnStretch(2, periodStretch);
    return lists;
}

void SelectSameRow(const QList<QListWidget*>& lists, int row) {
    for (QListWidget* l : lists)
        if (row >= 0 && row < l->count() && l->currentRow() != row) l->setCurrentRow(row);
}

void TickAllItems(QListWidget* chk, bool on) {
    for (int i = 0; i < chk->count(); ++i) chk->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool FindZtRow(Query& q, const QString& item) {
    if (!q || !q->Active()) return false;
    const QString name = item.trimmed();
    for (q->First(); !q->Eof(); q->Next())
        if (q->AsString("mc").trimmed() == name) return true;
    return false;
}

bool RenumberPzh(const QString& dbFile, int year, int month, bool byDay) {
    // The numbers are read and written under one write lock, so that no voucher another running
    // copy saves in between keeps a number the renumbering gives away.
    bool renumbered = false;
    const CheckedTxResult r = RunCheckedSteps(dbFile, [&](plat::Connection& c, SqlSteps&) {
        QString error;
        renumbered = RenumberPzhOn(c, year, month, byDay, error);
        return renumbered || error.isEmpty() ? Check::Ok() : Check::Refuse(error);
    });
    // Shown once the transaction has ended.
    if (r.busy) plat::ShowMessage(kSetBusyText);
    else if (!r.refusal.isEmpty()) ShowDbError(r.refusal);
    else ShowTxError(r);
    return r.ok && renumbered;
}

bool RenumberPzhOn(plat::Connection& c, int year, int month, bool byDay, QString& error) {
    error.clear();
    const QVariantList ym{year, month};
    if (!byDay) {
        plat::Dataset q;
        const plat::Result read =
            q.Open(c, QStringLiteral("select * from Pzh_YMPzhALL where (year = ?) and (month = ?) order by pzh"), ym);
        if (!read) {
            error = read.error;
            return false;
        }
        bool needed = false;
        int expected = 1;
        for (q.First(); !q.Eof() && !needed; q.Next(), ++expected) needed = q.AsInteger("pzh") != expected;
        if (!needed) return false;  // no voucher, or numbered 1..n already
    }
    // One statement: a failure half-way leaves the old numbers, never two vouchers of one number.
    // The lines in their order; a new number begins wherever the old number changes.
    const QString order = byDay ? QStringLiteral("day, pzh, XhInPzh, id") : QStringLiteral("pzh, XhInPzh, id");
    const QString sql = QStringLiteral(
                            "WITH ordered AS (SELECT id, ifnull(pzh, 0) AS pzh, lag(ifnull(pzh, 0)) OVER w AS prev, "
                            "row_number() OVER w AS k "
                            "FROM pzGL WHERE (year = ?) AND (month = ?) WINDOW w AS (ORDER BY %1)), "
                            "numbered AS (SELECT id, sum(CASE WHEN pzh IS prev THEN 0 ELSE 1 END) "
                            "OVER (ORDER BY k) AS n FROM ordered) "
                            "UPDATE pzGL SET pzh = numbered.n FROM numbered "
                            "WHERE pzGL.id = numbered.id AND pzGL.pzh IS NOT numbered.n")
                            .arg(order);
    const TxResult r = RunStepsOn(c, {{sql, ym}});
    if (!r.ok) error = r.error;
    return r.ok;
}

QString GetKjsxName(int code, bool blankForNone) {
    switch (code) {
    case 0: return blankForNone ? QString() : QStringLiteral("(无)");
    case 1: return QStringLiteral("户头");
    case 2: return QStringLiteral("日记账");
    case 3: return QStringLiteral("实物");
    case 4: return QStringLiteral("实物加数量");
    case 5: return QStringLiteral("项目");
    case 6: return QStringLiteral("部门");
    case 7: return QStringLiteral("单位");
    case 13: return QStringLiteral("固定资产折旧");
    case 14: return QStringLiteral("固定资产原值");
    default: return QStringLiteral("(非法)");
    }
}

QString GetFzKindName(int code, bool blankForNone) {
    switch (FzKindOfKjsx(code)) {
    case 0: return blankForNone ? QString() : QStringLiteral("(无)");
    case 1: return QStringLiteral("户头");
    case 3: return QStringLiteral("实物");
    case 5: return QStringLiteral("项目");
    case 6: return QStringLiteral("部门");
    case 7: return QStringLiteral("单位");
    case 13: return QStringLiteral("固定资产");
    default: return QStringLiteral("(非法)");
    }
}

int FzKindOfKjsx(int code) {
    switch (code) {
    case 2: return 1;
    case 4: return 3;
    case 14: return 13;
    default: return code;
    }
}

QString FzKindFilter(int code) {
    switch (code) {
    case 1:
    case 2: return QStringLiteral(" ((bh = 1) or (bh = 2)) ");
    case 3:
    case 4: return QStringLiteral(" ((bh = 3) or (bh = 4)) ");
    case 5: return QStringLiteral("  (bh = 5) ");
    case 6: return QStringLiteral("  (bh = 6) ");
    case 7: return QStringLiteral("  (bh = 7) ");
    case 13:
    case 14: return QStringLiteral(" ((bh =13) or (bh =14)) ");
    default: return QStringLiteral("  (bh = 0) ");
    }
}

bool KjsxCompatible(int target, int source, int mode) {
    if (mode == 0) return target == source;
    if (mode == 1) return FzKindOfKjsx(target) == FzKindOfKjsx(source);
    return target == 0 || target == source || (target == 3 && source == 4) || (target == 1 && source == 2) ||
           (target == 2 && source == 1);
}

QString Quoted(const QString& value) {
    QString v = value;
    return "'" + v.replace('\'', QStringLiteral("''")) + "'";
}

QString BuildSearchFilter(const QString& col1, const QString& col2, const QString& col3, const QString& col4,
                          const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QStringList clauses;
    for (const QString& col : {col1, col2, col3, col4}) {
        if (col.trimmed().isEmpty()) continue;
        clauses.append("( " + col + " >= " + Quoted(t) + " and " + col + " <= " + Quoted(t + QStringLiteral("做")) +
                       ") or ( " + col + " like " + Quoted("%" + t + "%"));
    }
    if (clauses.isEmpty()) return {};
    return clauses.join(QStringLiteral(") or ")) + QStringLiteral(")    ");
}

int LevelOfKjdm(const QString& kjgs, const QString& kjdm) {
    const QString gs = kjgs.trimmed(), dm = kjdm.trimmed();
    if (gs.isEmpty() || dm.isEmpty()) return 0;
    const int length = plat::GbkLength(dm);
    const QList<int> sums = CodeLengths(gs);
    const qsizetype i = sums.indexOf(length);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

int ChildKjdmLength(const QString& kjgs, int level) {
    const QList<int> sums = CodeLengths(kjgs.trimmed());
    if (sums.isEmpty() || level <= 0 || level >= sums.size()) return 0;
    return sums.at(level);
}

int GetMaxKjdmLength(const QString& dbFile, int dflt) {
    Query q;
    int result = dflt;
    if (OpenQuery(q, dbFile, QStringLiteral("select max(length(dm)) as maxLen from kjkmGL")) && !q->IsEmpty()) {
        q->First();
        if (q->AsInteger("maxLen") > 0) result = q->AsInteger("maxLen");
    }
    CloseQuery(q);
    return result;
}

int QuarterEndMonth(int month, int dflt) {
    if (month < 1 || month > 12) return dflt;
    return (month + 2) / 3 * 3;
}

void PrevYM(int startYear, int startMonth, int year, int month, int& prevYear, int& prevMonth, bool notBeforeStart) {
    if (month <= 1) {
        prevYear = year - 1;
        prevMonth = 12;
    } else {
        prevYear = year;
        prevMonth = month - 1;
    }
    if (notBeforeStart && CompareYM(prevYear, prevMonth, startYear, startMonth, false) == 1) {
        prevYear = startYear;
        prevMonth = startMonth;
    }
}

int CompareYM(qint64 year1, qint64 month1, qint64 year2, qint64 month2, bool countMonths) {
    // In 64 bits: whatever int a caller hands over, the difference cannot overflow.
    const qint64 months = (year2 - year1) * 12 + (month2 - month1);
    if (countMonths)
        return int(std::clamp<qint64>(months, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return months > 0 ? 1 : (months < 0 ? -1 : 0);
}

void CopyCellToClipboard(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    plat::SetClipboardText(t);
    plat::ShowMessage(QStringLiteral("已将当前格子的内容：") + t +
                      QStringLiteral("\n\n复制到剪贴板，可粘贴到需要的位置。"));
}

bool SplitList(const QString& text, const QString& separator, QStringList& items) {
    if (items.isEmpty()) return false;
    items[0] = text;
    if (separator.isEmpty() || !text.contains(separator)) return false;
    QString t = text;
    t.remove(QChar(0x3000)).remove(' ').replace(separator, QStringLiteral(","));
    for (QString& item : items) item.clear();
    qsizetype n = 0;
    for (QChar c : t) {
        if (c == '"' || c == '\'') continue;
        if (c == ',') {
            ++n;
            continue;
        }
        if (n < items.size()) items[n].append(c);
    }
    return true;
}

bool StartsWithAny(const QString& text, const QStringList& prefixes) {
    for (const QString& prefix : prefixes) {
        if (prefix.isEmpty()) return false;
        if (text.startsWith(prefix)) return true;
    }
    return false;
}

}  // namespace lg
