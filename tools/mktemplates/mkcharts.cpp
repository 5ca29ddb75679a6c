// Makes the template rows of lgFrm.mdb from the text sources of the accounting systems:
// resources/charts/systems.tsv lists the systems; for each system n, zd<n>.accounts.tsv holds its
// chart, zd<n>.fzkm.tsv its auxiliary subjects, zd<n>.transfers.tsv its period-end transfers and
// zd<n>.memo.txt its explanation. Levels, leaf flags, inherited categories and the search codes
// are worked out here, so the texts hold only what the standards publish.
//   mkcharts --charts DIR --out DIR [--check]
// writes DIR/50_systems.sql and DIR/5k_zd<n>.sql (k = 1, 2, ... in list order). With --check
// nothing is written; the exit code is 1 when a file differs from what would be written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "core/MyPyWb.h"
#include "platform/text/Gbk.h"
#include "tools/common/TextSource.h"

namespace {

struct Fail {
    QString what;
};

[[noreturn]] void Throw(const QString& file, int line, const QString& what) {
    throw Fail{QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)};
}

using Row = lgtool::SourceLine;

// The non-comment lines of a tab-separated text, cut into cells.
QVector<Row> ReadTsv(const QString& path) {
    auto rows = lgtool::ReadSourceLines(path);
    if (!rows) throw Fail{QStringLiteral("cannot read %1").arg(path)};
    return *rows;
}

QString Cell(const Row& r, int i) { return i < r.cells.size() ? r.cells[i].trimmed() : QString(); }

QString Quote(const QString& s) {
    QString q = s;
    q.replace('\'', QStringLiteral("''"));
    return '\'' + q + '\'';
}

struct System {
    QString xh, zdbh, mc, kjgs, bbXls;
};

struct Account {
    QString dm, mc, bz;
    int lb = -1, fx = -1, jc = 1;
    bool hb = false, mj = true;
};

const QStringList kCategories = {"资产", "负债", "权益", "收入", "成本", "费用"};

QVector<int> CumulativeLengths(const QString& kjgs) {
    QVector<int> lengths;
    int sum = 0;
    for (QChar c : kjgs) {
        sum += c.digitValue();
        lengths.append(sum);
    }
    return lengths;
}

QVector<Account> ReadChart(const QString& path, const System& sys) {
    const QVector<int> lengths = CumulativeLengths(sys.kjgs);
    QVector<Account> chart;
    QMap<QString, int> byCode;
    for (const Row& r : ReadTsv(path)) {
        Account a;
        a.dm = Cell(r, 0);
        a.mc = Cell(r, 1);
        a.bz = Cell(r, 5);
        const int level = lengths.indexOf(int(a.dm.size())) + 1;
        if (a.dm.isEmpty() || a.mc.isEmpty()) Throw(path, r.line, "code and name are required");
        for (QChar c : a.dm)
            if (!c.isDigit()) Throw(path, r.line, "code " + a.dm + " is not all digits");
        if (level == 0) Throw(path, r.line, "code " + a.dm + " does not fit the structure " + sys.kjgs);
        if (byCode.contains(a.dm)) Throw(path, r.line, "code " + a.dm + " twice");
        if (plat::GbkLength(a.mc) > 30) Throw(path, r.line, "name " + a.mc + " longer than 30 bytes");
        if (plat::GbkLength(a.bz) > 20) Throw(path, r.line, "remark " + a.bz + " longer than 20 bytes");
        a.jc = level;
        const QString lb = Cell(r, 2), fx = Cell(r, 3), hb = Cell(r, 4);
        if (level == 1) {
            a.lb = int(kCategories.indexOf(lb));
            if (a.lb < 0) Throw(path, r.line, "category " + lb + " of " + a.dm);
            if (fx != QStringLiteral("借") && fx != QStringLiteral("贷"))
                Throw(path, r.line, "side " + fx + " of " + a.dm);
            a.fx = fx == QStringLiteral("贷") ? 1 : 0;
            if (!hb.isEmpty() && hb != QStringLiteral("是")) Throw(path, r.line, "monetary flag " + hb + " of " + a.dm);
            a.hb = !hb.isEmpty();
            // The chart rule every account set keeps: liabilities, equity and income on the credit
            // side, cost and expense on the debit side.
            if ((a.lb == 1 || a.lb == 2 || a.lb == 3) && a.fx != 1) Throw(path, r.line, a.dm + " must be 贷");
            if ((a.lb == 4 || a.lb == 5) && a.fx != 0) Throw(path, r.line, a.dm + " must be 借");
        } else {
            if (!lb.isEmpty() || !fx.isEmpty() || !hb.isEmpty())
                Throw(path, r.line, "detail " + a.dm + " takes category, side and flag from level 1");
            const QString parent = a.dm.left(lengths[level - 2]);
            if (!byCode.contains(parent)) Throw(path, r.line, "parent " + parent + " of " + a.dm + " missing");
            const Account& p = chart[byCode[parent]];
            a.lb = p.lb;
            a.fx = p.fx;
            a.hb = p.hb;
            chart[byCode[parent]].mj = false;
        }
        byCode.insert(a.dm, int(chart.size()));
        chart.append(a);
    }
    return chart;
}

struct Transfer {
    int bh = 0, xh = 0, iWhen = 0, toKjfx = 0, toUseYe = 0;
    QString zy0, toKjdm;
    QStringList sources;  // in code order, each the highest account all of whose leaves are carried
};

// The leaves (in code order) named by the highest accounts that hold only chosen leaves: period end
// carries a source and every leaf under it, so a detail account that a bookkeeper adds later under
// such an account is carried too, and the same leaves are carried as listed, in the same order.
QStringList CoveringAccounts(const QStringList& leaves, const QVector<Account>& chart) {
    const QSet<QString> chosen(leaves.begin(), leaves.end());
    auto allChosen = [&](const QString& code) {
        for (const Account& a : chart)
            if (a.mj && a.dm.startsWith(code) && !chosen.contains(a.dm)) return false;
        return true;
    };
    QStringList out;
    for (const QString& leaf : leaves) {
        if (!out.isEmpty() && leaf.startsWith(out.last())) continue;
        QString best = leaf;
        for (const Account& a : chart)  // parents come before their details, so the first fit is the highest
            if (!a.mj && leaf.startsWith(a.dm) && a.dm != leaf && allChosen(a.dm)) {
                best = a.dm;
                break;
            }
        out << best;
    }
    return out;
}

bool TermMatches(const QString& term, const Account& a) {
    if (term.startsWith("lb=")) return a.lb == term.mid(3).toInt();
    if (term.startsWith("dm=")) return a.dm.startsWith(term.mid(3));
    if (term.startsWith("mc=")) return a.mc == term.mid(3);
    return false;
}

QVector<Transfer> ReadTransfers(const QString& path, const QVector<Account>& chart) {
    QVector<Transfer> list;
    QSet<QString> summaries;
    for (const Row& r : ReadTsv(path)) {
        Transfer t;
        t.bh = Cell(r, 0).toInt();
        t.xh = Cell(r, 1).toInt();
        t.zy0 = Cell(r, 2);
        t.iWhen = Cell(r, 3).toInt();
        t.toKjdm = Cell(r, 4);
        t.toKjfx = Cell(r, 5).toInt();
        t.toUseYe = Cell(r, 6).toInt();
        if (t.bh <= 0 || t.zy0.isEmpty()) Throw(path, r.line, "number and summary are required");
        if (plat::GbkLength(t.zy0) > 40) Throw(path, r.line, "summary longer than 40 bytes");
        if (summaries.contains(t.zy0)) Throw(path, r.line, "summary " + t.zy0 + " twice");
        summaries.insert(t.zy0);
        auto target = std::find_if(chart.begin(), chart.end(), [&](const Account& a) { return a.dm == t.toKjdm; });
        if (target == chart.end() || !target->mj) Throw(path, r.line, "target " + t.toKjdm + " is no leaf account");
        const QStringList terms = Cell(r, 7).split(' ', Qt::SkipEmptyParts);
        bool income = false, expense = false;
        for (const Account& a : chart) {
            if (!a.mj || a.dm == t.toKjdm) continue;
            bool in = false, out = false;
            for (const QString& term : terms) {
                if (term.startsWith('-')) out = out || TermMatches(term.mid(1), a);
                else in = in || TermMatches(term, a);
            }
            if (!in || out) continue;
            t.sources.append(a.dm);
            income = income || a.lb == 3;
            expense = expense || a.lb == 4 || a.lb == 5;
        }
        if (t.sources.isEmpty()) Throw(path, r.line, "no source account for " + t.zy0);
        t.sources = CoveringAccounts(t.sources, chart);
        // The definition editor refuses such a mix, since the transfer would come out wrong.
        if (income && expense) Throw(path, r.line, t.zy0 + " mixes income and expense accounts");
        list.append(t);
    }
    return list;
}

QString SystemsSql(const QVector<System>& systems, const QString& chartsDir) {
    QString sql =
        "-- The accounting systems. Made by mkcharts from resources/charts/; edit those texts, not this file.\n";
    for (const System& s : systems) {
        QFile f(chartsDir + "/zd" + s.zdbh + ".memo.txt");
        if (!f.open(QIODevice::ReadOnly)) throw Fail{"cannot read " + f.fileName()};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        for (QString& l : lines)
            if (l.endsWith('\r')) l.chop(1);
        sql += QStringLiteral("INSERT INTO zdGL0(xh,zdbh,mc,kjgs,bbXls,memo) VALUES(%1,%2,%3,%4,%5,%6);\n")
                   .arg(Quote(s.xh), s.zdbh, Quote(s.mc), Quote(s.kjgs), Quote(s.bbXls), Quote(lines.join("[\\]")));
    }
    return sql;
}

QString SystemSql(const System& s, const QString& chartsDir) {
    const QString base = chartsDir + "/zd" + s.zdbh;
    const QVector<Account> chart = ReadChart(base + ".accounts.tsv", s);
    QString sql = QStringLiteral(
                      "-- %1: chart of accounts, auxiliary subjects and period-end transfers.\n"
                      "-- Made by mkcharts from resources/charts/zd%2.*; edit those texts, not this file.\n")
                      .arg(s.mc, s.zdbh);
    for (const Account& a : chart)
        sql += QStringLiteral(
                   "INSERT INTO kjkmGL0(zdbh,dm,mc,py,wb,jc,mj,lb,fx,sx,hb,bz) "
                   "VALUES(%1,%2,%3,%4,%5,%6,%7,%8,%9,0,%10,%11);\n")
                   .arg(s.zdbh, Quote(a.dm), Quote(a.mc), Quote(lg::KmPyCode(a.mc)), Quote(lg::KmWbCode(a.mc)))
                   .arg(a.jc)
                   .arg(a.mj ? 1 : 0)
                   .arg(a.lb)
                   .arg(a.fx)
                   .arg(a.hb ? 1 : 0)
                   .arg(Quote(a.bz));
    const QString fzPath = base + ".fzkm.tsv";
    for (const Row& r : ReadTsv(fzPath)) {
        const int bh = Cell(r, 0).toInt();
        const QString mc = Cell(r, 1), dwmc = Cell(r, 2), bz = Cell(r, 3);
        if (bh != 1 && bh != 3 && bh != 5 && bh != 6 && bh != 7 && bh != 13)
            Throw(fzPath, r.line, "kind " + Cell(r, 0));
        if (mc.isEmpty() || mc.contains('*') || mc.contains('%') || plat::GbkLength(mc) > 50)
            Throw(fzPath, r.line, "name " + mc);
        if (plat::GbkLength(bz) > 40) Throw(fzPath, r.line, "remark longer than 40 bytes");
        sql +=
            QStringLiteral("INSERT INTO fzkmGL0(zdbh,bh,mc,py,wb,sx,dwmc,bz) VALUES(%1,%2,%3,%4,%5,0,%6,%7);\n")
                .arg(s.zdbh)
                .arg(bh)
                .arg(Quote(mc), Quote(lg::GetPyCode(mc, 1, 8)), Quote(lg::GetWbCode(mc, 1, 8)), Quote(dwmc), Quote(bz));
    }
    for (const Transfer& t : ReadTransfers(base + ".transfers.tsv", chart)) {
        sql += QStringLiteral(
                   "INSERT INTO pzAutoMcGL2_0(zdbh,xh,bh,LB,zy0,fjs,iWhere,iWhen,toKjdm,toKjfx,toFzdm1,toUseYe) "
                   "VALUES(%1,%2,%3,'2',%4,0,0,%5,%6,%7,0,%8);\n")
                   .arg(s.zdbh)
                   .arg(t.xh)
                   .arg(t.bh)
                   .arg(Quote(t.zy0))
                   .arg(t.iWhen)
                   .arg(Quote(t.toKjdm))
                   .arg(t.toKjfx)
                   .arg(t.toUseYe);
        for (const QString& from : t.sources)
            sql += QStringLiteral("INSERT INTO pzAutoDyGL2_0(zdbh,bh,fromKjdm,fromFzdm1) VALUES(%1,%2,%3,0);\n")
                       .arg(s.zdbh)
                       .arg(t.bh)
                       .arg(Quote(from));
    }
    return sql;
}

QVector<System> ReadSystems(const QString& chartsDir) {
    QVector<System> systems;
    const QString path = chartsDir + "/systems.tsv";
    for (const Row& r : ReadTsv(path)) {
        System s{Cell(r, 0), Cell(r, 1), Cell(r, 2), Cell(r, 3), Cell(r, 4)};
        bool numeric = false;
        s.zdbh.toInt(&numeric);
        if (!numeric) Throw(path, r.line, "system number " + s.zdbh);
        const QVector<int> lengths = CumulativeLengths(s.kjgs);
        if (s.kjgs.size() < 2 || s.kjgs.size() > 8 || s.kjgs.contains('0') || lengths.isEmpty() || lengths.last() > 20)
            Throw(path, r.line, "code structure " + s.kjgs);
        systems.append(s);
    }
    return systems;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString charts, out;
    bool check = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--charts" && i + 1 < args.size()) charts = args[++i];
        else if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else if (args[i] == "--check") check = true;
    }
    if (charts.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: mkcharts --charts DIR --out DIR [--check]\n");
        return 2;
    }
    try {
        const QVector<System> systems = ReadSystems(charts);
        QMap<QString, QString> files;
        files.insert("50_systems.sql", SystemsSql(systems, charts));
        for (int k = 0; k < systems.size(); ++k)
            files.insert(QStringLiteral("5%1_zd%2.sql").arg(k + 1).arg(systems[k].zdbh), SystemSql(systems[k], charts));
        bool same = true;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile f(out + "/" + it.key());
            const QByteArray text = it.value().toUtf8();
            if (check) {
                if (!f.open(QIODevice::ReadOnly) || f.readAll() != text) {
                    std::fprintf(stderr, "mkcharts: %s is out of date\n", qPrintable(it.key()));
                    same = false;
                }
            } else if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
                std::fprintf(stderr, "mkcharts: cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
        return same ? 0 : 1;
    } catch (const Fail& f) {
        std::fprintf(stderr, "mkcharts: %s\n", qPrintable(f.what));
        return 1;
    }
}
