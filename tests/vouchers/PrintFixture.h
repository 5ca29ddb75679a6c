#pragma once
// An installation with one account set whose vouchers the print tests print: a few accounts, an
// auxiliary subject, and vouchers of given line counts written through the write runner, the
// print settings at their defaults and the font of fonts-wqy-microhei registered by its file, so
// that what is drawn does not depend on the other fonts of the machine.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>

#include "core/MyDBUtils.h"
#include "tests/core/TempInstall.h"
#include "vouchers/MyPrintPZ.h"

namespace lgtest {

inline const QString kWqyFontFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
inline const QString kPdfToText = QStringLiteral("/usr/bin/pdftotext");

// The family of the registered font file ("WenQuanYi Micro Hei").
inline QString VoucherFont() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(kWqyFontFile);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

// The text of a PDF file as pdftotext reads it, its layout kept.
inline QString PdfText(const QString& file) {
    QProcess p;
    p.start(kPdfToText, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PzLine {
    int pzh;
    QString zy;
    QString kjdm;
    double jfje = 0, dfje = 0;
    int fzdm1 = 0;
    double jfsl = 0, dfsl = 0;
    QString shRen = QStringLiteral("李审");
    int day = 5;
};

class PrintFixture : public ::testing::Test {
protected:
    TempInstall inst;
    QString db;
    QTemporaryDir out;

    void SetUp() override {
        ASSERT_TRUE(inst.Ok());
        ASSERT_TRUE(inst.NewAccountSet(QStringLiteral("lgp.mdb")));
        db = inst.SysData() + QStringLiteral("lgp.mdb");
        ASSERT_FALSE(VoucherFont().isEmpty()) << "fonts-wqy-microhei is not installed";
        lg::SqlSteps steps;
        const QList<QPair<QString, QString>> accounts = {{QStringLiteral("1001"), QStringLiteral("库存现金")},
                                                         {QStringLiteral("1002"), QStringLiteral("银行存款")},
                                                         {QStringLiteral("1122"), QStringLiteral("应收账款")},
                                                         {QStringLiteral("6001"), QStringLiteral("主营业务收入")},
                                                         {QStringLiteral("6602"), QStringLiteral("管理费用")}};
        for (const auto& a : accounts)
            steps.append(
                {QStringLiteral("INSERT INTO kjkmGL (dm, mc, jc, mj) VALUES (?, ?, 1, 1)"), {a.first, a.second}});
        steps.append(
            {QStringLiteral("INSERT INTO fzkmGL (id, bh, mc) VALUES (1, 7, ?)"), {QStringLiteral("东方公司")}});
        ASSERT_TRUE(lg::RunSteps(db, steps).ok);
        Reset();
    }

    void TearDown() override {
        lg::CloseVoucherPrintQueries();
        lg::VoucherPrintSettings = lg::TVoucherPrintSettings();
    }

    // The settings of a run over March 2024, numbers 1 to 99, in the registered font.
    void Reset() {
        lg::TVoucherPrintSettings s;
        s.dbName = db;
        s.ztName = QStringLiteral("测试账套");
        s.dwmc = QStringLiteral("测试单位");
        s.year = 2024;
        s.month = 3;
        s.pzh1 = 1;
        s.pzh2 = 99;
        s.fontName = VoucherFont();
        s.fontSize = 9;
        s.pause = false;
        lg::VoucherPrintSettings = s;
    }

    void AddLines(const QList<PzLine>& lines, int year = 2024, int month = 3) {
        lg::SqlSteps steps;
        QMap<int, int> xh;
        for (const PzLine& l : lines)
            steps.append(
                {QStringLiteral("INSERT INTO pzGL (year, month, day, pzh, XhInPzh, fjs, zy, kjdm, fzdm1, jfje, "
                                "dfje, jfsl, dfsl, zdRen, shRen, jzRen, zgRen) "
                                "VALUES (?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {year, month, l.day, l.pzh, ++xh[l.pzh], l.zy, l.kjdm, l.fzdm1, l.jfje, l.dfje, l.jfsl, l.dfsl,
                  QStringLiteral("王制"), l.shRen, QStringLiteral("赵记"), QStringLiteral("钱管")}});
        ASSERT_TRUE(lg::RunSteps(db, steps).ok);
    }

    // A balanced voucher of n lines: debits of 100, 200, ... and one credit line of their sum.
    void AddVoucher(int pzh, int n, int year = 2024, int month = 3) {
        QList<PzLine> lines;
        double sum = 0;
        for (int i = 1; i < n; ++i) {
            lines.append({pzh, QStringLiteral("费用%1-%2").arg(pzh).arg(i), QStringLiteral("6602"), 100.0 * i, 0});
            sum += 100.0 * i;
        }
        lines.append({pzh, QStringLiteral("付款%1").arg(pzh), QStringLiteral("1002"), 0, sum});
        AddLines(lines, year, month);
    }

    QString Folder() const { return out.path() + '/'; }
};

}  // namespace lgtest
