// The book print settings and the preview: what the window shows and keeps in section PrintZB,
// its checks, what it hands to the engine, the printer it leaves as it was, and the preview's
// navigation and print buttons beside the open window.
#include "ledgers/print/MyPrintZBSet.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/MyIniFile.h"
#include "ledgers/print/MyPreviewZB.h"
#include "platform/forms/Seam.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Printers.h"
#include "tests/support/QStringPrint.h"
#include "tests/vouchers/PrintFixture.h"

using namespace lg;
using lgtest::Click;
using lgtest::LedgerBooks;

namespace {

// The window's qualified class name as text, under which Show queues its handler. The compiler
// does not check the string, so a rename of the class or its namespace has to be repeated here.
const char* kWindow = "lg::TfrmPrintZBSet";

// Runs the real settings window over the fixture ledger. The items, the engine settings and the
// window pointers are globals shared with the engine, so each test starts from the items set here
// and TearDown puts the globals back.
class BookPrintSettings : public ::testing::Test {
protected:
    LedgerBooks books;
    QWidget host;
    QTemporaryDir out;

    void SetUp() override {
        ASSERT_FALSE(lgtest::VoucherFont().isEmpty()) << "fonts-wqy-microhei is not installed";
        // With five rows a page and fill rows to December, the three items give three page counts:
        // 1001 has 14 + 8 = 22 rows on 5 pages, 1221 has 7 + 10 = 17 rows on 4, and 9999 has no
        // rows and 0 pages. The page numbers expected below rest on these.
        SetZbAccountItems({"1001", "1221", "9999"},
                          {QStringLiteral("库存现金"), QStringLiteral("其他应收款"), QStringLiteral("无此科目")});
    }
    void TearDown() override {
        // The windows go before the queries and the items they show. Deleting a null pointer does
        // nothing, so a test that left no settings window needs no check here.
        delete frmPrintZBSet;
        FreeZbPreviewWindows();
        CloseZbQueries();
        ClearZbItems();
        ZbPrintSettings = TZbPrintSettings();
    }
    QString Folder() const { return out.path() + '/'; }

    // Writes one key of the section the window loads from. It has to run before Show, because the
    // window takes its values when it is shown.
    static void Ini(const char* key, const QString& value) {
        IniWriteString(GetIniPath(), kPrintZbSection, QString::fromLatin1(key), value);
    }
    static QString IniValue(const char* key) {
        // The fallback "?" is no value the window saves, so a key that was never written cannot
        // pass for a saved one.
        return IniReadString(GetIniPath(), kPrintZbSection, QString::fromLatin1(key), QStringLiteral("?"));
    }

    // Shows the window for the detail ledger of 2024, the handler driving it; inside queues what
    // the window is expected to show meanwhile.
    void Show(plat::seam::Script& script, std::function<int(TfrmPrintZBSet&)> drive,
              std::function<void(plat::seam::Script&)> inside = {}, int kind = 2) {
        // Queued before the window is shown, since ShowBookPrintSettings returns only after the
        // handler has run. The cast holds because this entry is queued for kWindow alone. drive is
        // captured by value, so the queued handler does not depend on Show's parameter.
        script.Modal(kWindow, [drive](plat::Form& f) { return drive(static_cast<TfrmPrintZBSet&>(f)); });
        // Queued after the modal entry, because these messages appear while that window is already
        // open.
        if (inside) inside(script);
        ShowBookPrintSettings(&host, LedgerBooks::kDb, QStringLiteral("测试单位"), kind, QStringLiteral("2024"),
                              QStringLiteral("1"), QStringLiteral("12"));
    }
    // The preview of the book in the registered font, five rows a page.
    static void Preview(TfrmPrintZBSet& w) {
        // The window would otherwise use its built-in font, which the test machine need not have;
        // the registered one is what SetUp checked for.
        w.cmbFontName_ZB->setCurrentText(lgtest::VoucherFont());
        w.edtLnsPerPg->setText(QStringLiteral("5"));
        // OK opens the preview beside the settings window and returns, so the handler goes on
        // driving both. Callers test frmPreviewZB_top before they use it, so that a preview that
        // did not open fails the test instead of crashing it.
        Click(w.btnOK);
    }
    static QString Captions() {
        // Gives a readable text instead of following a null pointer, so a comparison shows what
        // went wrong.
        if (!frmPreviewZB_top) return QStringLiteral("no preview");
        return frmPreviewZB_top->lblKmNO->text() + QLatin1Char(' ') + frmPreviewZB_top->lblPgNO->text();
    }
};

TEST_F(BookPrintSettings, AFreshInstallationShowsTheBuiltInSettings) {
    plat::seam::Script script;
    Show(script, [](TfrmPrintZBSet& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("账簿打印设置"));
        EXPECT_EQ(w.lblTitle->text(), QStringLiteral("账簿打印设置"));
        // The year and the two months come from the arguments in Show; the other boxes show what
        // the window falls back on when nothing has been saved.
        const QList<QPair<QLineEdit*, QString>> boxes = {{w.edtPaper, "A4"},
                                                         {w.edtHeight, "296"},
                                                         {w.edtWidth, "209"},
                                                         {w.edtOrient, "纵向"},
                                                         {w.edtLeft, "15"},
                                                         {w.edtTop, "15"},
                                                         {w.edtLnsPerPg, "25"},
                                                         {w.edtColWidth_ZY_ZB, "20"},
                                                         {w.edtColWidth_SLWB_ZB, "16"},
                                                         {w.edtColWidth_JE_ZB, "16"},
                                                         {w.edtDotSL_ZB, "2"},
                                                         {w.edtDotDJ_ZB, "4"},
                                                         {w.edtY, "2024"},
                                                         {w.edtM1, "1"},
                                                         {w.edtM2, "12"}};
        for (const auto& b : boxes) EXPECT_EQ(b.first->text(), b.second) << b.first->objectName().toStdString();
        for (QCheckBox* c : {w.chkCenter_W, w.chkAddTo12LJ, w.chkZZHz, w.chkPause})
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(w.chkCenter_H->isChecked());
        EXPECT_FALSE(w.edtLeft->isEnabled());  // centred across: the left margin is not used
        EXPECT_TRUE(w.edtTop->isEnabled());
        EXPECT_EQ(w.cmbZoom->currentText(), QStringLiteral("100"));
        EXPECT_EQ(w.cmbZoom->count(), 9);
        EXPECT_EQ(w.cmbFontName_ZB->currentText(), QStringLiteral("宋体"));
        EXPECT_TRUE(
            w.lblMemo->text().startsWith(QStringLiteral("注：还可以使用 【输出：基本－导出全套证账表到 Excel】")));
        return plat::mrCancel;
    });
    EXPECT_TRUE(script.Done());
    // Both globals keep the arguments of ShowBookPrintSettings after the window has returned.
    EXPECT_EQ(PrintZbKind, 2);
    EXPECT_EQ(PrintZbDwmc, QStringLiteral("测试单位"));
}

TEST_F(BookPrintSettings, SavedSettingsComeBackAtTheNextShowingAndTheDefaultsWriteNothing) {
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintZBSet& w) {
            // A click toggles, so the result depends on the built-in state: Center_H goes from off
            // to on, and Pause from on to off.
            Click(w.chkCenter_H);
            Click(w.chkPause);
            w.edtTop->setText(QStringLiteral("30"));
            w.edtLnsPerPg->setText(QStringLiteral("40"));
            w.edtColWidth_JE_ZB->setText(QStringLiteral("18"));
            w.cmbZoom->setCurrentIndex(8);
            w.cmbFontName_ZB->setCurrentText(QStringLiteral("楷体"));
            Click(w.btnSavePara);
            // The window is left with Cancel, which shows that the save button alone writes the
            // settings.
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) { s.Message(QStringLiteral("保存完毕！")); });
    EXPECT_TRUE(script.Done());
    // Check boxes are kept as 1 or 0, and Zoom as the index in the list, so 8 stands for the entry
    // shown as 150. Boxes that were not touched, such as Left, are written too.
    const QList<QPair<const char*, QString>> keys = {{"Paper", "A4"},
                                                     {"Orient", "1"},
                                                     {"Left", "15"},
                                                     {"Top", "30"},
                                                     {"LnsPerPg", "40"},
                                                     {"AddTo12LJ", "1"},
                                                     {"ZZHz", "1"},
                                                     {"Pause", "0"},
                                                     {"Center_W", "1"},
                                                     {"Center_H", "1"},
                                                     {"Zoom", "8"},
                                                     {"FontName_ZB", "楷体"},
                                                     {"ColWidth_ZY_ZB", "20"},
                                                     {"ColWidth_SLWB_ZB", "16"},
                                                     {"ColWidth_JE_ZB", "18"},
                                                     {"DotSL_ZB", "2"},
                                                     {"DotDJ_ZB", "4"}};
    for (const auto& k : keys) EXPECT_EQ(IniValue(k.first), k.second) << k.first;

    plat::seam::Script again;
    Show(again, [](TfrmPrintZBSet& w) {
        EXPECT_TRUE(w.chkCenter_H->isChecked());
        EXPECT_TRUE(w.chkCenter_W->isChecked());
        EXPECT_FALSE(w.chkPause->isChecked());
        // Centring down disables the top margin, but the box still holds the saved 30.
        EXPECT_FALSE(w.edtTop->isEnabled());
        EXPECT_EQ(w.edtTop->text(), QStringLiteral("30"));
        EXPECT_EQ(w.cmbZoom->currentText(), QStringLiteral("150"));
        EXPECT_EQ(w.cmbFontName_ZB->currentText(), QStringLiteral("楷体"));
        // The built-in values replace the loaded ones on the open window, and the boxes that
        // depend on a check box are enabled again with it.
        Click(w.btnDefault);
        EXPECT_FALSE(w.chkCenter_H->isChecked());
        EXPECT_TRUE(w.chkPause->isChecked());
        EXPECT_TRUE(w.edtTop->isEnabled());
        EXPECT_EQ(w.edtTop->text(), QStringLiteral("15"));
        EXPECT_EQ(w.edtColWidth_JE_ZB->text(), QStringLiteral("16"));
        EXPECT_EQ(w.cmbZoom->currentText(), QStringLiteral("100"));
        EXPECT_EQ(w.cmbFontName_ZB->currentText(), QStringLiteral("宋体"));
        return plat::mrCancel;
    });
    EXPECT_TRUE(again.Done());
    EXPECT_EQ(IniValue("Center_H"), "1");  // the defaults stay on the screen
}

TEST_F(BookPrintSettings, EachBoxIsCheckedOnLeavingIt) {
    // The window is built but not shown: BoxExit is called directly, so the checks do not depend
    // on where the focus is.
    TfrmPrintZBSet w;
    // Apart from the year, each bad value lies one step outside its range and each good one on a
    // limit. Rows a page, for example, refuses 4 and accepts 99 for the range 5 to 99.
    const struct {
        QLineEdit* box;
        QString bad, message, good;
    } cases[] = {
        {w.edtY, "202", "年太短,请检查!", "2024"},
        {w.edtM1, "13", "[起始月]越界，应在：[1]与[12]之间！", "1"},
        {w.edtM2, "0", "[终止月]越界，应在：[1]与[12]之间！", "12"},
        {w.edtLnsPerPg, "4", "[每页行数]越界，应在：[5]与[99]之间！", "99"},
        {w.edtLeft, "101", "[左边边距]越界，应在：[0]与[100]之间！", "0"},
        {w.edtTop, "101", "[上边边距]越界，应在：[0]与[100]之间！", "100"},
        {w.edtColWidth_ZY_ZB, "41", "[[摘要]栏最大可容纳的汉字数]越界，应在：[10]与[40]之间！", "10"},
        {w.edtColWidth_SLWB_ZB, "9", "[[数量或单价]栏最大可容纳的数字个数]越界，应在：[10]与[20]之间！", "20"},
        {w.edtColWidth_JE_ZB, "13", "[[金额]栏最大可容纳的数字个数]越界，应在：[14]与[20]之间！", "14"},
        {w.edtDotSL_ZB, "5", "[[数量或外币]的小数位数]越界，应在：[0]与[4]之间！", "0"},
        {w.edtDotDJ_ZB, "5", "[[单价或汇率]的小数位数]越界，应在：[0]与[4]之间！", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        plat::seam::Script script;
        // A single message is queued for two calls: the bad value has to use it up, and the good
        // one has to pass without a message.
        script.Message(c.message);
        c.box->setText(c.bad);
        EXPECT_FALSE(w.BoxExit(c.box));
        // The good value stays in its box for the later rows, so their order matters: the last
        // month's lower limit is the first month, and its message names [1] because the row before
        // left 1 there.
        c.box->setText(c.good);
        EXPECT_TRUE(w.BoxExit(c.box));
        EXPECT_TRUE(script.Done());
    }
}

TEST_F(BookPrintSettings, TheWindowHandsItsValuesToTheEngine) {
    Ini("Left", "abc");  // only by editing "lg.ini": the engine takes its fallback
    Ini("ColWidth_SLWB_ZB", "18");
    const struct {
        int zoom;
        // The list is not in order of size: the first entry gives 9 points, the second 6 and the
        // last 14, so a size cannot be derived from the index alone.
        int size;
    } zooms[] = {{0, 9}, {1, 6}, {8, 14}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.zoom);
        plat::seam::Script script;
        Show(script, [&](TfrmPrintZBSet& w) {
            w.cmbZoom->setCurrentIndex(z.zoom);
            // Centring across is on at each showing, since no pass saves it, and so this click
            // turns it off in each of the three passes.
            Click(w.chkCenter_W);
            // Called directly instead of through OK, so the hand-over is tested without opening a
            // preview.
            w.ApplyZbSettings(kZbPrinter);
            return plat::mrCancel;
        });
        // Read after the window has closed: the engine works from this global, not from the boxes.
        const TZbPrintSettings& s = ZbPrintSettings;
        EXPECT_EQ(s.fontSize, z.size);
        // The text "abc" is no number, so the engine gets the built-in margin of 15.
        EXPECT_EQ(s.left, 15);
        EXPECT_FALSE(s.centerW);
        EXPECT_EQ(s.slWidth, 18);
        EXPECT_EQ(s.djWidth, 18);  // one setting for both
        EXPECT_EQ(s.kind, 2);
        EXPECT_EQ(s.dbName, LedgerBooks::kDb);
        EXPECT_EQ(s.year, 2024);
        EXPECT_EQ(s.month2, 12);
        EXPECT_EQ(frmPreviewZB_top, nullptr);  // the printer needs no preview
    }
}

TEST_F(BookPrintSettings, ARangeLeftBlankOrEndingBeforeItBeginsOpensNoPreview) {
    const struct {
        const char* name;
        const char* m1;
        const char* m2;
        const char* rows;
        // A blank box, a single space included, gets the general message. A last month before the
        // first gets the range message, whose lower limit is the first month: 3 lies outside 5 to
        // 12.
        QString message;
    } cases[] = {
        {"blankMonth", "", "12", "25", QStringLiteral("请正确设置要打印的范围！")},
        {"blankRows", "1", "12", " ", QStringLiteral("请正确设置要打印的范围！")},
        {"lastBeforeFirst", "5", "3", "25", QStringLiteral("[终止月]越界，应在：[5]与[12]之间！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script script;
        Show(
            script,
            [&](TfrmPrintZBSet& w) {
                w.edtM1->setText(QString::fromLatin1(c.m1));
                w.edtM2->setText(QString::fromLatin1(c.m2));
                w.edtLnsPerPg->setText(QString::fromLatin1(c.rows));
                Click(w.btnOK);
                // Tested while the window is still open, because closing it frees the preview as
                // well and a later test would prove nothing.
                EXPECT_EQ(frmPreviewZB_top, nullptr);
                return plat::mrCancel;
            },
            [&](plat::seam::Script& s) { s.Message(c.message); });
        EXPECT_TRUE(script.Done());
    }
}

TEST_F(BookPrintSettings, ShowingTheSettingsLeavesThePrinterAsItWas) {
    lgtest::FakePrinter printer(Folder());
    // Saved before the window opens, so that loading has to move the printer from A4 upright to B5
    // on its side.
    Ini("Paper", "B5");
    Ini("Orient", "0");
    plat::seam::Script script;
    Show(script, [](TfrmPrintZBSet& w) {
        // While the window is open the book's paper is the printer's.
        EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("B5"));
        // 0 is landscape and 1 is portrait, both in the settings file and at the printer.
        EXPECT_EQ(plat::GetPrinterOrientation(), 0);
        EXPECT_EQ(w.edtOrient->text(), QStringLiteral("横向"));
        EXPECT_EQ(w.edtWidth->text(), QStringLiteral("257"));   // B5 on its side
        EXPECT_EQ(w.edtHeight->text(), QStringLiteral("181"));  // the fraction cut off, as A4's 296 by 209
        return plat::mrCancel;
    });
    EXPECT_TRUE(script.Done());
    // Paper and orientation belong to the printer the whole program shares, so the book's choice
    // must end with the window.
    EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("A4"));
    EXPECT_EQ(plat::GetPrinterOrientation(), 1);
}

TEST_F(BookPrintSettings, ThePreviewMovesBetweenItemsAndPages) {
    plat::seam::Script script;
    // The captions are collected and compared as one list, so a failure shows the whole path
    // through the preview. It also fails if the preview never opened, as the list is then empty.
    QStringList seen;
    Show(script, [&](TfrmPrintZBSet& w) {
        Preview(w);
        if (!frmPreviewZB_top) return plat::mrCancel;
        TfrmPreviewZB_top& t = *frmPreviewZB_top;
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(frmPreviewZB_body->isVisible());
        EXPECT_EQ(frmPreviewZB_body->Caption(), QStringLiteral("【预览与实际打印的效果略有不同，请以实际打印为准！】"));
        EXPECT_EQ(frmPreviewZB_body->PageSize(), QSize(768, 1092));  // no printer
        seen << Captions();
        // The next caption proves that this click did nothing: had it left page 1, the following
        // click would not end on page 2.
        Click(t.btnPrePg);  // nothing before page 1
        Click(t.btnNextPg);
        seen << Captions();
        Click(t.btnLastPg);
        Click(t.btnNextPg);  // nothing after the last
        seen << Captions();
        Click(t.btnNextKm);  // another item starts at its page 1
        seen << Captions();
        // The item after the last is tried in the same way as the page after the last: the second
        // click must leave item 3 in place.
        Click(t.btnLastKm);
        Click(t.btnNextKm);
        seen << Captions();
        Click(t.btnLastPg);  // an item without rows: page 1 of 0, the page buttons change nothing
        seen << Captions();
        Click(t.btnFirstKm);
        seen << Captions();
        Click(t.btnPreKm);
        seen << Captions();
        return plat::mrCancel;
    });
    EXPECT_TRUE(script.Done());
    // The page totals are the rows divided by five and rounded up: 22 rows give 5, 17 give 4 and
    // none give 0. Changing the item goes back to page 1, even from page 5.
    EXPECT_EQ(seen, (QStringList{"科目：第1个，共3个 当前科目的页码：1/5", "科目：第1个，共3个 当前科目的页码：2/5",
                                 "科目：第1个，共3个 当前科目的页码：5/5", "科目：第2个，共3个 当前科目的页码：1/4",
                                 "科目：第3个，共3个 当前科目的页码：1/0", "科目：第3个，共3个 当前科目的页码：1/0",
                                 "科目：第1个，共3个 当前科目的页码：1/5", "科目：第1个，共3个 当前科目的页码：1/5"}));
}

TEST_F(BookPrintSettings, ThePreviewShowsTheEnginesPage) {
    // Set up before the preview opens, so it also records page 1, which is drawn at once.
    plat::ScopedDrawRecorder rec;
    plat::seam::Script script;
    Show(script, [&](TfrmPrintZBSet& w) {
        Preview(w);
        if (!frmPreviewZB_top) return plat::mrCancel;
        // Drops the drawing of page 1, so that the single page counted below is the one drawn by
        // the click.
        rec.Clear();
        Click(frmPreviewZB_top->btnNextPg);
        EXPECT_FALSE(frmPreviewZB_body->Image1->pixmap().isNull());
        EXPECT_FALSE(frmPreviewZB_body->Picture().isNull());
        return plat::mrCancel;
    });
    ASSERT_EQ(rec.Pages().size(), 1);
    // The first entry of a recorded page names its surface, which shows that the page was drawn
    // for the preview and not for a printer.
    EXPECT_TRUE(rec.Pages().at(0).first().startsWith(QStringLiteral("page preview")));
    const QStringList texts = rec.Texts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("第2/5页")));
    // Page 2 holds rows 6 to 10 of the book, and February's first voucher line is among them.
    EXPECT_TRUE(texts.contains(QStringLiteral("摘要2-1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("单位：测试单位")));
}

TEST_F(BookPrintSettings, ClosingTheSettingsClosesThePreviewBeforeTheBook) {
    plat::seam::Script script;
    Show(script, [&](TfrmPrintZBSet& w) {
        Preview(w);
        EXPECT_NE(frmPreviewZB_top, nullptr);
        // Five pages mean that the engine has the book open; the 0 expected after closing means
        // that its queries are closed.
        EXPECT_EQ(ZbPageCount(), 5);
        Click(w.btnClose);
        return plat::mrCancel;
    });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(frmPreviewZB_top, nullptr);
    EXPECT_EQ(frmPreviewZB_body, nullptr);
    EXPECT_EQ(ZbPageCount(), 0);

    // Closing the tool window takes the page window with it and closes the book.
    plat::seam::Script again;
    Show(again, [&](TfrmPrintZBSet& w) {
        Preview(w);
        if (!frmPreviewZB_top) return plat::mrCancel;
        // Closing clears both window pointers before the next statement, so a reference to the
        // tool window taken earlier must not be used after this.
        frmPreviewZB_top->close();
        EXPECT_EQ(frmPreviewZB_top, nullptr);
        EXPECT_EQ(frmPreviewZB_body, nullptr);
        EXPECT_EQ(ZbPageCount(), 0);
        EXPECT_TRUE(w.isVisible());
        return plat::mrCancel;
    });
    EXPECT_TRUE(again.Done());
}

TEST_F(BookPrintSettings, ThePreviewsPrintButtonsAreOneJobEach) {
    // Has to exist before the window opens and outlive its handler, as it counts the jobs of the
    // print buttons.
    lgtest::FakePrinter printer(Folder());
    plat::seam::Script script;
    Show(
        script,
        [&](TfrmPrintZBSet& w) {
            Preview(w);
            if (!frmPreviewZB_top) return plat::mrCancel;
            // Leaves page 1, so the one-page job and the position kept after printing are tested
            // on a page other than the starting one.
            Click(frmPreviewZB_top->btnNextPg);
            Click(frmPreviewZB_top->btnPrn_1Km1Pg);  // the shown page, without a pause
            EXPECT_EQ(printer.Jobs(), 1);
            Click(frmPreviewZB_top->btnPrn_1KmPgs);  // five pages, four pauses
            EXPECT_EQ(printer.Jobs(), 2);
            Click(frmPreviewZB_top->btnPrn_Kms);  // nine pages of three items, eight pauses
            EXPECT_EQ(printer.Jobs(), 3);
            // The preview picks up again after printing.
            Click(frmPreviewZB_top->btnNextPg);
            // Printing the whole book ran through three items, yet the preview is still on item 1
            // at page 2, and so the next page is 3.
            EXPECT_EQ(Captions(), QStringLiteral("科目：第1个，共3个 当前科目的页码：3/5"));
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) {
            // Pausing is on by default. The single page needs no pause, the five pages of one item
            // need 4, and the 5 + 4 + 0 pages of the whole book need 8, the change from one item
            // to the next included.
            for (int i = 0; i < 4 + 8; ++i) s.Message(QStringLiteral("页间暂停！"));
        });
    EXPECT_TRUE(script.Done());
}

TEST_F(BookPrintSettings, WithoutAPrinterThePrintButtonsOfferAPdfFile) {
    ASSERT_TRUE(QFile::exists(lgtest::kPdfToText)) << "poppler-utils is not installed";
    // Chosen without an extension: ".pdf" is added to it, and both the message and the file read
    // below carry the full name.
    const QString file = Folder() + QStringLiteral("全部科目");
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintZBSet& w) {
            Preview(w);
            if (!frmPreviewZB_top) return plat::mrCancel;
            Click(frmPreviewZB_top->btnPrn_1Km1Pg);  // No: nothing
            Click(frmPreviewZB_top->btnPrn_Kms);     // Yes: the whole book in one file
            return plat::mrCancel;
        },
        [&](plat::seam::Script& s) {
            // The answers are queued in the order of the clicks. After No there is neither a file
            // dialog nor a message.
            s.Question(QStringLiteral("电脑未安装打印机，无法打印！"), false);
            s.Question(QStringLiteral("电脑未安装打印机，无法打印！"), true).SaveFile(file);
            s.Message(QStringLiteral("账簿已输出到 PDF 文件：") + file + QStringLiteral(".pdf"));
        });
    EXPECT_TRUE(script.Done());
    const QString text = lgtest::PdfText(file + QStringLiteral(".pdf"));
    // pdftotext ends each page with a form feed, so the count is the number of pages: 5 + 4 + 0 in
    // one file.
    EXPECT_EQ(text.count('\f'), 9);
    // The title is drawn with three blanks between code and name; simplified() folds them into
    // one, whatever number pdftotext kept.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("科目：1221 其他应收款"))) << text.toStdString();
}

}  // namespace
