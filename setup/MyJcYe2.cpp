#include "setup/MyJcYe2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MyBounds.h"
#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyHelp.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/text/Gbk.h"
#include "setup/MyJcKm2S.h"
#include "setup/MyJcYE_FrmXLS.h"
#include "setup/MyScNcYe2.h"

namespace lg {

// ---- Entries ----------------------------------------------------------------------------------

namespace {

double Read(const QString& text, int places) {
    double v = 0;
    if (!TryStrToFloat(text.trimmed(), v)) return 0;
    return RoundTo(v, places);
}

double R2(double v) { return RoundTo(v, kAmountPlaces); }

bool AllZero(const YeValues& v) { return v.nc == 0 && v.jf == 0 && v.df == 0 && v.yc == 0; }

// Year start ± the totals against the month start, with the given rounding.
bool Holds(const YeValues& v, int side, int places) {
    const double s = side == 0 ? v.nc + v.jf - v.df : v.nc - v.jf + v.df;
    return RoundTo(s, places) == RoundTo(v.yc, places);
}

}  // namespace

YeEntry ReadYeEntry(const QStringList& texts) {
    auto at = [&texts](int i) { return i < texts.size() ? texts[i] : QString(); };
    YeEntry e;
    e.je = {Read(at(0), kAmountPlaces), Read(at(1), kAmountPlaces), Read(at(2), kAmountPlaces),
            Read(at(3), kAmountPlaces)};
    e.sl = {Read(at(4), kQuantityPlaces), Read(at(5), kQuantityPlaces), Read(at(6), kQuantityPlaces),
            Read(at(7), kQuantityPlaces)};
    return e;
}

bool CheckYeTexts(const QStringList& texts, int beginMonth) {
    static const char* const captions[] = {"年初余额", "月初借方累计", "月初贷方累计", "月初余额"};
    for (int i = 0; i < 8 && i < texts.size(); ++i) {
        const int column = i % 4;
        if (beginMonth == 1 && column != 0) continue;
        const QString t = texts[i].trimmed();
        if (t.isEmpty()) continue;
        const bool quantity = i >= 4;
        const QString caption = QString::fromUtf8(captions[column]) + (quantity ? "(数量或外币)" : "(金额)");
        if (!CheckNumber(caption, t, kNumDecimal, quantity ? kQuantityPlaces : kAmountPlaces, -1, -1)) return false;
        double v = 0;
        TryStrToFloat(t, v);
        const Check bound = quantity ? CheckQuantityBound(caption, RoundTo(v, kQuantityPlaces))
                                     : CheckAmountBound(caption, RoundTo(v, kAmountPlaces));
        if (!bound.ok) {
            plat::ShowMessage(bound.message);
            return false;
        }
    }
    return true;
}

int YeZeroClass(const YeEntry& e) {
    const bool amounts = !AllZero(e.je), quantities = !AllZero(e.sl);
    if (amounts && quantities) return 3;
    if (amounts) return 2;
    if (quantities) return 1;
    return 0;
}

int YeRelationClass(const YeEntry& e, int side, int beginMonth) {
    if (beginMonth == 1) return 3;
    const bool amounts = Holds(e.je, side, kAmountPlaces);
    const bool quantities = Holds(e.sl, side, kQuantityPlaces);
    return (amounts ? 2 : 0) + (quantities ? 1 : 0);
}

// ---- The two trees ----------------------------------------------------------------------------

int YeFzImage(int kindOrSx) {
    switch (kindOrSx) {
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 13:
    case 14: return 7;
    default: return 0;
    }
}

namespace {

template <class Node>
void SortByText(QList<Node>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const Node& a, const Node& b) { return plat::LgCompare(a.text, b.text) < 0; });
}

}  // namespace

QList<YeKmNode> BuildYeKmNodes(plat::Dataset* leafAccounts, plat::Dataset* balances) {
    QList<YeKmNode> nodes;
    QSet<QString> leaves;
    if (leafAccounts) {
        for (leafAccounts->First(); !leafAccounts->Eof(); leafAccounts->Next()) {
            const QString dm = leafAccounts->AsString("dm").trimmed();
            leaves.insert(dm);
            nodes.append({dm + "_" + leafAccounts->AsString("mc").trimmed(),
                          {dm, false, leafAccounts->AsInteger("fx"), leafAccounts->AsInteger("sx")}});
        }
    }
    if (balances) {
        QSet<QString> illegal;  // one node an account, however many of its subjects have rows
        for (balances->First(); !balances->Eof(); balances->Next()) {
            const QString kjdm = balances->AsString("kjdm").trimmed();
            if (leaves.contains(kjdm) || illegal.contains(kjdm)) continue;
            illegal.insert(kjdm);
            nodes.append({kjdm + "_( 非法：非末级科目 )", {kjdm, true, 3, 0}});
        }
    }
    SortByText(nodes);
    return nodes;
}

QList<YeFzNode> BuildYeFzNodes(int sx, const QString& code, plat::Dataset* subjects, plat::Dataset* balances) {
    QList<YeFzNode> nodes;
    if (!subjects) return nodes;
    const int kind = FzKindOfKjsx(sx);
    // The balance rows of this account: fzdm1 -> fzsx.
    QHash<qint64, int> rows;
    if (balances) {
        for (balances->First(); !balances->Eof(); balances->Next())
            if (balances->AsString("kjdm").trimmed() == code && !rows.contains(balances->AsLargeInt("fzdm1")))
                rows.insert(balances->AsLargeInt("fzdm1"), balances->AsInteger("fzsx"));
    }
    for (subjects->First(); !subjects->Eof(); subjects->Next()) {
        const qint64 id = subjects->AsLargeInt("id");
        const int bh = subjects->AsInteger("bh");
        const QString mc = subjects->AsString("mc").trimmed();
        if (sx != 0 && bh == kind) {
            const int flag = subjects->AsInteger("sx");
            nodes.append({mc, YeFzImage(sx), {id, false, flag, rows.value(id, flag)}});
        } else if ((sx == 0 || bh != kind) && rows.contains(id)) {
            nodes.append({"(非法)" + mc, YeFzImage(bh), {id, true, 0, 0}});
        }
    }
    SortByText(nodes);
    return nodes;
}

// ---- Explanations -----------------------------------------------------------------------------

int YeIllegalCase(const YeChoice& c, int zeroClass, int relationClass) {
    const bool fzTakesQuantities = c.fzChosen && (c.fz.flag == 1 || c.km.sx == 4 || c.km.sx == 14);
    if (c.km.illegal) return 1;
    if (c.km.sx == 0 && c.fzNodeCount > 0) return 2;
    if (c.km.sx != 0 && c.fzNodeCount == 0) return 3;
    if (c.fzChosen && c.fz.illegal) return 4;
    if (c.fzChosen && c.fz.flag != c.fz.rowFzsx) return 5;
    if (c.km.sx != 0 && !c.fzChosen && zeroClass != 0) return 6;
    if (fzTakesQuantities && zeroClass == 2) return 7;
    if ((zeroClass == 1 || zeroClass == 3) && !fzTakesQuantities) return 8;
    if (relationClass != 3) return 9;
    return 0;
}

QStringList YeExplanation(int caseNo, bool longForm, bool fzChosen) {
    const QString E;
    const QString clear = "  将上面的数据全部清空或全部输入0，再保存，就会清除掉。";
    QStringList l;
    switch (caseNo) {
    case 1:
        l << E << "●非法(01)"
          << "  该会计科目非末级科目。" << E << "●产生原因"
          << "  可能是你先输入了该会计科目的初始余额，"
          << "  然后又在[会计科目与辅助科目设置]中增加了该会计科目的下级科目。" << E << "●处理方法" << clear
          << "  ( 可能需要重新选择账套才会从列表中消失 )" << E;
        break;
    case 2:
        l << E << "●非法(02)"
          << "  该会计科目没有要求辅助核算，却有辅助科目。" << E << "●产生原因"
          << "  可能是你原来对该会计科目设置了属性(即要求辅助核算)，"
          << "  且输入了初始余额，"
          << "  而后来清除了该会计科目的属性(即不要求辅助核算)。" << E << "●处理方法"
          << "  将该会计科目下的全部辅助科目的数据全部清空或全部输入0，再保存，就会清除掉。"
          << "  ( 可能需要重新选择会计科目，才不会再提示错误。)" << E;
        break;
    case 3:
        l << E << "●非法(03)"
          << "  该会计科目要求辅助核算，却没有辅助科目。" << E << "●产生原因"
          << "  你还没有在[会计科目与辅助科目设置]中增加相应的辅助科目。" << E << "●处理方法"
          << "  请在[会计科目与辅助科目设置]中增加相应的辅助科目。" << E;
        break;
    case 4:
        l << E << "●非法(04)"
          << "  该辅助科目与该会计科目不配套。" << E << "●产生原因"
          << "  可能是你原来对该会计科目设置了一种属性，"
          << "  且输入了初始余额，"
          << "  而后来又对该会计科目设置了另一种属性。" << E << "●处理方法" << clear
          << "  ( 可能需要重新选择会计科目，该辅助科目才会从右边列表中消失。)" << E;
        break;
    case 5:
        l << E << "●非法(05)"
          << "  对该辅助科目是否进行外币核算有冲突。" << E << "●产生原因"
          << "  可能是你原来对该辅助科目设置要/不要外币核算，"
          << "  且输入了初始余额，"
          << "  而后来又对该辅助科目做了相反的设置。" << E << "●处理方法" << clear << "  然后再输入数据。"
          << "  ( 可能需要重新选择会计科目，才不会再提示错误。)" << E;
        break;
    case 6:
        l << E << "●非法(06)"
          << "  该会计科目要求辅助核算，所以在会计科目处不能有数据。" << E;
        if (longForm)
            l << "●产生原因"
              << "  可能是你原来没有对该会计科目设置属性(即不要求辅助核算)"
              << "  且输入了初始余额，"
              << "  而后来又设置了属性(即要求辅助核算)。" << E << "●处理方法" << clear
              << "  ( 可能需要重新选择账套才不会再提示错误。)" << E;
        else
            l << "●处理方法"
              << "  选择会计科目，还要选择辅助科目，然后再输入数据；" << E;
        break;
    case 7:
        l << E << "●非法(07)"
          << "  该辅助科目要求数量或外币核算，却没有数量或外币数据。" << E;
        if (longForm)
            l << "●产生原因"
              << "  可能是你原来没有对该会计科目设置数量属性"
              << "  或者是你原来没有对该辅助科目设置外币属性"
              << "  且输入了初始余额，"
              << "  而后来又做了相反的设置。" << E;
        l << "●处理方法"
          << "  将上面的数量或外币数据补充完整再保存。";
        if (longForm) l << "  ( 可能需要重新选择辅助科目才不会再提示错误。)";
        l << E;
        break;
    case 8:
        l << E << "●非法(08)"
          << (fzChosen ? "  该辅助科目没有要求数量或外币核算，却有数量或外币数据。"
                       : "  该会计科目不能有数量或外币数据。")
          << E;
        if (longForm) {
            l << "●产生原因";
            if (fzChosen)
                l << "  可能是你原来对该会计科目设置了数量属性"
                  << "  或者是你原来对该辅助科目设置了外币属性"
                  << "  且输入了初始余额，"
                  << "  而后来又做了相反的设置。";
            l << E;
        }
        l << "●处理方法"
          << "  将上面的右边一列的数据全部清空或全部输入0，再保存，就会清除掉。";
        if (longForm) l << "  ( 可能需要重新选择辅助科目才不会再提示错误。)";
        l << E;
        break;
    case 9:
        l << E << "●非法(09)" << E << "●产生原因"
          << "  数据不满足借贷余关系！"
          << "  对正常余额为借方的科目，应满足："
          << "  年初余额＋月初借方累计－月初贷方累计＝月初余额"
          << "  对正常余额为贷方的科目，应满足："
          << "  年初余额－月初借方累计＋月初贷方累计＝月初余额" << E << "●处理方法"
          << "  检查输入的数据是否有误。"
          << "  若数据没有错误，则请在[会计科目与辅助科目设置]中检查该科目"
          << "  的余额方向是否有误，若有误，则改之。" << E;
        break;
    default: break;
    }
    return l;
}

QString YeQuantityCaption(int kmSx, bool fzChosen, int fzFlag) {
    if (fzChosen && fzFlag == 1) return "外币";
    if (kmSx == 4 || kmSx == 14) return "数量";
    return "(本列不必填写)";
}

// ---- Storing ----------------------------------------------------------------------------------

YeEntry YeEntryOfStartMonth(const YeEntry& in, int beginMonth) {
    YeEntry e = in;
    if (beginMonth == 1) {
        e.je = {e.je.nc, 0, 0, e.je.nc};
        e.sl = {e.sl.nc, 0, 0, e.sl.nc};
    }
    return e;
}

namespace {

QVariantList YeRowValues(int beginYear, int beginMonth, const YeKey& key, const YeEntry& e) {
    return {beginYear, beginMonth, key.kjdm, key.kjsx, key.fzdm1, key.fzsx, e.je.nc,
            e.sl.nc,   e.je.jf,    e.sl.jf,  e.je.df,  e.sl.df,   e.je.yc,  e.sl.yc};
}

}  // namespace

SqlStep InsertYeEntryStep(int beginYear, int beginMonth, const YeKey& key, const YeEntry& e) {
    return {
        "INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, fzsx, ncJE, ncSL, jfjeLJ, jfslLJ, dfjeLJ, "
        "dfslLJ, JE, SL) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS "
        "(SELECT 1 FROM yeGL WHERE year = ? AND kjdm = ? AND fzdm1 = ?)",
        YeRowValues(beginYear, beginMonth, key, e) + QVariantList{beginYear, key.kjdm, key.fzdm1}};
}

bool StoreYeEntry(const QString& db, int beginYear, int beginMonth, const YeKey& key, const YeEntry& in,
                  QString* error) {
    const YeEntry e = YeEntryOfStartMonth(in, beginMonth);
    // The first row of the key in the start year is the entry; the window shows no other.
    const QString first = "(SELECT min(id) FROM yeGL WHERE year = ? AND kjdm = ? AND fzdm1 = ?)";
    const QVariantList where = {beginYear, key.kjdm, key.fzdm1};
    SqlSteps steps;
    if (YeZeroClass(e) == 0) {
        steps << SqlStep{"DELETE FROM yeGL WHERE id = " + first, where};
    } else {
        steps << SqlStep{
            "UPDATE yeGL SET year = ?, month = ?, kjdm = ?, kjsx = ?, fzdm1 = ?, fzsx = ?, ncJE = ?, "
            "ncSL = ?, jfjeLJ = ?, jfslLJ = ?, dfjeLJ = ?, dfslLJ = ?, JE = ?, SL = ? WHERE id = " +
                first,
            YeRowValues(beginYear, beginMonth, key, e) + where};
        steps << InsertYeEntryStep(beginYear, beginMonth, key, e);
    }
    const TxResult r = RunSteps(db, steps);
    if (error) *error = r.error;
    return r.ok;
}

// ---- The full check ---------------------------------------------------------------------------

QString YeNumberText(double v) {
    if (v == 0) return "0";  // no "-0"
    return QString::number(v, 'g', 15);
}

namespace {

bool CompatiblePair(int a, int b) {
    return (a == 1 && b == 2) || (a == 2 && b == 1) || (a == 3 && b == 4) || (a == 4 && b == 3) ||
           (a == 13 && b == 14) || (a == 14 && b == 13);
}

struct KmOfCheck {
    QString mc;
    int fx = 0, sx = 0;
};
struct FzOfCheck {
    QString mc;
    int sx = 0;
};

QString SideLines(double n, double j, double d, double y) {
    return "　　年初余    额 =" + YeNumberText(n) + "\n" + "　　月初借方累计 =" + YeNumberText(j) + "\n" +
           "　　月初贷方累计 =" + YeNumberText(d) + "\n" + "　　月初余    额 =" + YeNumberText(y);
}

}  // namespace

QString YeSummaryText(const YeSums& s) {
    QString t = "一、正常余额方向为借方的科目：\n" + SideLines(s.dn, s.dj, s.dd, s.dy) + "\n\n" +
                (R2(s.dn + s.dj - s.dd) == R2(s.dy) ? "　　满足" : "　　不满足") +
                "[ 年初余额 + 月初借方累计 - 月初贷方累计 = 月初余额 ]\n\n" + "二、正常余额方向为贷方的科目：\n" +
                SideLines(s.cn, s.cj, s.cd, s.cy) + "\n\n" +
                (R2(s.cn - s.cj + s.cd) == R2(s.cy) ? "　　满足" : "　　不满足") +
                "[ 年初余额 - 月初借方累计 + 月初贷方累计 = 月初余额 ]\n\n";
    if (R2(s.dn) == R2(s.cn) && R2(s.dy) == R2(s.cy)) t += "三、两类科目的金额关系【★★★ 正确 ★★★】！";
    else
        t += "三、两类科目的金额关系【★★★ 错误 ★★★】！信息如下：\n\n    借方科目年初余额 － 贷方科目年初余额 ＝ " +
             YeNumberText(R2(s.dn - s.cn)) + "\n    借方科目月初余额 － 贷方科目月初余额 ＝ " +
             YeNumberText(R2(s.dy - s.cy));
    t += QStringLiteral("\n\n") + "注：本处检测的是全部科目的借方合计与贷方合计是否相等，\n" +
         "    该数字与资产负债表的合计数不一定相等；\n" +
         "    因为资产负债表是借贷方混合计算，如：累计折旧从固定资产中扣减。";
    return t;
}

YeCheckVerdict YeFullCheck(const QString& db, int year) {
    YeCheckVerdict v;
    Query rows, kms, fzs;
    if (!OpenQueryArgs(rows, db, "select * from yeGL where year = ? order by kjdm, fzdm1, id", {year})) return v;
    if (rows->RecordCount() == 0) {
        v.kind = YeCheckVerdict::Empty;
        v.message =
            "余额表为空！\n\n注：\n如果所有科目均无余额，则可以都不输入，\n即：本步【账套初始数据录入】可以不做。";
        return v;
    }
    if (!OpenQuery(kms, db, "select dm,mc,fx,sx from kjkmEndALL")) return v;
    if (!OpenQuery(fzs, db, "select id,bh,mc,sx from fzkmGL ")) return v;
    QHash<QString, KmOfCheck> km;
    for (kms->First(); !kms->Eof(); kms->Next())
        km.insert(kms->AsString("dm").trimmed(),
                  {kms->AsString("mc").trimmed(), kms->AsInteger("fx"), kms->AsInteger("sx")});
    QHash<qint64, FzOfCheck> fz;
    for (fzs->First(); !fzs->Eof(); fzs->Next())
        fz.insert(fzs->AsLargeInt("id"), {fzs->AsString("mc").trimmed(), fzs->AsInteger("sx")});

    SqlSteps migrations;
    YeSums& s = v.sums;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString code = rows->AsString("kjdm").trimmed();
        const auto k = km.constFind(code);
        if (k == km.constEnd()) {
            v.kind = YeCheckVerdict::Illegal;
            v.message =
                "非法(a)：\n\n会计代码为[" + code + "]的科目非法\n\n不是末级科目！\n\n请点击左列该科目查看说明。";
            break;
        }
        const QString codeName = code + "_" + k->mc;
        const int kjsx = rows->AsInteger("kjsx");
        if (kjsx != k->sx) {
            if (!CompatiblePair(kjsx, k->sx)) {
                v.kind = YeCheckVerdict::Illegal;
                v.message = "非法(b)：\n\n" + codeName +
                            "\n\n已经输入了初始余额，又更改了其核算属性！\n\n请点击左列该科目查看说明。";
                break;
            }
            migrations << SqlStep{"UPDATE yeGL SET kjsx = ? WHERE id = ?", {k->sx, rows->AsLargeInt("id")}};
        }
        const qint64 fzdm1 = rows->AsLargeInt("fzdm1");
        FzOfCheck f;
        if (fzdm1 != 0) {
            f = fz.value(fzdm1);
            if (rows->AsInteger("fzsx") != f.sx) {
                v.kind = YeCheckVerdict::Illegal;
                v.message = "非法(c)：\n\n辅助科目  " + f.mc +
                            "\n\n已经输入了初始余额，又更改了其外币属性！\n\n请点击左列该科目查看说明。";
                break;
            }
        }
        const bool quantities = rows->AsFloat("ncSL") != 0 || rows->AsFloat("jfslLJ") != 0 ||
                                rows->AsFloat("dfslLJ") != 0 || rows->AsFloat("SL") != 0;
        if (k->sx != 4 && k->sx != 14 && f.sx != 1 && quantities) {
            v.kind = YeCheckVerdict::Illegal;
            v.message = "非法(d)：\n\n" + codeName + "\n\n" + f.mc +
                        "\n\n没有要求数量或外币核算，却有相关数据！\n\n请点击左列该科目、辅助科目查看说明。";
            break;
        }
        const YeValues je{rows->AsFloat("ncJE"), rows->AsFloat("jfjeLJ"), rows->AsFloat("dfjeLJ"), rows->AsFloat("JE")};
        if (!Holds(je, k->fx == 0 ? 0 : 1, kAmountPlaces)) {
            v.kind = YeCheckVerdict::Illegal;
            v.message = QString(k->fx == 0 ? "非法(e)：" : "非法(f)：") + "\n\n" + codeName + "\n\n" + f.mc +
                        "\n\n金额数据不满足借贷余关系！\n\n请点击左列该科目、辅助科目查看说明。";
            break;
        }
        if (k->fx == 0) {
            s.dn += je.nc, s.dj += je.jf, s.dd += je.df, s.dy += je.yc;
        } else {
            s.cn += je.nc, s.cj += je.jf, s.cd += je.df, s.cy += je.yc;
        }
    }
    // The compatible attribute changes of the rows walked are kept, whatever the verdict.
    if (!migrations.isEmpty()) {
        if (!ReportTx(RunSteps(db, migrations))) {
            v.kind = YeCheckVerdict::Failed;
            v.message.clear();
            return v;
        }
        v.migrated = migrations.size();
    }
    if (v.kind == YeCheckVerdict::Illegal) return v;
    for (double* x : {&s.dn, &s.dj, &s.dd, &s.dy, &s.cn, &s.cj, &s.cd, &s.cy}) *x = R2(*x);
    v.kind = YeCheckVerdict::Done;
    v.message = YeSummaryText(s);
    return v;
}

// ---- The window -------------------------------------------------------------------------------

void RunJcYe2() {
    RunItemWindow<TfrmJcYe2>(frmJcYe2, [](TfrmJcYe2&) { return HasRecords(dsZtJcYe2); });
}

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* Input(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(15);
    return e;
}

QTreeWidget* Tree(QWidget* parent, const char* name) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Node texts (code and name) show whole, scrolling sideways rather than cut.
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    t->header()->setResizeContentsPrecision(-1);
    return t;
}

// The tree as wide as its widest node, up to a limit that leaves the inputs their room.
void FitTreeWidth(QTreeWidget* t) {
    constexpr int kLimit = 360;
    t->resizeColumnToContents(0);
    const int content =
        t->columnWidth(0) + 2 * t->frameWidth() + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    t->setMinimumWidth(qMin(kLimit, qMax(t->minimumWidth(), content)));
}

const char* const kChooseZt = "请先选择一个账套！";

// The node images: 0 an account, 1 to 5 and 7 the auxiliary kinds, 6 the chosen node; a coloured
// mark each, drawn here as the set has no image list of its own.
QIcon NodeIcon(int image) {
    static const QColor colours[8] = {QColor(0, 0, 128),   QColor(0, 128, 128), QColor(128, 64, 0), QColor(0, 128, 0),
                                      QColor(128, 0, 128), QColor(192, 96, 0),  QColor(255, 0, 0),  QColor(64, 64, 64)};
    auto mark = [](const QColor& c) {
        QPixmap p(12, 12);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(c);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 10, 10);
        return p;
    };
    QIcon icon(mark(colours[qBound(0, image, 7)]));
    icon.addPixmap(mark(colours[6]), QIcon::Selected);
    return icon;
}

}  // namespace

TfrmJcYe2::TfrmJcYe2(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcYe2");
    SetCaption("账套初始数据录入");
    resize(1000, 680);
    KeyPreview = true;

    cmbZT = new QComboBox(this);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(240);
    lblBeginYM = Label(this, "lblBeginYM");
    TreeView1 = Tree(this, "TreeView1");
    TreeView2 = Tree(this, "TreeView2");
    lblKmLine = Label(this, "lblKmLine");
    lblFzLine = Label(this, "lblFzLine");
    lblNC = Label(this, "lblNC", "年初余额");
    lblJF = Label(this, "lblJF", "月初借方累计");
    lblDF = Label(this, "lblDF", "月初贷方累计");
    lblYC = Label(this, "lblYC", "月初余额");
    lblRow1 = Label(this, "lblRow1", "金额");
    lblRow2 = Label(this, "lblRow2", "(本列不必填写)");
    edtNC1 = Input(this, "edtNC1");
    edtJF1 = Input(this, "edtJF1");
    edtDF1 = Input(this, "edtDF1");
    edtYC1 = Input(this, "edtYC1");
    edtNC2 = Input(this, "edtNC2");
    edtJF2 = Input(this, "edtJF2");
    edtDF2 = Input(this, "edtDF2");
    edtYC2 = Input(this, "edtYC2");
    btnSave = plat::NamedButton(this, "btnSave", "保存");
    memExplain = plat::ReadOnlyMemo(this, "memExplain", 0, 220);
    btnTable = plat::NamedButton(this, "btnTable", "一览表显示");
    btnCheck = plat::NamedButton(this, "btnCheck", "全面检测");
    btnClose = plat::NamedButton(this, "btnClose", "退出");
    btnHelp = plat::NamedButton(this, "btnHelp", "操作说明");
    btnToXls = plat::NamedButton(this, "btnToXls", "导出到 Excel");
    btnFromXls = plat::NamedButton(this, "btnFromXls", "从 Excel 导入");
    btnBalanceSheet = plat::NamedButton(this, "btnBalanceSheet", "查看负债表");
    btnFormat = plat::NamedButton(this, "btnFormat", "查看导入的格式");
    lblLoading = Label(this, "lblLoading", "正在导入数据，请稍候......");
    lblHint = Label(this, "lblHint", "[无汉字输入法时]按等号调出计算器");
    setToolTip(lblHint->text());
    EnterClicksButtons = true;

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("选择账套：", this));
    top->addWidget(cmbZT);
    top->addWidget(lblBeginYM);
    top->addStretch(1);
    top->addWidget(lblLoading);

    auto* trees = new QHBoxLayout;
    auto* kmSide = new QVBoxLayout;
    kmSide->addWidget(new QLabel("会计科目", this));
    kmSide->addWidget(TreeView1, 1);
    auto* fzSide = new QVBoxLayout;
    fzSide->addWidget(new QLabel("辅助科目", this));
    fzSide->addWidget(TreeView2, 1);
    trees->addLayout(kmSide, 3);
    trees->addLayout(fzSide, 2);

    auto* input = new QGroupBox("录入数据", this);
    auto* grid = new QGridLayout(input);
    grid->addWidget(lblKmLine, 0, 0, 1, 6);
    grid->addWidget(lblFzLine, 1, 0, 1, 6);
    const QList<QLabel*> heads = {lblNC, lblJF, lblDF, lblYC};
    const QList<QLineEdit*> edits = Inputs();
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(heads[c], 2, c + 1);
        grid->addWidget(edits[c], 3, c + 1);
        grid->addWidget(edits[c + 4], 4, c + 1);
    }
    grid->addWidget(lblRow1, 3, 0);
    grid->addWidget(lblRow2, 4, 0);
    grid->addWidget(btnSave, 4, 5);

    auto* right = new QVBoxLayout;
    right->addWidget(input);
    right->addWidget(memExplain, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(trees, 2);
    middle->addLayout(right, 3);

    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {btnTable, btnCheck, btnHelp, btnToXls, btnFromXls, btnBalanceSheet, btnFormat})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(lblHint);
    bottom->addWidget(btnClose);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    connect(cmbZT, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbZTSelect(); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(TreeView2, &QTreeWidget::currentItemChanged, this, [this] { TreeView2Change(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    connect(btnTable, &QPushButton::clicked, this, [this] { btnTableClick(); });
    connect(btnFromXls, &QPushButton::clicked, this, [this] { btnFromXlsClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    connect(btnBalanceSheet, &QPushButton::clicked, this, [this] { btnBalanceSheetClick(); });
    connect(btnFormat, &QPushButton::clicked, this, [this] { btnFormatClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    // Creation: no set chosen yet.
    lblLoading->hide();
    JcYe2DbName.clear();
    for (Query* q : {&JcYe2YeList, &JcYe2KjkmList, &JcYe2FzkmList}) CloseQuery(*q);
    FillZtComboBox(dsZtJcYe2, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
}

TfrmJcYe2::~TfrmJcYe2() {
    // A window freed unshown still gives its queries back.
    for (Query* q : {&dsZtJcYe2, &JcYe2YeList, &JcYe2KjkmList, &JcYe2FzkmList}) CloseQuery(*q);
    if (frmJcYe2 == this) frmJcYe2 = nullptr;
}

QList<QLineEdit*> TfrmJcYe2::Inputs() const { return {edtNC1, edtJF1, edtDF1, edtYC1, edtNC2, edtJF2, edtDF2, edtYC2}; }

QStringList TfrmJcYe2::InputTexts() const {
    QStringList t;
    for (QLineEdit* e : Inputs()) t << e->text();
    return t;
}

TMyKjkmData TfrmJcYe2::CurrentKm() const {
    const QTreeWidgetItem* it = TreeView1->currentItem();
    if (!it) return {};
    const int i = it->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < m_kmNodes.size() ? m_kmNodes[i].data : TMyKjkmData{};
}

void TfrmJcYe2::FormShow() { ActivateFirstLayout(); }

void TfrmJcYe2::FormClose() {
    for (Query* q : {&dsZtJcYe2, &JcYe2YeList, &JcYe2KjkmList, &JcYe2FzkmList}) CloseQuery(*q);
    m_kmNodes.clear();
    m_fzNodes.clear();
    FreeHelpWindow();
}

void TfrmJcYe2::ShowColumns() {
    const bool january = JcYe2BeginMonth == 1;
    for (QWidget* w : QList<QWidget*>{lblJF, lblDF, lblYC, edtJF1, edtDF1, edtYC1, edtJF2, edtDF2, edtYC2})
        w->setVisible(!january);
}

void TfrmJcYe2::ClearInputs() {
    for (QLineEdit* e : Inputs()) e->clear();
}

void TfrmJcYe2::cmbZTSelect() {
    lblLoading->show();
    const QString item = cmbZT->currentText().trimmed();
    JcYe2DbName.clear();
    if (dsZtJcYe2) {
        for (dsZtJcYe2->First(); !dsZtJcYe2->Eof(); dsZtJcYe2->Next()) {
            if (dsZtJcYe2->AsString("mc").trimmed() != item) continue;
            JcYe2DbName = dsZtJcYe2->AsString("dbname").trimmed();
            JcYe2BeginYear = dsZtJcYe2->AsInteger("beginYear");
            JcYe2BeginMonth = dsZtJcYe2->AsInteger("beginMonth");
            JcYe2JzYear = dsZtJcYe2->AsInteger("jzYear");
            JcYe2JzMonth = dsZtJcYe2->AsInteger("jzMonth");
            break;
        }
    }
    if (JcYe2DbName.isEmpty() || !ZtDbFileExists(JcYe2DbName, true)) {
        JcYe2DbName.clear();
        lblLoading->hide();
        SetModalResult(plat::mrCancel);
        return;
    }
    const QString y = QString::number(JcYe2BeginYear), m = QString::number(JcYe2BeginMonth);
    lblBeginYM->setText("账套启用年月：" + y + "年" + m + "月");
    lblNC->setText(y + "年初　余　　额");
    lblJF->setText(y + "年" + m + "月" + "初借方累计");
    lblDF->setText(y + "年" + m + "月" + "初贷方累计");
    lblYC->setText(y + "年" + m + "月" + "初余　　额");
    lblKmLine->clear();
    lblFzLine->clear();
    const bool opened = OpenQueryArgs(JcYe2YeList, JcYe2DbName, "select * from yeGL where year=? order by kjdm,fzdm1",
                                      {JcYe2BeginYear}) &&
                        OpenQuery(JcYe2KjkmList, JcYe2DbName, "select dm,mc,fx,sx from kjkmEndALL") &&
                        OpenQuery(JcYe2FzkmList, JcYe2DbName, "select id,bh,mc,sx from fzkmGL ");
    if (opened) {
        ShowColumns();
        ClearInputs();
        memExplain->clear();
        BuildKmTree();
    }
    lblLoading->hide();
}

void TfrmJcYe2::BuildKmTree() {
    m_building = true;
    TreeView1->clear();
    TreeView2->clear();
    m_fzNodes.clear();
    m_kmNodes = BuildYeKmNodes(JcYe2KjkmList.get(), JcYe2YeList.get());
    for (int i = 0; i < m_kmNodes.size(); ++i) {
        auto* it = new QTreeWidgetItem(TreeView1, {m_kmNodes[i].text});
        it->setData(0, Qt::UserRole, i);
        it->setIcon(0, NodeIcon(0));
    }
    TreeView1->setCurrentItem(nullptr);
    FitTreeWidth(TreeView1);
    m_building = false;
}

void TfrmJcYe2::BuildFzTree() {
    m_building = true;
    TreeView2->clear();
    const TMyKjkmData km = CurrentKm();
    if (JcYe2FzkmList && JcYe2FzkmList->RecordCount() > 100) lblLoading->show();
    // An account that is no longer a leaf lists the subjects of its rows as "(非法)", so that each of
    // those rows can be cleared and the full check pass.
    m_fzNodes = BuildYeFzNodes(km.illegal ? 0 : km.sx, km.code, JcYe2FzkmList.get(), JcYe2YeList.get());
    for (int i = 0; i < m_fzNodes.size(); ++i) {
        auto* it = new QTreeWidgetItem(TreeView2, {m_fzNodes[i].text});
        it->setData(0, Qt::UserRole, i);
        it->setIcon(0, NodeIcon(m_fzNodes[i].image));
    }
    TreeView2->setCurrentItem(nullptr);
    FitTreeWidth(TreeView2);
    lblLoading->hide();
    m_building = false;
}

YeChoice TfrmJcYe2::Choice() const {
    YeChoice c;
    c.km = CurrentKm();
    c.fzNodeCount = m_fzNodes.size();
    if (const QTreeWidgetItem* it = TreeView2->currentItem()) {
        const int i = it->data(0, Qt::UserRole).toInt();
        if (i >= 0 && i < m_fzNodes.size()) {
            c.fzChosen = true;
            c.fz = m_fzNodes[i].data;
        }
    }
    return c;
}

void TfrmJcYe2::TreeView1Change() {
    if (m_building || !TreeView1->currentItem()) return;
    BuildFzTree();
    const TMyKjkmData km = CurrentKm();
    lblKmLine->setText("当前会计科目：" + TreeView1->currentItem()->text(0) + "\n" + "    " + "辅助核算：" +
                       GetKjsxName(km.sx, false) + "  " + "正常余额方向：" + (km.side == 0 ? "借方" : "贷方"));
    lblFzLine->clear();
    lblRow2->setText("(本列不必填写)");
    LoadInputs();
    Explain(true);
}

void TfrmJcYe2::TreeView2Change() {
    if (m_building || !TreeView2->currentItem()) return;
    const YeChoice c = Choice();
    lblFzLine->setText("当前辅助科目：" + TreeView2->currentItem()->text(0));
    lblRow2->setText(YeQuantityCaption(c.km.sx, c.fzChosen, c.fz.flag));
    LoadInputs();
    Explain(true);
}

bool TfrmJcYe2::FindYeRow(const QString& kjdm, qint64 fzdm1) const {
    if (!JcYe2YeList) return false;
    for (JcYe2YeList->First(); !JcYe2YeList->Eof(); JcYe2YeList->Next())
        if (JcYe2YeList->AsString("kjdm").trimmed() == kjdm && JcYe2YeList->AsLargeInt("fzdm1") == fzdm1) return true;
    return false;
}

void TfrmJcYe2::LoadInputs() {
    ClearInputs();
    const YeChoice c = Choice();
    if (c.km.code.isEmpty() || !FindYeRow(c.km.code, c.fzChosen ? c.fz.id : 0)) return;
    const char* const fields[] = {"ncJE", "jfjeLJ", "dfjeLJ", "JE", "ncSL", "jfslLJ", "dfslLJ", "SL"};
    const QList<QLineEdit*> edits = Inputs();
    for (int i = 0; i < 8; ++i) {
        if (JcYe2BeginMonth == 1 && i % 4 != 0) continue;
        edits[i]->setText(YeNumberText(JcYe2YeList->AsFloat(fields[i])));
    }
}

bool TfrmJcYe2::Explain(bool longForm) {
    memExplain->clear();
    const YeChoice c = Choice();
    const YeEntry e = ReadYeEntry(InputTexts());
    const int which = YeIllegalCase(c, YeZeroClass(e), YeRelationClass(e, c.km.side, JcYe2BeginMonth));
    QPalette p = memExplain->palette();
    p.setColor(QPalette::Text, which ? QColor(255, 0, 0) : QColor(0, 0, 0));
    memExplain->setPalette(p);
    if (which) memExplain->setPlainText(YeExplanation(which, longForm, c.fzChosen).join("\n"));
    return which == 0;
}

void TfrmJcYe2::btnSaveClick() {
    if (!HasRight(30, 39)) return;
    if (JcYe2DbName.isEmpty()) {
        plat::ShowMessage(kChooseZt);
        return;
    }
    const YeChoice c = Choice();
    if (c.km.code.isEmpty()) {
        plat::ShowMessage("请先选择会计科目！");
        return;
    }
    if (!CheckYeTexts(InputTexts(), JcYe2BeginMonth)) return;
    const YeEntry e = ReadYeEntry(InputTexts());
    const bool clearing = YeZeroClass(e) == 0;
    if (!clearing && !Explain(false)) {
        plat::ShowMessage("没有保存！\n\n原因请见界面上的说明。");
        return;
    }
    const YeKey key{c.km.code, c.km.sx, c.fzChosen ? c.fz.id : 0, c.fzChosen ? c.fz.flag : 0};
    if (!StoreYeEntry(JcYe2DbName, JcYe2BeginYear, JcYe2BeginMonth, key, e)) {
        plat::ShowMessage("保存失败！");
        return;
    }
    // The cached rows follow the store; the trees stay as they are.
    OpenQueryArgs(JcYe2YeList, JcYe2DbName, "select * from yeGL where year=? order by kjdm,fzdm1", {JcYe2BeginYear});
    if (clearing) plat::ShowMessage("保存成功！");
    else plat::ShowMessage("保存成功！\n\n注：\n\n全部完成后，应点击下方的 [全面检测] ，\n并显示“正确”字样才算通过。");
}

void TfrmJcYe2::btnCheckClick() {
    if (JcYe2DbName.isEmpty()) {
        plat::ShowMessage(kChooseZt);
        return;
    }
    const YeCheckVerdict v = YeFullCheck(JcYe2DbName, JcYe2BeginYear);
    if (v.migrated > 0)
        OpenQueryArgs(JcYe2YeList, JcYe2DbName, "select * from yeGL where year=? order by kjdm,fzdm1",
                      {JcYe2BeginYear});
    if (!v.message.isEmpty()) plat::ShowMessage(v.message);
}

void TfrmJcYe2::btnTableClick() {
    if (JcYe2DbName.isEmpty()) {
        plat::ShowMessage(kChooseZt);
        return;
    }
    TfrmScNcYe2 table;
    table.PresetForZt(cmbZT->currentText().trimmed(), JcYe2BeginYear);
    table.ShowModal();
}

void TfrmJcYe2::btnFromXlsClick() {
    // Importing writes opening balances as saving does.
    if (!HasRight(30, 39)) return;
    if (JcYe2DbName.isEmpty()) {
        plat::ShowMessage(kChooseZt);
        return;
    }
    const QString name = cmbZT->currentText().trimmed();
    QString kjgs;
    if (dsZtJcYe2)
        for (dsZtJcYe2->First(); !dsZtJcYe2->Eof(); dsZtJcYe2->Next())
            if (dsZtJcYe2->AsString("mc").trimmed() == name) {
                kjgs = dsZtJcYe2->AsString("kjgs").trimmed();
                break;
            }
    if (!frmJcYE_FrmXLS) frmJcYE_FrmXLS = new TfrmJcYE_FrmXLS;
    frmJcYE_FrmXLS->lblToZtMC->setText(name);
    frmJcYE_FrmXLS->lblYM->setText("[启用年月:" + QString::number(JcYe2BeginYear) + "." +
                                   QString::number(JcYe2BeginMonth) + " 记账年月:" + QString::number(JcYe2JzYear) +
                                   "." + QString::number(JcYe2JzMonth) + "]");
    YeXlsDbName = JcYe2DbName;
    YeXlsBeginYear = JcYe2BeginYear;
    YeXlsBeginMonth = JcYe2BeginMonth;
    YeXlsKjgs = kjgs;
    YeXlsDone = false;
    frmJcYE_FrmXLS->ShowModal();
    if (YeXlsDone) {
        OpenQuery(JcYe2FzkmList, JcYe2DbName, "select id,bh,mc,sx from fzkmGL");
        OpenQueryArgs(JcYe2YeList, JcYe2DbName, "select * from yeGL where year=? order by kjdm,fzdm1",
                      {JcYe2BeginYear});
    }
    delete frmJcYE_FrmXLS;
    YeXlsDone = false;
}

void TfrmJcYe2::btnHelpClick() { ShowHelpTopic(3); }

void TfrmJcYe2::btnToXlsClick() {
    plat::ShowMessage(
        "请按以下操作：\n\n　　点击【一览表显示】，出现【初始余额表】界面\n\n--->"
        "选择【总账科目、明细科目、辅助科目】之一"
        "\n\n--->点击帐套名称\n\n--->点击【导出到 Excel】");
}

void TfrmJcYe2::btnBalanceSheetClick() {
    plat::ShowMessage(
        "请按以下操作：\n\n　　退出本处，进入【日常业务－－期末处理】，\n\n--->"
        "选择本账套，并在其右侧年月处输入：启用年、月，"
        "\n\n--->点击【开始】，即可生成启用年、月的资产负债表，并按提示查看，"
        "\n\n--->可多次往复，即：发现有误时可再去输入初余后，再去运行期末处理。");
}

void TfrmJcYe2::btnFormatClick() {
    if (JcYe2DbName.isEmpty()) {
        plat::ShowMessage(kChooseZt);
        return;
    }
    ShowImportTemplate(JcYe2BeginMonth == 1 ? 21 : 22);
}

bool TfrmJcYe2::PreviewKey(QKeyEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (event->key() == Qt::Key_Equal) {
        if (press) OpenCalculatorBeside(this);
        return true;
    }
    const QList<QLineEdit*> edits = Inputs();
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    const int at = edits.indexOf(edit);
    if (at < 0) return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // On the release, to the next visible input of the rows, the last one to 保存.
        if (!press) {
            QWidget* next = btnSave;
            for (int i = at + 1; i < edits.size(); ++i)
                if (!edits[i]->isHidden()) {
                    next = edits[i];
                    break;
                }
            next->setFocus();
        }
        return true;
    }
    if (press && !event->text().isEmpty()) {
        QChar ch = event->text().at(0);
        if (FilterNumberKey(edit, ch, kNumDecimal, at < 4 ? kAmountPlaces : kQuantityPlaces).isNull()) return true;
    }
    return false;
}

}  // namespace lg
