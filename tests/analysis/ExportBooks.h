#pragma once
// The hand-computed books of tests/ledgers/books with what the full-set export needs beside them:
// journal accounts of attribute 1 and 2 with a cash box, a bank account and a foreign-currency
// holder (June), a goods account of attribute 4 and one of attribute 3 (June), and vouchers of
// 7, 5 and 2 lines for the voucher blocks (July to September). The export's job points at an
// empty folder of its own.
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "analysis/MyQtExp2Books.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"

namespace lgtest {

class ExportBooks : public LedgerBooks {
public:
    enum { kCashBox = 11, kBank = 12, kDollars = 13, kSteel = 21, kStuff = 22 };

    ExportBooks() {
        const struct {
            const char* dm;
            const char* mc;
            int sx;
        } accounts[] = {
            {"1012", "现金户头", 1}, {"1013", "银行日记", 2}, {"1405", "库存商品", 4}, {"1403", "原材料", 3}};
        for (const auto& a : accounts)
            Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values(?, ?, 0, ?, 1, 1)",
                 {a.dm, QString::fromUtf8(a.mc), a.sx});
        const struct {
            int id, bh, sx;
            const char *mc, *py, *dwmc;
        } subjects[] = {{kCashBox, 1, 0, "现金柜", "xjg", ""},
                        {kBank, 2, 0, "基本户", "jbh", ""},
                        {kDollars, 2, 1, "美元户", "myh", ""},
                        {kSteel, 3, 0, "钢材", "gc", "吨"},
                        {kStuff, 3, 0, "原料", "yl", ""}};
        for (const auto& s : subjects)
            Exec("insert into fzkmGL(id, bh, mc, sx, py, dwmc) values(?, ?, ?, ?, ?, ?)",
                 {s.id, s.bh, QString::fromUtf8(s.mc), s.sx, s.py, QString::fromUtf8(s.dwmc)});
        Voucher(6, 1, {{"1012", kCashBox, 300, 0}, {"1013", kBank, 0, 300}});
        Voucher(6, 2, {{"1012", kDollars, 650, 0, 100, 6.5}, {"1013", kDollars, 0, 650, 100, 6.5}});
        Voucher(6, 3, {{"1405", kSteel, 1000, 0, 4, 250}, {"1403", kStuff, 0, 1000}});
        Voucher(7, 1,
                {{"1001", 0, 1, 0},
                 {"1001", 0, 2, 0},
                 {"1001", 0, 3, 0},
                 {"1001", 0, 4, 0},
                 {"1001", 0, 5, 0},
                 {"1001", 0, 6, 0},
                 {"6001", 0, 0, 21}});
        Voucher(8, 1, {{"1001", 0, 1, 0}, {"1001", 0, 2, 0}, {"1001", 0, 3, 0}, {"1001", 0, 4, 0}, {"6001", 0, 0, 10}});
        Voucher(9, 1,
                {{"1001", 0, 1, 0},
                 {"1001", 0, 2, 0},
                 {"1001", 0, 3, 0},
                 {"1001", 0, 4, 0},
                 {"1001", 0, 5, 0},
                 {"1001", 0, 6, 0},
                 {"6001", 0, 0, 21}});
        Voucher(9, 2, {{"1001", 0, 8, 0}, {"6001", 0, 0, 8}});
        // The lines keep the subject's currency flag as entry stores it.
        Exec("update pzGL set fzsx = coalesce((select sx from fzkmGL where id = pzGL.fzdm1), 0)", {});
        job.zt = {QString::fromUtf8(kDb), 1, QStringLiteral("测试账套"), QStringLiteral("某某商贸有限公司")};
        job.yearText = QStringLiteral("2024");
        job.folder = out.path() + QLatin1Char('/');
        job.reportDir = lg::ReportDir;
        job.settings = lg::ExpAllDefaults();
    }

    // The workbook of one kind, written for the months.
    lg::ExpBookResult Write(const std::function<lg::ExpBookResult(lg::ExpZtRun&)>& write, int month1 = 1,
                            int month2 = 12) {
        job.month1 = month1;
        job.month2 = month2;
        lg::ExpZtRun run(job);
        QString error;
        EXPECT_TRUE(run.Open(error)) << error.toStdString();
        EXPECT_TRUE(run.LoadActivity(error)) << error.toStdString();
        return write(run);
    }

    QStringList Files() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    static QJsonObject Read(const QString& path) {
        QString error;
        QJsonObject o = ReadWithOpenpyxl(path, &error);
        EXPECT_FALSE(o.isEmpty()) << error.toStdString();
        return o;
    }
    static QJsonObject SheetNamed(const QJsonObject& book, const QString& name) {
        for (const auto& s : book["sheets"].toArray())
            if (s.toObject()["name"].toString() == name) return s.toObject();
        ADD_FAILURE() << "no sheet " << name.toStdString();
        return {};
    }
    static QJsonObject SheetAt(const QJsonObject& book, int index) {
        return book["sheets"].toArray().at(index).toObject();
    }
    static QStringList SheetNames(const QJsonObject& book) {
        QStringList names;
        for (const auto& s : book["sheets"].toArray()) names << s.toObject()["name"].toString();
        return names;
    }
    static QJsonObject Cell(const QJsonObject& sheet, const QString& name) {
        return sheet["cells"].toObject()[name].toObject();
    }
    static QJsonValue Value(const QJsonObject& sheet, const QString& name) { return Cell(sheet, name)["value"]; }

    QTemporaryDir out;
    lg::ExpJob job;
};

}  // namespace lgtest
