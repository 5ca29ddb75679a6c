// Checks over the accounting systems shipped in lgFrm.mdb: every chart keeps the rules that the
// account editor keeps for an account set, the rows agree with their text sources, the search
// codes are those of the search-code functions, and the period-end transfers carry every income
// and expense account exactly once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "core/MyPyWb.h"
#include "platform/sheet/Workbook.h"
#include "platform/text/Gbk.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FormulaText.h"

namespace {

int Collate(void*, int n1, const void* a, int n2, const void* b) { return plat::LgCompareUtf8(n1, a, n2, b); }

// Rows of a query on the built template database, each as column name -> text.
using Rows = QVector<QMap<QString, QString>>;

class TemplateDb {
public:
    TemplateDb() {
        const QByteArray path = QByteArray(LG_GEN_DIR) + "/lgFrm.mdb";
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_create_collation(m_db, "lg", SQLITE_UTF8, nullptr, Collate);
    }
    ~TemplateDb() { sqlite3_close(m_db); }

    Rows Select(const QString& sql, const QList<int>& binds = {}) const {
        Rows rows;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        for (int i = 0; i < binds.size(); ++i) sqlite3_bind_int(st, i + 1, binds[i]);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QMap<QString, QString> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row.insert(QString::fromUtf8(sqlite3_column_name(st, i)),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            rows.append(row);
        }
        sqlite3_finalize(st);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
};

struct Account {
    QString dm, mc, py, wb, bz;
    int jc = 0, lb = 0, fx = 0, sx = 0;
    bool mj = false, hb = false;
};

QMap<QString, Account> Chart(const TemplateDb& db, int zdbh) {
    QMap<QString, Account> chart;
    for (const auto& r : db.Select("select * from kjkmGL0 where zdbh=?", {zdbh}))
        chart.insert(r["dm"], {r["dm"], r["mc"], r["py"], r["wb"], r["bz"], r["jc"].toInt(), r["lb"].toInt(),
                               r["fx"].toInt(), r["sx"].toInt(), r["mj"].toInt() != 0, r["hb"].toInt() != 0});
    return chart;
}

QVector<int> Lengths(const QString& kjgs) {
    QVector<int> out;
    int sum = 0;
    for (QChar c : kjgs) out.append(sum += c.digitValue());
    return out;
}

// The first two fields of every line of a text source of the charts, in its order.
QVector<QPair<QString, QString>> SourceRows(const QString& file) {
    QVector<QPair<QString, QString>> out;
    QFile f(lgtest::SourcePath("resources/charts/" + file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty() || text.startsWith('#')) continue;
        const QStringList cells = QString::fromUtf8(line).split('\t');
        out.append({cells.value(0).trimmed(), cells.value(1).trimmed()});
    }
    return out;
}
QVector<QPair<QString, QString>> SourceChart(const QString& zdbh) { return SourceRows("zd" + zdbh + ".accounts.tsv"); }

class ShippedCharts : public ::testing::Test {
protected:
    TemplateDb db;
    Rows systems = db.Select("select * from zdGL0 order by xh,zdbh");
};

// 企业会计准则 is shipped as it stands in force; the system of the firms that had not adopted the
// financial-instrument, revenue and lease standards stays, discontinued, for the sets made from
// it. 小企业会计准则 stays first: the self-demo picks the first system.
TEST_F(ShippedCharts, SystemsAreListedInOrderWithTheirStructureAndTemplate) {
    ASSERT_EQ(systems.size(), 4);
    EXPECT_EQ(systems[0]["zdbh"], "1");
    EXPECT_TRUE(systems[0]["mc"].startsWith("小企业会计准则"));
    EXPECT_EQ(systems[1]["zdbh"], "5");
    EXPECT_EQ(systems[1]["mc"], "企业会计准则");
    EXPECT_EQ(systems[2]["zdbh"], "51");
    EXPECT_EQ(systems[2]["mc"], "民间非营利组织会计制度");
    EXPECT_EQ(systems[3]["zdbh"], "3");
    EXPECT_TRUE(systems[3]["mc"].startsWith("企业会计准则（未执行"));
    QSet<QString> numbers;
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const QString kjgs = s["kjgs"];
        EXPECT_TRUE(kjgs.size() >= 2 && kjgs.size() <= 8 && !kjgs.contains('0') && Lengths(kjgs).last() <= 20);
        // The preview opens bbdy_zd<n> and reads the files of 1, 3 and 51 for 2, 4 and 52, so a
        // shipped system must not carry one of those numbers.
        EXPECT_FALSE(QStringList({"2", "4", "52"}).contains(s["zdbh"]));
        EXPECT_FALSE(numbers.contains(s["zdbh"]));
        numbers.insert(s["zdbh"]);
        EXPECT_EQ(s["bbXls"], "bbdy_zd" + s["zdbh"] + ".xlsx");
        EXPECT_EQ(s["xh"].startsWith("999"), s["zdbh"] == "3");
        EXPECT_LE(plat::GbkLength(s["mc"]), 50);
        EXPECT_LE((s["zdbh"] + "    " + s["mc"]).size(), 50);  // the part of the entry a set shows
        EXPECT_FALSE(s["memo"].trimmed().isEmpty());
        EXPECT_TRUE(s["memo"].contains("[\\]"));
    }
}

// The accounts that the financial-instrument, revenue and lease standards brought, and the
// disposal gains that left 营业外收入 and 营业外支出, in the current chart and not in the old one.
TEST_F(ShippedCharts, EnterpriseChartHoldsTheAccountsOfTheStandardsInForce) {
    const QMap<QString, Account> now = Chart(db, 5), old = Chart(db, 3);
    ASSERT_FALSE(now.isEmpty());
    ASSERT_FALSE(old.isEmpty());
    QSet<QString> names, oldNames;
    for (const Account& a : now) names.insert(a.mc);
    for (const Account& a : old) oldNames.insert(a.mc);
    for (const char* added :
         {"合同资产",         "合同资产减值准备", "合同负债",           "合同履约成本",     "合同取得成本",
          "应收退货成本",     "应收款项融资",     "债权投资",           "债权投资减值准备", "其他债权投资",
          "其他权益工具投资", "使用权资产",       "使用权资产累计折旧", "租赁负债",         "应收融资租赁款",
          "信用减值损失",     "持有待售资产",     "持有待售负债",       "净敞口套期损益",   "其他权益工具",
          "专项储备"}) {
        SCOPED_TRACE(added);
        EXPECT_TRUE(names.contains(QString::fromUtf8(added)));
        EXPECT_FALSE(oldNames.contains(QString::fromUtf8(added)));
    }
    QSet<QString> level1;
    for (const Account& a : now)
        if (a.jc == 1) level1.insert(a.mc);
    for (const char* gone :
         {"持有至到期投资", "持有至到期投资减值准备", "可供出售金融资产", "工程施工", "工程结算", "未担保余值"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(level1.contains(QString::fromUtf8(gone)));
    }
    // A cash discount granted is variable consideration now, not a finance cost.
    for (const Account& a : now) EXPECT_FALSE(a.dm.startsWith("6603") && a.mc == QStringLiteral("现金折扣"));
    // Disposals go to 资产处置损益, debt restructurings to 其他收益 or 投资收益; what stays is
    // what has nothing to do with the firm's activities.
    for (const Account& a : now) {
        if (!(a.dm.startsWith("6301") || a.dm.startsWith("6711")) || a.jc == 1) continue;
        SCOPED_TRACE(a.mc.toStdString());
        EXPECT_FALSE(a.mc.contains(QStringLiteral("处置")) || a.mc.contains(QStringLiteral("债务重组")) ||
                     a.mc.contains(QStringLiteral("非货币性资产交换")));
    }
    EXPECT_EQ(now.value("6115").lb, 3);
    EXPECT_EQ(now.value("6702").lb, 5);
    EXPECT_EQ(now.value("3101").mc, "衍生工具");
}

TEST_F(ShippedCharts, EveryAccountKeepsTheChartRules) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const QVector<int> lengths = Lengths(s["kjgs"]);
        const QMap<QString, Account> chart = Chart(db, s["zdbh"].toInt());
        ASSERT_FALSE(chart.isEmpty());
        for (const Account& a : chart) {
            SCOPED_TRACE(a.dm.toStdString());
            const int level = int(lengths.indexOf(int(a.dm.size()))) + 1;
            ASSERT_GT(level, 0) << "code does not fit " << s["kjgs"].toStdString();
            for (QChar c : a.dm) EXPECT_TRUE(c.isDigit());
            EXPECT_EQ(a.jc, level);
            EXPECT_FALSE(a.mc.isEmpty());
            EXPECT_LE(plat::GbkLength(a.mc), 30);
            EXPECT_LE(plat::GbkLength(a.bz), 20);
            EXPECT_EQ(a.sx, 0);  // attributes are the user's choice
            bool hasChild = false;
            for (const Account& b : chart) hasChild = hasChild || (b.dm.size() > a.dm.size() && b.dm.startsWith(a.dm));
            EXPECT_EQ(a.mj, !hasChild);
            ASSERT_GE(a.lb, 0);
            ASSERT_LE(a.lb, 5);
            if (a.lb == 1 || a.lb == 2 || a.lb == 3) {
                EXPECT_EQ(a.fx, 1);
            }
            if (a.lb == 4 || a.lb == 5) {
                EXPECT_EQ(a.fx, 0);
            }
            if (level >= 2) {
                ASSERT_TRUE(chart.contains(a.dm.left(lengths[level - 2]))) << "parent missing";
                const Account& top = chart[a.dm.left(lengths[0])];
                EXPECT_EQ(a.lb, top.lb);
                EXPECT_EQ(a.fx, top.fx);
                EXPECT_EQ(a.hb, top.hb);
            }
        }
    }
}

TEST_F(ShippedCharts, RowsAgreeWithTheirTextSourcesAndSearchCodes) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const QMap<QString, Account> chart = Chart(db, s["zdbh"].toInt());
        const auto source = SourceChart(s["zdbh"]);
        EXPECT_EQ(chart.size(), source.size()) << "lgFrm rows are stale: run mkcharts";
        for (const auto& [dm, mc] : source) {
            SCOPED_TRACE(dm.toStdString());
            ASSERT_TRUE(chart.contains(dm)) << "lgFrm rows are stale: run mkcharts";
            EXPECT_EQ(chart[dm].mc, mc);
            // Search codes of the account's own name, as the account editor gives them: 1012003
            // 信用卡 had its parent's "qthbzj" and could not be found by its own initials.
            const QString py =
                lg::CharSub(mc, 1, 2) == "银行" ? "yh" + lg::GetPyCode(mc, 3, 4) : lg::GetPyCode(mc, 1, 6);
            EXPECT_EQ(chart[dm].py, py);
            EXPECT_EQ(chart[dm].wb, lg::GetWbCode(mc, 1, 6));
        }
    }
}

TEST_F(ShippedCharts, SubjectsAndTransfersAgreeWithTheirTextSources) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const QList<int> zd = {s["zdbh"].toInt()};
        QVector<QPair<QString, QString>> subjects, transfers;
        for (const auto& r : db.Select("select bh,mc from fzkmGL0 where zdbh=? order by id", zd))
            subjects.append({r["bh"], r["mc"]});
        for (const auto& r : db.Select("select bh,zy0 from pzAutoMcGL2_0 where zdbh=? order by id", zd))
            transfers.append({r["bh"], r["zy0"]});
        EXPECT_EQ(subjects, SourceRows("zd" + s["zdbh"] + ".fzkm.tsv")) << "lgFrm rows are stale: run mkcharts";
        QVector<QPair<QString, QString>> source;
        for (const auto& [bh, xh] : SourceRows("zd" + s["zdbh"] + ".transfers.tsv")) source.append({bh, QString()});
        ASSERT_EQ(transfers.size(), source.size()) << "lgFrm rows are stale: run mkcharts";
        for (int i = 0; i < source.size(); ++i) EXPECT_EQ(transfers[i].first, source[i].first);
    }
}

// The shipped carries listed the leaves of the chart one by one, so a detail a bookkeeper added
// later under 管理费用 was never carried and the balance sheet stopped balancing. Each source is now
// the highest account all of whose leaves the carry takes; the sources never overlap.
TEST_F(ShippedCharts, CarriesNameTheHighestAccountsThatHoldOnlyCarriedLeaves) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const int zd = s["zdbh"].toInt();
        const QMap<QString, Account> chart = Chart(db, zd);
        for (const auto& t : db.Select("select bh, zy0, toKjdm from pzAutoMcGL2_0 where zdbh=? order by id", {zd})) {
            SCOPED_TRACE(t["zy0"].toStdString());
            QStringList sources;
            for (const auto& r : db.Select("select fromKjdm from pzAutoDyGL2_0 where zdbh=? and bh=? order by id",
                                           {zd, t["bh"].toInt()}))
                sources << r["fromKjdm"];
            ASSERT_FALSE(sources.isEmpty());
            QSet<QString> carried;  // the leaves the prefix rule of period end takes
            for (const Account& a : chart)
                for (const QString& src : sources)
                    if (a.mj && a.dm.startsWith(src)) {
                        EXPECT_FALSE(carried.contains(a.dm)) << a.dm.toStdString() << " twice";
                        carried.insert(a.dm);
                    }
            EXPECT_FALSE(carried.contains(t["toKjdm"]));
            for (const QString& src : sources) {
                ASSERT_TRUE(chart.contains(src)) << src.toStdString();
                // The account above a source holds a leaf the carry does not take (or there is none).
                QString parent;
                for (const Account& a : chart)
                    if (a.dm != src && src.startsWith(a.dm) && a.dm.size() > parent.size()) parent = a.dm;
                if (parent.isEmpty()) continue;
                bool allCarried = true;
                for (const Account& a : chart)
                    if (a.mj && a.dm.startsWith(parent) && !carried.contains(a.dm)) allCarried = false;
                EXPECT_FALSE(allCarried) << src.toStdString() << " could be " << parent.toStdString();
            }
        }
    }
    // The income and expense carries of the first system name level-1 accounts.
    const int first = systems[0]["zdbh"].toInt();
    QStringList expense;
    for (const auto& r : db.Select("select d.fromKjdm from pzAutoDyGL2_0 d join pzAutoMcGL2_0 m on m.zdbh = d.zdbh "
                                   "and m.bh = d.bh where d.zdbh=? and m.zy0 = '结转本期费用' order by d.id",
                                   {first}))
        expense << r["fromKjdm"];
    EXPECT_TRUE(expense.contains("5602")) << expense.join(",").toStdString();
    for (const QString& e : expense) EXPECT_EQ(e.size(), 4) << e.toStdString();
}

// The self-demo picks the first system, sets attributes on these accounts, books opening
// balances on 1002 and 3001 and types the search codes below into the account picker.
TEST_F(ShippedCharts, FirstSystemHoldsTheAccountsTheDemoUses) {
    ASSERT_FALSE(systems.isEmpty());
    const QMap<QString, Account> chart = Chart(db, systems[0]["zdbh"].toInt());
    for (const QString dm :
         {"1001", "1002", "1122", "1221", "1405", "2202", "2221001", "2241", "3001", "5001", "5602006"}) {
        SCOPED_TRACE(dm.toStdString());
        ASSERT_TRUE(chart.contains(dm));
        EXPECT_TRUE(chart[dm].mj);
    }
    EXPECT_EQ(chart["2221001"].mc, "应交增值税");
    EXPECT_EQ(chart["5602006"].mc, "办公费");
    // The picker lists a leaf account when the typed text starts or occurs in its code, search
    // codes or name.
    const QVector<QPair<QString, QString>> typed = {{"1001", "kcxj"},  {"1405", "kcsp"},  {"2202", "yfzk"},
                                                    {"1122", "yszk"},  {"5001", "zyyws"}, {"2221001", "yjzzs"},
                                                    {"5602006", "bgf"}};
    for (const auto& [dm, search] : typed) {
        SCOPED_TRACE(search.toStdString());
        const Account& a = chart[dm];
        EXPECT_TRUE(a.py.contains(search) || a.wb.contains(search) || a.dm.startsWith(search)) << a.py.toStdString();
    }
}

TEST_F(ShippedCharts, AuxiliarySubjectsCoverCashBankDepartmentCustomerAndSupplier) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const Rows rows = db.Select("select * from fzkmGL0 where zdbh=?", {s["zdbh"].toInt()});
        QMap<int, int> kinds;
        QSet<QString> names;
        for (const auto& r : rows) {
            SCOPED_TRACE(r["mc"].toStdString());
            kinds[r["bh"].toInt()]++;
            EXPECT_FALSE(names.contains(r["bh"] + r["mc"])) << "name twice in its kind";
            names.insert(r["bh"] + r["mc"]);
            EXPECT_FALSE(r["mc"].contains('*') || r["mc"].contains('%'));
            EXPECT_EQ(r["py"], lg::GetPyCode(r["mc"], 1, 8));
            EXPECT_EQ(r["wb"], lg::GetWbCode(r["mc"], 1, 8));
            EXPECT_EQ(r["sx"], "0");
        }
        EXPECT_GE(kinds[1], 2);  // cash and bank
        EXPECT_GE(kinds[6], 1);
        EXPECT_GE(kinds[7], 2);  // a customer and a supplier
    }
}

TEST_F(ShippedCharts, MonthlyTransfersCarryEveryIncomeAndExpenseLeafOnce) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        const int zdbh = s["zdbh"].toInt();
        const QMap<QString, Account> chart = Chart(db, zdbh);
        const Rows heads = db.Select("select * from pzAutoMcGL2_0 where zdbh=? order by xh", {zdbh});
        ASSERT_FALSE(heads.isEmpty());
        QMap<QString, int> carried;  // leaf -> monthly definitions that carry it
        QSet<QString> summaries, numbers;
        for (const auto& h : heads) {
            SCOPED_TRACE(h["zy0"].toStdString());
            EXPECT_EQ(h["LB"], "2");
            EXPECT_FALSE(summaries.contains(h["zy0"]));
            summaries.insert(h["zy0"]);
            EXPECT_FALSE(numbers.contains(h["bh"]));
            numbers.insert(h["bh"]);
            ASSERT_TRUE(chart.contains(h["toKjdm"]));
            EXPECT_TRUE(chart[h["toKjdm"]].mj);
            EXPECT_EQ(chart[h["toKjdm"]].lb, 2);  // profit and net-asset accounts are equity
            EXPECT_TRUE(h["iWhen"] == "0" || h["iWhen"] == "2");
            EXPECT_EQ(h["toUseYe"], "0");
            const Rows lines = db.Select("select * from pzAutoDyGL2_0 where zdbh=? and bh=?", {zdbh, h["bh"].toInt()});
            ASSERT_FALSE(lines.isEmpty());
            bool income = false, expense = false;
            for (const auto& l : lines) {
                const QString from = l["fromKjdm"];
                ASSERT_TRUE(chart.contains(from)) << from.toStdString();
                // A source carries itself and every leaf under it.
                for (const Account& leaf : chart) {
                    if (!leaf.mj || !leaf.dm.startsWith(from)) continue;
                    income = income || leaf.lb == 3;
                    expense = expense || leaf.lb >= 4;
                    if (h["iWhen"] == "0") carried[leaf.dm]++;
                    // Income goes to the credit of the target, expense to its debit.
                    if (leaf.lb == 3) {
                        EXPECT_EQ(h["toKjfx"], "1");
                    }
                    if (leaf.lb == 5) {
                        EXPECT_EQ(h["toKjfx"], "0");
                    }
                }
            }
            EXPECT_FALSE(income && expense);
        }
        for (const Account& a : chart)
            if (a.mj && (a.lb == 3 || a.lb == 5)) {
                EXPECT_EQ(carried.value(a.dm), 1) << a.dm.toStdString();
            }
    }
}

}  // namespace

// ---- The report templates ------------------------------------------------------------------

namespace {

// The report formula language's syntax rules for a formula after its "?" mark.
QString SyntaxFault(const QString& f) {
    if (QString fault = lgtest::FormulaSyntaxFault(f); !fault.isEmpty()) return fault;
    // A call's value may be negative: "-lg(...)" at the start would not compute.
    if (f.startsWith('-')) return "leading minus";
    return {};
}

struct Call {
    QStringList codes;
    int kind = 0;
};

// The terms of a figure formula: signed lg calls and numbers; false for anything else.
bool Terms(const QString& f, QVector<QPair<int, Call>>& calls, double& constant) {
    int i = 0;
    constant = 0;
    while (i < f.size()) {
        int sign = 1;
        if (f[i] == '+' || f[i] == '-') sign = f[i++] == '-' ? -1 : 1;
        if (f.mid(i, 3) == "lg(") {
            const int close = int(f.indexOf(')', i));
            if (close < 0) return false;
            const QStringList args = f.mid(i + 3, close - i - 3).split(',');
            if (args.size() != 2) return false;
            calls.append({sign, {args[0].split(QStringLiteral("或")), args[1].toInt()}});
            i = close + 1;
        } else {
            int j = i;
            while (j < f.size() && (f[j].isDigit() || f[j] == '.')) ++j;
            if (j == i) return false;
            constant += sign * f.mid(i, j - i).toDouble();
            i = j;
        }
    }
    return true;
}

// Leaves that the general formats of the statements leave out: the accounts of banks, insurers,
// brokers, lessors, the common class, and R&D spent in the period (carried to expense).
bool Special(const Account& a) {
    for (const char* mark : {"银行", "保险", "证券", "金融", "租赁", "共同类"})
        if (a.bz.contains(QString::fromUtf8(mark))) return true;
    return a.mc == QStringLiteral("费用化支出") && a.dm.startsWith("5301");
}

// The figures of the books, per leaf, kind and auxiliary subject: lg(code, kind) adds the rows
// of the kind; the per-subject kinds 1xx, 2xx and 3xx take the rows of kind xx by their sign
// (1xx the positive rows, 2xx the negative ones, 3xx the negative ones as a positive amount).
struct Figures {
    QMap<QString, QMap<int, QVector<double>>> byLeaf;  // leaf -> kind -> one figure per subject
    double Of(const Call& c, const QMap<QString, Account>& chart) const {
        const int kind = c.kind < 100 ? c.kind : c.kind % 100, cls = c.kind / 100;
        double sum = 0;
        for (const Account& a : chart) {
            if (!a.mj) continue;
            for (const QString& code : c.codes)
                if (a.dm.startsWith(code)) {
                    for (double v : byLeaf.value(a.dm).value(kind))
                        sum += cls == 0 ? v : cls == 1 ? qMax(v, 0.0) : cls == 2 ? qMin(v, 0.0) : -qMin(v, 0.0);
                    break;
                }
        }
        return sum;
    }
    // The leaf's figure of the kind, all its subjects together.
    double Total(const QString& leaf, int kind) const {
        double sum = 0;
        for (double v : byLeaf.value(leaf).value(kind)) sum += v;
        return sum;
    }
};

double Evaluate(const QString& formula, const Figures& fig, const QMap<QString, Account>& chart) {
    QVector<QPair<int, Call>> calls;
    double value = 0;
    EXPECT_TRUE(Terms(formula, calls, value)) << formula.toStdString();
    for (const auto& [sign, call] : calls) value += sign * fig.Of(call, chart);
    return value;
}

// Figures that balance: random balances (kinds 1 and 6) of one to three auxiliary subjects on
// every balance-sheet leaf, some against the leaf's normal side, with the plug account making
// debits equal credits, and random movements of the income (credit kinds 3, 5, 11) and expense
// leaves (debit kinds 2, 4, 10) and of restricted net assets. The leaves of the special trades
// take part when the balance sheet names them (named: the codes of its formulas).
Figures RandomFigures(const QMap<QString, Account>& chart, const QString& plug, quint32 seed,
                      const QSet<QString>& named = {}) {
    Figures fig;
    quint32 state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double((state >> 8) % 100000) / 100.0;
    };
    auto isNamed = [&named](const Account& a) {
        for (const QString& code : named)
            if (a.dm.startsWith(code)) return true;
        return false;
    };
    for (int kind : {1, 6}) {
        double debit = 0, credit = 0;
        for (const Account& a : chart) {
            if (!a.mj || (Special(a) && !isNamed(a)) || a.lb == 3 || a.lb == 5 || a.dm == plug) continue;
            const int subjects = 1 + int(next()) % 3;
            for (int k = 0; k < subjects; ++k) {
                const double v = int(next()) % 4 == 0 ? -next() : next();
                fig.byLeaf[a.dm][kind].append(v);
                (a.fx == 0 ? debit : credit) += v;
            }
        }
        fig.byLeaf[plug][kind] = {debit - credit};
    }
    for (const Account& a : chart) {
        if (!a.mj || Special(a) || a.mc == QStringLiteral("以前年度损益调整")) continue;
        if (a.lb == 3)
            for (int kind : {3, 5, 11}) fig.byLeaf[a.dm][kind] = {next()};
        if (a.lb == 5 || (a.lb == 2 && a.mc == QStringLiteral("限定性净资产")))
            for (int kind : {2, 4, 10}) fig.byLeaf[a.dm][kind] = {next()};
    }
    return fig;
}

// The formula cells of the row whose label (trimmed) satisfies the test, left to right after
// the label, up to the next label.
QStringList RowFormulas(const plat::sheet::Sheet& sh, const std::function<bool(const QString&)>& label) {
    const auto used = sh.Used();
    for (int r = used.firstRow; r <= used.lastRow; ++r)
        for (int c = used.firstCol; c <= used.lastCol; ++c) {
            if (!label(sh.Text(r, c).trimmed())) continue;
            QStringList out;
            for (int k = c + 1; k <= used.lastCol; ++k) {
                const QString t = sh.Text(r, k);
                if (t.startsWith('?')) out.append(t.mid(1));
                else if (!t.isEmpty() && !t.at(0).isDigit()) break;  // the next table's label
            }
            return out;
        }
    return {};
}

// One line of a statement's table: its label as written (indent included) and the formulas of
// its figure columns, left to right (empty where the line has no figure).
struct StatementLine {
    QString label;
    QStringList formulas;
};

// The tables of a sheet, left to right, from their first heading (a label ending in "：") down to
// the last row before one without a label. A table's figure columns are those between its label
// column and the next table's that hold formulas in those rows.
QVector<QVector<StatementLine>> StatementTables(const plat::sheet::Sheet& sh) {
    const auto used = sh.Used();
    int top = 0;
    QVector<int> labelCols;
    for (int r = used.firstRow; r <= used.lastRow && labelCols.isEmpty(); ++r)
        for (int c = used.firstCol; c <= used.lastCol; ++c)
            if (sh.Text(r, c).endsWith(QStringLiteral("："))) {
                top = r;
                labelCols.append(c);
            }
    QVector<QVector<StatementLine>> tables;
    for (int t = 0; t < labelCols.size(); ++t) {
        const int first = labelCols[t], last = t + 1 < labelCols.size() ? labelCols[t + 1] - 1 : used.lastCol;
        int bottom = top;
        while (bottom < used.lastRow && !sh.Text(bottom + 1, first).isEmpty()) ++bottom;
        QVector<int> figCols;
        for (int c = first + 1; c <= last; ++c)
            for (int r = top; r <= bottom; ++r)
                if (sh.Text(r, c).startsWith('?')) {
                    figCols.append(c);
                    break;
                }
        QVector<StatementLine> lines;
        for (int r = top; r <= bottom; ++r) {
            StatementLine line{sh.Text(r, first), {}};
            for (int c : figCols) line.formulas.append(sh.Text(r, c).mid(1));
            lines.append(line);
        }
        tables.append(lines);
    }
    return tables;
}

// The account codes that the formulas of a sheet name.
QSet<QString> NamedCodes(const plat::sheet::Sheet& sh) {
    QSet<QString> codes;
    for (const auto& table : StatementTables(sh))
        for (const StatementLine& line : table)
            for (const QString& f : line.formulas) {
                QVector<QPair<int, Call>> calls;
                double constant = 0;
                if (Terms(f, calls, constant))
                    for (const auto& call : calls)
                        for (const QString& code : call.second.codes) codes.insert(code);
            }
    return codes;
}

class ShippedTemplates : public ShippedCharts {
protected:
    bool Load(plat::sheet::Workbook& book, const QMap<QString, QString>& system) {
        const QString path = QString(LG_GEN_DIR) + "/" + system["bbXls"];
        const auto r = book.Load(path);
        EXPECT_TRUE(r.ok) << path.toStdString() << ": " << r.error.toStdString();
        return r.ok;
    }

    // Runs the check on the balance sheet of every system, with its chart and the account that
    // takes up the difference of random books (so that they balance).
    using BalanceSheetCheck =
        std::function<void(const QMap<QString, Account>& chart, const plat::sheet::Sheet& sheet, const QString& plug)>;
    void ForEachBalanceSheet(const BalanceSheetCheck& check) {
        const QMap<QString, QString> plugs = {{"1", "3001"}, {"3", "4001"}, {"5", "4001"}, {"51", "3101"}};
        for (const auto& s : systems) {
            SCOPED_TRACE(s["mc"].toStdString());
            plat::sheet::Workbook book;
            if (!Load(book, s)) continue;
            const auto* sheet = book.FindSheet("资产负债表");
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(plugs.contains(s["zdbh"]));
            check(Chart(db, s["zdbh"].toInt()), *sheet, plugs[s["zdbh"]]);
        }
    }
};

TEST_F(ShippedTemplates, FormulasParseAndNameAccountsOfTheirSystem) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        plat::sheet::Workbook book;
        if (!Load(book, s)) continue;
        const QMap<QString, Account> chart = Chart(db, s["zdbh"].toInt());
        int formulas = 0;
        for (int i = 1; i <= book.SheetCount(); ++i) {
            const auto& sh = book.SheetAt(i);
            const auto used = sh.Used();
            for (int r = used.firstRow; r <= used.lastRow; ++r)
                for (int c = used.firstCol; c <= used.lastCol; ++c) {
                    const QString t = sh.Text(r, c).trimmed();
                    if (!t.startsWith('?')) continue;
                    const QString f = t.mid(1);
                    SCOPED_TRACE((sh.Name() + " " + plat::sheet::CellName(r, c) + " " + f).toStdString());
                    ++formulas;
                    EXPECT_EQ(SyntaxFault(f), "");
                    EXPECT_LE(plat::GbkLength(f), 1000);
                    if (!f.startsWith("lg(") && !f.startsWith("0-lg(")) continue;
                    // Figures are right-aligned amounts.
                    EXPECT_EQ(sh.CellStyle(r, c).numberFormat, plat::sheet::kAmountFormat);
                    QVector<QPair<int, Call>> calls;
                    double constant = 0;
                    ASSERT_TRUE(Terms(f, calls, constant));
                    for (const auto& call : calls)
                        for (const QString& code : call.second.codes)
                            EXPECT_TRUE(chart.contains(code)) << code.toStdString();
                }
        }
        EXPECT_GT(formulas, 60);
        ASSERT_GE(book.SheetCount(), 2);
        EXPECT_EQ(book.SheetAt(1).Name(), "资产负债表");
    }
}

TEST_F(ShippedTemplates, BalanceSheetsBalanceForAnyBalancedBooks) {
    ForEachBalanceSheet([](const QMap<QString, Account>& chart, const plat::sheet::Sheet& sheet, const QString& plug) {
        const QStringList assets = RowFormulas(sheet, [](const QString& l) { return l == "资产总计"; });
        const QStringList claims =
            RowFormulas(sheet, [](const QString& l) { return l.endsWith("总计") && l != "资产总计"; });
        ASSERT_EQ(assets.size(), 2);
        ASSERT_EQ(claims.size(), 2);
        for (quint32 seed : {1u, 7u, 2024u}) {
            const Figures fig = RandomFigures(chart, plug, seed, NamedCodes(sheet));
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(Evaluate(assets[k], fig, chart), Evaluate(claims[k], fig, chart), 0.005)
                    << assets[k].toStdString();
        }
    });
}

// Each section total of a balance sheet (流动资产合计 under 流动资产：) is the sum of the items of
// its section, and each other total the sum of the sections before it, whatever the signs of
// the subjects' balances: so the totals take the items as reclassified by sign, not the
// accounts' net balances. An item "减：…" is subtracted; the parts of a net item (固定资产原价,
// 减：累计折旧) and the lines under an item ("其中：…") are not added.
TEST_F(ShippedTemplates, BalanceSheetTotalsAddTheirItems) {
    const QStringList parts = {QStringLiteral("固定资产原价"), QStringLiteral("减：累计折旧")};
    ForEachBalanceSheet([&](const QMap<QString, Account>& chart, const plat::sheet::Sheet& sheet, const QString& plug) {
        const auto tables = StatementTables(sheet);
        ASSERT_EQ(tables.size(), 2);
        const Figures fig = RandomFigures(chart, plug, 11, NamedCodes(sheet));
        int totals = 0;
        for (const auto& table : tables)
            for (int k = 0; k < table.first().formulas.size(); ++k) {
                auto value = [&](const StatementLine& l) {
                    return l.formulas[k].isEmpty() ? 0.0 : Evaluate(l.formulas[k], fig, chart);
                };
                double items = 0, sections = 0;
                bool pending = false;
                QString heading;
                for (const StatementLine& line : table) {
                    SCOPED_TRACE(line.label.toStdString());
                    const QString label = line.label.trimmed();
                    if (label.endsWith(QStringLiteral("："))) {
                        if (pending) sections += items;
                        heading = label.chopped(1);
                        items = 0;
                        pending = false;
                    } else if (pending && label == heading + QStringLiteral("合计")) {
                        EXPECT_NEAR(value(line), items, 0.005);
                        ++totals;
                        sections += value(line);
                        items = 0;
                        pending = false;
                    } else if (label.endsWith(QStringLiteral("合计")) || label.endsWith(QStringLiteral("总计"))) {
                        if (pending) sections += items;
                        EXPECT_NEAR(value(line), sections, 0.005);
                        ++totals;
                        sections = value(line);
                        items = 0;
                        pending = false;
                    } else if (!line.label.startsWith(QStringLiteral("　　")) && !parts.contains(label)) {
                        items += label.startsWith(QStringLiteral("减：")) ? -value(line) : value(line);
                        pending = true;
                    }
                }
            }
        EXPECT_GE(totals, 12);
    });
}

// Receivables and payables show by the side of each subject's balance: a customer who paid in
// advance stands under 预收 and a supplier paid in advance under 预付, one balance against the
// other never netted. Each case books 300 on the account's normal side for one subject and 100
// against it for another, in both columns, and reads the two items.
TEST_F(ShippedTemplates, OppositeBalancesShowUnderTheirPartnerItem) {
    struct Case {
        const char* zdbh;
        const char* account;
        const char* normal;    // the item of a balance on the account's normal side
        const char* opposite;  // the item of a balance against it
    } cases[] = {
        {"1", "1122", "应收账款", "预收账款"},         {"1", "2203", "预收账款", "应收账款"},
        {"1", "1123", "预付账款", "应付账款"},         {"1", "2202", "应付账款", "预付账款"},
        {"3", "1122", "应收账款", "预收款项"},         {"3", "2203", "预收款项", "应收账款"},
        {"3", "1123", "预付款项", "应付账款"},         {"3", "2202", "应付账款", "预付款项"},
        {"3", "1221", "其他应收款", "其他应付款"},     {"3", "2241", "其他应付款", "其他应收款"},
        {"3", "3101", "衍生金融资产", "衍生金融负债"}, {"5", "1122", "应收账款", "预收款项"},
        {"5", "2203", "预收款项", "应收账款"},         {"5", "1123", "预付款项", "应付账款"},
        {"5", "2202", "应付账款", "预付款项"},         {"5", "1221", "其他应收款", "其他应付款"},
        {"5", "2241", "其他应付款", "其他应收款"},     {"5", "1141", "合同资产", "合同负债"},
        {"5", "2204", "合同负债", "合同资产"},         {"5", "3101", "衍生金融资产", "衍生金融负债"},
    };
    QSet<QString> tried;
    for (const Case& c : cases) {
        const auto system =
            std::find_if(systems.begin(), systems.end(), [&](const auto& s) { return s["zdbh"] == c.zdbh; });
        if (system == systems.end()) continue;
        SCOPED_TRACE(((*system)["mc"] + " " + c.account).toStdString());
        tried.insert(c.zdbh);
        plat::sheet::Workbook book;
        if (!Load(book, *system)) continue;
        const QMap<QString, Account> chart = Chart(db, QString(c.zdbh).toInt());
        ASSERT_TRUE(chart.contains(c.account) && chart[c.account].mj);
        const auto* sheet = book.FindSheet("资产负债表");
        ASSERT_NE(sheet, nullptr);
        Figures fig;
        for (int kind : {1, 6}) fig.byLeaf[c.account][kind] = {300, -100};
        const QStringList normal =
            RowFormulas(*sheet, [&](const QString& l) { return l == QString::fromUtf8(c.normal); });
        const QStringList opposite =
            RowFormulas(*sheet, [&](const QString& l) { return l == QString::fromUtf8(c.opposite); });
        ASSERT_EQ(normal.size(), 2);
        ASSERT_EQ(opposite.size(), 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(Evaluate(normal[k], fig, chart), 300, 0.005) << normal[k].toStdString();
            EXPECT_NEAR(Evaluate(opposite[k], fig, chart), 100, 0.005) << opposite[k].toStdString();
        }
    }
    EXPECT_TRUE(tried.contains("1") && tried.contains("3") && tried.contains("5"));
}

TEST_F(ShippedTemplates, ProfitAndNetAssetChangeTakeEveryIncomeAndExpense) {
    for (const auto& s : systems) {
        SCOPED_TRACE(s["mc"].toStdString());
        plat::sheet::Workbook book;
        if (!Load(book, s)) continue;
        const QMap<QString, Account> chart = Chart(db, s["zdbh"].toInt());
        const bool nonProfit = s["zdbh"] == "51";
        const auto* sheet = book.SheetCount() >= 2 ? &book.SheetAt(2) : nullptr;
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Name(), nonProfit ? "业务活动表" : "利润表");
        const QStringList cells = RowFormulas(
            *sheet, [&](const QString& l) { return l.startsWith(nonProfit ? "四、净资产变动额" : "四、净利润"); });
        ASSERT_EQ(cells.size(), nonProfit ? 6 : 2);
        const Figures fig = RandomFigures(chart, "", 99);
        for (int k = 0; k < cells.size(); ++k) {
            SCOPED_TRACE(cells[k].toStdString());
            QVector<QPair<int, Call>> calls;
            double constant = 0;
            ASSERT_TRUE(Terms(cells[k], calls, constant));
            int credit = 0, debit = 0;
            for (const auto& c : calls) (c.second.kind % 2 ? credit : debit) = c.second.kind;
            double expected = 0;
            for (const Account& a : chart) {
                if (!a.mj) continue;
                if (a.lb == 3) expected += fig.Total(a.dm, credit);
                if (a.lb == 5) expected -= fig.Total(a.dm, debit);
            }
            if (nonProfit && k % 3 != 2) continue;  // the restricted split is checked below
            EXPECT_NEAR(Evaluate(cells[k], fig, chart), expected, 0.005);
        }
        if (nonProfit) {
            for (int k = 0; k < 6; k += 3)
                EXPECT_NEAR(Evaluate(cells[k], fig, chart) + Evaluate(cells[k + 1], fig, chart),
                            Evaluate(cells[k + 2], fig, chart), 0.005);
        }
    }
}

}  // namespace
