// The voucher list: the condition its boxes make, the order of the lines, and the window's
// results page: totals, colours, sorting, details, drill-down, export and printing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "core/RunParams.h"
#include "core/ui/MyCalc.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyScPz1.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Desktop.h"
#include "tests/ledgers/VoucherSet.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Printers.h"
#include "vouchers/MyPrintSet2.h"

namespace {

using plat::seam::Script;

class ScPz1Test : public lgtest::VoucherSet {
protected:
    void SetUp() override {
        VoucherSet::SetUp();
        // The lines come in pairs that catch a loose match: 50% beside 500 and a_b beside axb, as
        // well as a quote, a red credit of -5 and two entries in month 12. Debits add up to 100 +
        // 200 + 30.5 + 15 + 115 = 460.5, and credits to the same with the -5 counted in.
        Lines({{1, 1, "收到货款50%", "1001", 100, 0},
               {1, 1, "收到货款500", "6001", 0, 100},
               {1, 2, "a_b支付", "1122", 200, 0, kEast},
               {1, 2, "a_b支付", "1001", 0, 200},
               {3, 1, "axb", "660201", 30.5, 0},
               {3, 1, "付办公费", "1002", 0, 30.5, 0, 0, 0, 0, 0, kWest, "支票", "No.8"},
               {3, 2, "O'Neil", "6001", 0, 20},
               {3, 2, "红字冲回", "6001", 0, -5},
               {3, 2, "购入", "1405", 15, 0, kGoods, 3, 5},
               {12, 1, "结转收入", "6001", 115, 0, 0, 0, 0, 0, 0, 0, "", "", 1},
               {12, 1, "结转收入", "1001", 0, 115, 0, 0, 0, 0, 0, 0, "", "", 1}});
    }
    // The lines the condition lists, as "month/number summary", in the list's order.
    static QStringList Listed(const lg::VoucherListInput& in) {
        const lg::VoucherListCondition c = lg::BuildVoucherListCondition(in);
        // A refused condition prints its own message, which explains an empty list that would
        // otherwise be hard to read.
        EXPECT_TRUE(c.ok) << c.message.toStdString();
        lg::Query q;
        EXPECT_TRUE(lg::OpenQueryArgs(q, QString::fromUtf8(kDb), lg::VoucherListSql(c.where), c.binds,
                                      QStringLiteral("0"), QStringLiteral("z"), QStringLiteral("2024")));
        QStringList out;
        // When the query did not open, the failure is already recorded and there are no rows to
        // walk.
        if (!q) return out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->AsString("month") + "/" + q->AsString("pzh") + " " + q->AsString("zy");
        return out;
    }
    // An empty month is refused, so every input starts with both months filled. 0 to 12 covers the
    // whole year, and a case changes only the boxes it is about.
    static lg::VoucherListInput Year() {
        lg::VoucherListInput in;
        in.month1 = QStringLiteral("0");
        in.month2 = QStringLiteral("12");
        return in;
    }
    static void Choose(lg::TfrmScPz1& w) {
        w.cmbZT->setCurrentIndex(0);
        w.cmbZTSelect();
    }
};

TEST_F(ScPz1Test, TheBoxesNarrowTheListAsTheyRead) {
    // Month 12 stands after month 3, so the months are ordered as numbers; as text "12" would come
    // before "3".
    const QStringList all = {"1/1 收到货款50%", "1/1 收到货款500", "1/2 a_b支付",  "1/2 a_b支付",
                             "3/1 axb",         "3/1 付办公费",    "3/2 O'Neil",   "3/2 红字冲回",
                             "3/2 购入",        "12/1 结转收入",   "12/1 结转收入"};
    // Bounds include their own value: debits from 100 to 200 keep the 100, the 115 and the 200.
    // Spaces around a number or a name are ignored. With an upper credit bound of -1 the debit
    // lines drop out as well, because their credit is 0.
    const struct {
        const char* name;
        std::function<void(lg::VoucherListInput&)> set;
        QStringList expected;
    } cases[] = {
        {"the whole year, months 0 to 12", [](lg::VoucherListInput&) {}, all},
        {"a start month of 0",
         [](lg::VoucherListInput& in) { in.month2 = QStringLiteral("1"); },
         {"1/1 收到货款50%", "1/1 收到货款500", "1/2 a_b支付", "1/2 a_b支付"}},
        {"one month",
         [](lg::VoucherListInput& in) { in.month1 = in.month2 = QStringLiteral("3"); },
         {"3/1 axb", "3/1 付办公费", "3/2 O'Neil", "3/2 红字冲回", "3/2 购入"}},
        {"an end month below the start month",
         [](lg::VoucherListInput& in) {
             // A reversed range is not an error at this level: the condition is valid and simply
             // matches nothing. The window stops such a range earlier, when the box is left.
             in.month1 = QStringLiteral("4");
             in.month2 = QStringLiteral("3");
         },
         {}},
        {"numbers from 2",
         [](lg::VoucherListInput& in) { in.pzh1 = QStringLiteral(" 2 "); },
         {"1/2 a_b支付", "1/2 a_b支付", "3/2 O'Neil", "3/2 红字冲回", "3/2 购入"}},
        {"numbers up to 1",
         [](lg::VoucherListInput& in) { in.pzh2 = QStringLiteral("1"); },
         {"1/1 收到货款50%", "1/1 收到货款500", "3/1 axb", "3/1 付办公费", "12/1 结转收入", "12/1 结转收入"}},
        {"a summary with %", [](lg::VoucherListInput& in) { in.zy = QStringLiteral("50%"); }, {"1/1 收到货款50%"}},
        {"a summary with _",
         [](lg::VoucherListInput& in) { in.zy = QStringLiteral("a_b"); },
         {"1/2 a_b支付", "1/2 a_b支付"}},
        {"a summary with a quote", [](lg::VoucherListInput& in) { in.zy = QStringLiteral("O'Nei"); }, {"3/2 O'Neil"}},
        {"an account name",
         [](lg::VoucherListInput& in) { in.km = QStringLiteral(" 现金 "); },
         {"1/1 收到货款50%", "1/2 a_b支付", "12/1 结转收入"}},
        {"a subject name", [](lg::VoucherListInput& in) { in.fz = QStringLiteral("东方"); }, {"1/2 a_b支付"}},
        {"debits from 100 to 200",
         [](lg::VoucherListInput& in) {
             in.jf1 = QStringLiteral("100");
             in.jf2 = QStringLiteral("200");
         },
         {"1/1 收到货款50%", "1/2 a_b支付", "12/1 结转收入"}},
        {"credits at most -1", [](lg::VoucherListInput& in) { in.df2 = QStringLiteral("-1"); }, {"3/2 红字冲回"}},
        {"credits from 30.5",
         [](lg::VoucherListInput& in) { in.df1 = QStringLiteral("30.5"); },
         {"1/1 收到货款500", "1/2 a_b支付", "3/1 付办公费", "12/1 结转收入"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh input, so a bound set by one does not narrow the next.
        lg::VoucherListInput in = Year();
        c.set(in);
        EXPECT_EQ(Listed(in), c.expected);
    }
}

// A bound that is not a number (pasted past the key filters) is refused with a message: it never
// leaves its side of the list open.
TEST_F(ScPz1Test, ABoundThatIsNoNumberIsRefused) {
    // A number is accepted only if the whole text is one, so "12abc" does not pass as 12. For
    // voucher numbers 1.5 gets a message of its own, since it is a number but not a whole one.
    // Each message names the box and the side it belongs to.
    const struct {
        const char* name;
        std::function<void(lg::VoucherListInput&)> set;
        QString message;
    } cases[] = {
        {"debit", [](lg::VoucherListInput& in) { in.jf1 = QStringLiteral("12abc"); }, "借方金额下限为非法数值,请检查!"},
        {"credit", [](lg::VoucherListInput& in) { in.df2 = QStringLiteral("1;"); }, "贷方金额上限为非法数值,请检查!"},
        {"a number with decimals", [](lg::VoucherListInput& in) { in.pzh1 = QStringLiteral("1.5"); },
         "起始凭证号只能是整数!"},
        {"a number in words", [](lg::VoucherListInput& in) { in.pzh2 = QStringLiteral("1 or 1=1"); },
         "终止凭证号为非法数值,请检查!"},
        {"an empty month", [](lg::VoucherListInput& in) { in.month1.clear(); }, "起始月为非法数值,请检查!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lg::VoucherListInput in = Year();
        c.set(in);
        const lg::VoucherListCondition r = lg::BuildVoucherListCondition(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(ContainsPattern, WildcardsAndTheEscapeMatchOnlyThemselves) {
    EXPECT_EQ(lg::ContainsPattern(QStringLiteral("现金")), QStringLiteral("%现金%"));
    // The three special characters each get a backslash, the backslash itself included. The outer
    // percent signs stay bare because they are what makes the pattern match anywhere in the text.
    EXPECT_EQ(lg::ContainsPattern(QStringLiteral("5%_\\")), QStringLiteral("%5\\%\\_\\\\%"));
}

// With PZOrder other than "0" the debit lines of each voucher come first, then its credits, each
// by amount: the red credit of -5 stays among the credits.
TEST_F(ScPz1Test, PZOrderPutsEachVouchersDebitsBeforeItsCredits) {
    // The order is a stored setting and not part of the input, so it has to be written before the
    // list is built.
    lg::WriteRunParam(QStringLiteral("PZOrder"), QStringLiteral("1"));
    lg::VoucherListInput in = Year();
    in.month1 = in.month2 = QStringLiteral("3");
    // Voucher 3/2 was entered as 20, -5 and the debit of 15. The debit moves to the front and the
    // credits follow as -5, 20. Voucher 3/1 already had its debit first.
    EXPECT_EQ(Listed(in), QStringList({"3/1 axb", "3/1 付办公费", "3/2 购入", "3/2 红字冲回", "3/2 O'Neil"}));
}

TEST(VoucherListRules, ColoursAndSortsAsTheListShowsThem) {
    // The first argument selects a pair of colours and the second alternates within it, so
    // neighbouring values can be told apart in both states.
    EXPECT_EQ(lg::VoucherRowColor(false, 1), QColor(218, 248, 218));
    EXPECT_EQ(lg::VoucherRowColor(false, 2), QColor(Qt::white));
    EXPECT_EQ(lg::VoucherRowColor(true, 3), QColor(224, 255, 255));
    EXPECT_EQ(lg::VoucherRowColor(true, 4), QColor(175, 235, 235));
    // A second click on a title reverses the order, a third restores it; another title starts
    // ascending.
    EXPECT_EQ(lg::NextColumnSort(QString(), "zy"), "zy ASC");
    EXPECT_EQ(lg::NextColumnSort("zy ASC", "zy"), "zy DESC");
    EXPECT_EQ(lg::NextColumnSort("zy DESC", "zy"), "zy ASC");
    EXPECT_EQ(lg::NextColumnSort("zy ASC", "jfje"), "jfje ASC");
    // 0.1 + 0.2 is slightly more than 0.3 in binary; the caption must show the rounded amount and
    // drop zeros at the end.
    EXPECT_EQ(lg::VoucherListCaption({3, 0.1 + 0.2, 1234.5}),
              QStringLiteral("●记 录 数：3    ●借方合计：0.3     ●贷方合计：1234.5"));
}

TEST_F(ScPz1Test, QueryingShowsTheLinesWithTheirTotalsOnTheResultsPage) {
    lg::TfrmScPz1 w;
    {
        Script s;
        s.Message(QStringLiteral("请先选择账套！"));
        w.btnQueryClick();
        EXPECT_TRUE(s.Done());
    }
    Choose(w);
    // Choosing a set also fills the period, so the query below works without a box being touched.
    EXPECT_EQ(w.lblJzYM->text(), QStringLiteral("[启用年月:2024.1;记账年月:2024.3]"));
    EXPECT_EQ(w.edtY1->text(), QStringLiteral("2024"));
    w.btnQueryClick();
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    EXPECT_EQ(w.DBGrid1->RecordCount(), 11);
    EXPECT_EQ(w.pnlBottom->text(), QStringLiteral("●记 录 数：11    ●借方合计：460.5     ●贷方合计：460.5"));
    EXPECT_EQ(w.DBGrid1->DisplayText(9, 2), QStringLiteral("200.00"));
    // The grid has 30 columns, of which the first 17 are shown; 13 to 16 are the quantity columns
    // that the tick box controls.
    for (int c = 0; c < 30; ++c) EXPECT_EQ(w.DBGrid1->ColumnShown(c), c < 17) << c;
    // Unticking hides the quantity columns at once.
    w.chkDspALL->setChecked(false);
    w.chkDspALLClick();
    EXPECT_FALSE(w.DBGrid1->ColumnShown(13));
    EXPECT_TRUE(w.DBGrid1->ColumnShown(12));
    // An empty result: no rows, a count of 0 and both totals 0.
    w.edtZY->setText(QStringLiteral("没有这种摘要"));
    // The empty result replaces the previous one and its caption, so no total of the former query
    // is left standing.
    w.btnQueryClick();
    EXPECT_EQ(w.DBGrid1->RecordCount(), 0);
    EXPECT_EQ(w.pnlBottom->text(), QStringLiteral("●记 录 数：0    ●借方合计：0     ●贷方合计：0"));
    // A refused bound leaves the previous results and the page.
    w.PageControl1->setCurrentIndex(0);
    w.edtJF1->setText(QStringLiteral("1e"));
    Script s;
    s.Message(QStringLiteral("借方金额下限为非法数值,请检查!"));
    w.btnQueryClick();
    EXPECT_TRUE(s.Done());
    // A query that runs moves to the results page, so staying on page 0 shows that this one ended
    // at the refused bound.
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
}

// Leaving a period box checks it; an end month below the start month is refused.
TEST_F(ScPz1Test, ThePeriodBoxesAreCheckedWhenLeft) {
    lg::TfrmScPz1 w;
    // The cases share one window and depend on their order: the start month 3 left by the fourth
    // case is what makes the end month 2 fall outside 3 to 12 in the fifth.
    const struct {
        const char* name;
        QLineEdit* box;
        const char* text;
        std::function<bool()> exit;
        QString message;  // empty: passes
    } cases[] = {
        {"a year of 3 digits", w.edtY1, "202", [&] { return w.edtY1Exit(); }, "年太短,请检查!"},
        {"a year", w.edtY1, "2024", [&] { return w.edtY1Exit(); }, ""},
        {"start month 13", w.edtM1, "13", [&] { return w.edtM1Exit(); }, "[起始月]越界，应在：[0]与[12]之间！"},
        {"start month 3", w.edtM1, "3", [&] { return w.edtM1Exit(); }, ""},
        {"end month below it", w.edtM2, "2", [&] { return w.edtM2Exit(); }, "[终止月]越界，应在：[3]与[12]之间！"},
        {"end month equal", w.edtM2, "3", [&] { return w.edtM2Exit(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setText(QString::fromUtf8(c.text));
        Script s;
        // The message is announced only for a refused value, and the exit has to return false in
        // just those cases.
        if (!c.message.isEmpty()) s.Message(c.message);
        EXPECT_EQ(c.exit(), c.message.isEmpty());
        EXPECT_TRUE(s.Done());
    }
}

TEST_F(ScPz1Test, TitlesSortAndLinesShowTheirDetails) {
    lg::TfrmScPz1 w;
    Choose(w);
    w.edtM1->setText(QStringLiteral("3"));
    w.edtM2->setText(QStringLiteral("3"));
    w.btnQueryClick();
    // The summaries are read as the grid displays them, so they show the order after sorting
    // without the query being looked at.
    auto summaries = [&w] {
        QStringList out;
        for (int r = 0; r < w.DBGrid1->RecordCount(); ++r) out << w.DBGrid1->DisplayText(5, r);
        return out;
    };
    w.DBGrid1TitleClick(9);  // 借方金额
    // Three of March's five lines have a debit of 0 and may stand in any order among themselves,
    // so only the last two are compared: 15, then 30.5.
    EXPECT_EQ(summaries().mid(3), QStringList({"购入", "axb"}));
    w.DBGrid1TitleClick(9);
    EXPECT_EQ(summaries().first(), QStringLiteral("axb"));
    w.DBGrid1TitleClick(9);
    EXPECT_EQ(summaries().last(), QStringLiteral("axb"));
    w.DBGrid1TitleClick(3);  // 凭证号: another title starts ascending
    // Lines with the same voucher number keep the order of the vouchers, and nothing of the
    // earlier sort by debit remains.
    EXPECT_EQ(summaries(), QStringList({"axb", "付办公费", "O'Neil", "红字冲回", "购入"}));

    const int zy = 5;
    // The row is looked up by its summary because sorting has moved the lines. The current cell
    // must be set before the mouse handler runs, as that is the line whose details it shows.
    auto click = [&](const QString& summary) {
        for (int r = 0; r < w.DBGrid1->RecordCount(); ++r)
            if (w.DBGrid1->DisplayText(zy, r) == summary) w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(r, zy));
        w.DBGrid1MouseUp(Qt::LeftButton);
    };
    click(QStringLiteral("付办公费"));
    EXPECT_EQ(w.lblQT1->text(), QStringLiteral("日记账信息：●对方单位：西方公司  ●票据名称：支票  ●票据号码：No.8"));
    click(QStringLiteral("购入"));
    // A line without counterparty or bill empties the label; otherwise the details of the line
    // clicked before would seem to belong to this one.
    EXPECT_EQ(w.lblQT1->text(), QString());
    EXPECT_EQ(w.DBGrid1->model()->headerData(13, Qt::Horizontal).toString(), QStringLiteral("借方数量"));
    EXPECT_EQ(w.DBGrid1->DisplayText(13, w.DBGrid1->currentIndex().row()), QStringLiteral("3.0000"));
}

TEST_F(ScPz1Test, AForeignLineTitlesItsQuantitiesAsForeignAmountsAndRates) {
    // The added voucher brings in 10 units of currency at 6.5, which gives the debit of 65. Its
    // second line has neither amount nor rate, so the two lines need different titles.
    Lines({{5, 1, "美元存入", "1002", 65, 0, kUsdBank, 10, 6.5}, {5, 1, "美元存入", "6001", 0, 65}});
    lg::TfrmScPz1 w;
    Choose(w);
    w.edtM1->setText(QStringLiteral("5"));
    w.edtM2->setText(QStringLiteral("5"));
    w.btnQueryClick();
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 5));
    w.DBGrid1MouseUp(Qt::LeftButton);
    QStringList titles;
    for (int c = 13; c < 17; ++c) titles << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"借方外币", "借方汇率", "贷方外币", "贷方汇率"}));
    // The other line carries nothing of the kind.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 5));
    w.DBGrid1MouseUp(Qt::LeftButton);
    // The titles follow the selected line, so they have to change back as well when the selection
    // leaves the foreign one.
    EXPECT_EQ(w.DBGrid1->model()->headerData(13, Qt::Horizontal).toString(), QStringLiteral("借方数量"));
}

TEST_F(ScPz1Test, ADoubleClickOpensTheLinesVoucherInTheViewer) {
    lg::TfrmScPz1 w;
    Choose(w);
    w.btnQueryClick();
    // Rows count from 0, so row 6 is the seventh line, the first of voucher 3/2.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(6, 5));  // 3/2
    Script s;
    s.Modal("lg::TfrmDspPz", [&](plat::Form& f) {
        auto& v = static_cast<lg::TfrmDspPz&>(f);
        EXPECT_EQ(v.parentWidget(), &w);
        EXPECT_EQ(v.lblZtmc->text(), QStringLiteral("账套名称：甲公司账套"));
        // The viewer is told what to show through globals: the database, then the year, month and
        // number, which are checked here while it is open.
        EXPECT_EQ(lg::DspPzDbName, QStringLiteral("lg1.mdb"));
        EXPECT_EQ(lg::DspPzYear + "." + lg::DspPzMonth + "." + lg::DspPzPzh, QStringLiteral("2024.3.2"));
        EXPECT_EQ(v.lblPzh->text(), QStringLiteral("凭证号：2"));
        return plat::mrCancel;
    });
    w.DBGrid1DblClick();
    EXPECT_TRUE(s.Done());
    // The pointer is empty once the dialog has closed, so the next double click starts with a new
    // viewer.
    EXPECT_EQ(lg::frmDspPz, nullptr);
}

// A right click adds a number to the open calculator; a summary goes to the clipboard even then.
TEST_F(ScPz1Test, ARightClickAddsANumberToTheCalculatorOrCopiesTheCell) {
    lg::TfrmScPz1 w;
    w.show();
    Choose(w);
    w.btnQueryClick();
    lg::OpenCalculatorBeside(&w);
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(2, 9));
    w.DBGrid1MouseUp(Qt::RightButton);
    // The amount arrives as the grid displays it, with two decimals, in the first row under the
    // calculator's titles.
    EXPECT_EQ(lg::frmCalc->StringGrid1->Cells(1, 1), QStringLiteral("200.00"));
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(2, 5));
    Script s;
    s.Message(QStringLiteral("a_b支付"));
    w.DBGrid1MouseUp(Qt::RightButton);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(plat::ClipboardText(), QStringLiteral("a_b支付"));
    // The row count shows that the summary, copied while the calculator was open, did not become
    // another entry.
    EXPECT_EQ(lg::frmCalc->StringGrid1->RowCount(), 3);
}

// The export is named after the set as listed, without the characters that would leave the
// chosen folder; an existing workbook of that name is written into only after a question.
TEST_F(ScPz1Test, TheExportNamesItsFileAfterTheSetAndAsksBeforeWritingIntoOne) {
    // The name is changed before the window is built, so that the window lists it. Neither the
    // slash nor the colon may reach the file name, which becomes 甲公司账套.
    Exec("update ztGL set mc = '甲/公司:账套'", {}, QStringLiteral("lgSys.mdb"));
    lg::TfrmScPz1 w;
    Choose(w);
    w.btnQueryClick();
    QTemporaryDir out;
    const QString folder = out.path() + '/';
    const QString file = folder + QStringLiteral("甲公司账套_凭证一览表.xlsx");
    {
        Script s;
        s.Folder(folder).Message(QStringLiteral("导出完毕！"));
        w.btnToXlsClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(QFile::exists(file));
    // The file is the only one in the folder, so no temporary or second workbook was left beside
    // it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("甲公司账套_凭证一览表.xlsx")}));
    const qint64 size = QFileInfo(file).size();
    Script s;
    // The answer is no, and the unchanged size shows that the existing workbook was not written to
    // before the question.
    s.Folder(folder).Question(QStringLiteral("甲公司账套_凭证一览表.xlsx"), false);
    w.btnToXlsClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(QFileInfo(file).size(), size);
}

TEST_F(ScPz1Test, PrintingHandsTheSetAndTheBoxesToTheVoucherPrintSettings) {
    // A printer has to be present for the settings to open; its job count also tells at the end
    // whether anything was printed.
    lgtest::FakePrinter printer(inst.Root());
    lg::TfrmScPz1 w;
    {
        Script s;
        s.Message(QStringLiteral("请先选择一个账套！"));
        w.btnPrintClick();
        // The account and subject buttons depend on a chosen set just as printing does, and refuse
        // with the same message.
        s.Message(QStringLiteral("请先选择一个账套！"));
        w.btnKMClick();
        s.Message(QStringLiteral("请先选择一个账套！"));
        w.btnFZClick();
        EXPECT_TRUE(s.Done());
    }
    Choose(w);
    // Only these two boxes are filled, which lets the dialog show both that a value is carried
    // over and that an empty box is not replaced by a default.
    w.edtM1->setText(QStringLiteral("3"));
    w.edtPzh1->setText(QStringLiteral("1"));
    Script s;
    s.Modal("lg::TfrmPrintSet2", [&](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPrintSet2&>(f);
        EXPECT_EQ(d.parentWidget(), &w);
        EXPECT_EQ(lg::PrintPzDbName, QStringLiteral("lg1.mdb"));
        EXPECT_EQ(lg::PrintPzZtName, QStringLiteral("甲公司账套"));
        EXPECT_EQ(lg::PrintPzDwmc, QStringLiteral("甲公司"));
        EXPECT_EQ(d.edtY->text(), QStringLiteral("2024"));
        EXPECT_EQ(d.edtM->text(), QStringLiteral("3"));
        EXPECT_EQ(d.edtPzh1->text(), QStringLiteral("1"));
        EXPECT_EQ(d.edtPzh2->text(), QString());  // an empty box stays empty
        return plat::mrCancel;
    });
    w.btnPrintClick();
    EXPECT_TRUE(s.Done());
    // Cancelling the settings must not leave a print job behind.
    EXPECT_EQ(printer.Jobs(), 0);
}

}  // namespace

// Adding binary amounts of many lines gave captions such as "●借方合计：41844552.2199999".
TEST_F(ScPz1Test, TotalsCaptionShowsTheSumOfTheLinesToTheCent) {
    lg::Query q;
    // The 100000 rows are generated by the query itself, so no vouchers need to be inserted.
    // Neither 418.45 nor 0.07 is exact in binary, and a plain sum would drift; the exact results
    // are 418.45 × 100000 = 41845000 and 0.07 × 100000 = 7000.
    ASSERT_TRUE(lg::OpenQuery(q, QString::fromUtf8(kDb),
                              QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                                             "100000) select 418.45 as jfje, 0.07 as dfje from n")));
    const lg::VoucherListTotals t = lg::SumVoucherList(*q);
    EXPECT_EQ(lg::VoucherListCaption(t),
              QStringLiteral("●记 录 数：100000    ●借方合计：41845000     ●贷方合计：7000"));
}

namespace {

// The codes, names and amounts of the list show whole: "10020…" and "5,000.0" were cut at the
// stated widths (60 and 90 pixels).
TEST_F(ScPz1Test, CodesNamesAndAmountsFitTheirLongestText) {
    // The account is added before the window is built, with a code of nine digits and a name
    // longer than the usual column.
    Exec("insert into kjkmGL(dm, mc, lb, fx, sx, jc, mj, py) values('100200101', ?, 0, 0, 0, 3, 1, 'x')",
         {QStringLiteral("银行存款—中国工商银行北京分行营业部人民币户")});
    // The large amount stands once as a debit and once as a credit, so both amount columns need
    // the room for it.
    Lines({{2, 1, "存入", "100200101", 1234567895000, 0, kEast},
           {2, 1, "存入", "1001", 0, 1234567895000},
           {2, 2, "冲回", "1001", -5000, 0}});
    lg::TfrmScPz1 w;
    Choose(w);
    // The window is shown before the query so that the columns are measured with the font the grid
    // really uses.
    w.show();
    w.btnQueryClick();
    ASSERT_GT(w.DBGrid1->RecordCount(), 3);
    const QFontMetrics fm(w.DBGrid1->font());
    const struct {
        int col;
        const char* longest;
    } cases[] = {{6, "100200101"},
                 {7, "银行存款—中国工商银行北京分行营业部人民币户"},
                 {9, "1,234,567,895,000.00"},
                 {10, "1,234,567,895,000.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longest);
        // The four extra pixels stand for the margin of a cell; a width equal to the bare text
        // would still cut it.
        EXPECT_GE(w.DBGrid1->columnWidth(c.col), fm.horizontalAdvance(QString::fromUtf8(c.longest)) + 4);
    }
    // A column whose texts are short keeps its stated width; the summary is not fitted.
    EXPECT_EQ(w.DBGrid1->columnWidth(0), 40);
    // Summaries can be of any length, and fitting them would push the amounts out of view, so this
    // column stays at 180.
    EXPECT_EQ(w.DBGrid1->columnWidth(5), 180);
}

}  // namespace
