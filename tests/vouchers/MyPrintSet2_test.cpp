// The voucher print settings: the box checks, the settings read and saved in section PrintPZ,
// the printer's paper, printing (to a PDF file without a printer) and the preview beside it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/MyIniFile.h"
#include "platform/forms/Seam.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Printers.h"
#include "tests/vouchers/PrintFixture.h"
#include "vouchers/MyPrintPZ.h"
#include "vouchers/MyPrintPreview.h"
#include "vouchers/MyPrintSet2.h"

namespace {

using lg::TfrmPrintSet2;
using lgtest::Click;

const char* kDialog = "lg::TfrmPrintSet2";

class PrintSettings : public lgtest::PrintFixture {
protected:
    QWidget host;

    void TearDown() override {
        delete lg::frmPrintSet2;
        lg::PrintPzAction = 0;
        lgtest::PrintFixture::TearDown();
    }

    void Ini(const char* key, const QString& value) {
        lg::IniWriteString(lg::GetIniPath(), lg::kPrintPzSection, QString::fromLatin1(key), value);
    }
    QString IniValue(const char* key) {
        return lg::IniReadString(lg::GetIniPath(), lg::kPrintPzSection, QString::fromLatin1(key), QStringLiteral("?"));
    }

    // Shows the dialog for March 2024, numbers 1 to 99, the handler driving it; inside queues
    // what the dialog is expected to show meanwhile.
    void Show(plat::seam::Script& script, std::function<int(TfrmPrintSet2&)> drive,
              std::function<void(plat::seam::Script&)> inside = {}) {
        script.Modal(kDialog, [drive](plat::Form& f) { return drive(static_cast<TfrmPrintSet2&>(f)); });
        if (inside) inside(script);
        lg::ShowVoucherPrintSettings(&host, db, QStringLiteral("测试账套"), QStringLiteral("测试单位"), 2024, 3, 1, 99);
    }
};

TEST(PrintPzFontSize, TheZoomOverTenLessOne) {
    const QList<QPair<int, int>> cases = {{100, 9}, {70, 6}, {150, 14}, {110, 10}, {95, 8}};
    for (const auto& c : cases) EXPECT_EQ(lg::PrintPzFontSize(c.first), c.second) << c.first;
}

TEST_F(PrintSettings, EachBoxIsCheckedOnLeavingIt) {
    TfrmPrintSet2 d;
    struct Case {
        QLineEdit* box;
        QString bad, message, good;
    } cases[] = {
        {d.edtLeft, "101", "[左边边距]越界，应在：[0]与[100]之间！", "0"},
        {d.edtTop, "301", "[上边边距]越界，应在：[0]与[300]之间！", "300"},
        {d.edtShtsPerPg, "6", "[每张纸打印的凭证张数]越界，应在：[1]与[5]之间！", "5"},
        {d.edtShtsPerPg, "0", "[每张纸打印的凭证张数]越界，应在：[1]与[5]之间！", "1"},
        {d.edtLnsPerSht, "1", "[每页凭证的打印行数]越界，应在：[2]与[50]之间！", "50"},
        {d.edtM, "13", "[月]越界，应在：[1]与[12]之间！", "12"},
        {d.edtColWidth_ZY_PZ, "41", "[[摘要]栏最大可容纳的汉字数]越界，应在：[10]与[40]之间！", "10"},
        {d.edtColWidth_kjmc_PZ, "81", "[[会计科目名称]栏最大可容纳的汉字数]越界，应在：[10]与[80]之间！", "80"},
        {d.edtColWidth_fzmc_PZ, "9", "[[辅助科目名称]栏最大可容纳的汉字数]越界，应在：[10]与[50]之间！", "50"},
        {d.edtColWidth_kjdm_PZ, "7", "[[会计科目代码]栏最大可容纳的数字个数]越界，应在：[8]与[20]之间！", "8"},
        {d.edtColWidth_SLWB_PZ, "21", "[[数量或外币]栏最大可容纳的数字个数]越界，应在：[10]与[20]之间！", "20"},
        {d.edtColWidth_JE_PZ, "9", "[[金额]栏最大可容纳的数字个数]越界，应在：[10]与[20]之间！", "20"},
        {d.edtDotSL_PZ, "5", "[[数量或外币]的小数位数]越界，应在：[0]与[4]之间！", "4"},
        {d.edtY, "202", "年太短,请检查!", "2024"},
        {d.edtY, "20245", "年太长,请检查!", "1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        plat::seam::Script script;
        script.Message(c.message);
        c.box->setText(c.bad);
        d.BoxExit(c.box);
        c.box->setText(c.good);
        d.BoxExit(c.box);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Messages(), QStringList{c.message});
    }
    // The voucher numbers have no check on leaving.
    plat::seam::Script none;
    d.edtPzh1->setText(QStringLiteral("x"));
    d.BoxExit(d.edtPzh1);
    EXPECT_TRUE(none.Log().isEmpty());
}

TEST_F(PrintSettings, TheStoredSettingsAreShownByTheReadingRules) {
    Ini("Center_W", "1");
    Ini("Center_H", "1");
    Ini("MERGE", "1");
    Ini("Fzkm", "1");
    Ini("SLWB", "yes");  // only "1" checks
    Ini("Pause", "0");   // only "0" clears
    Ini("Kjdm", "no");
    Ini("Zoom", "8");
    Ini("Left", "12");
    Ini("LnsPerSht", "7");
    Ini("FontName_PZ", "楷体");
    Ini("ColWidth_JE_PZ", "18");
    Ini("Orient", "0");
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("凭证打印设置"));
        EXPECT_TRUE(d.chkCenter_W->isChecked());
        EXPECT_TRUE(d.chkCenter_H->isChecked());
        EXPECT_FALSE(d.edtLeft->isEnabled());
        EXPECT_FALSE(d.edtTop->isEnabled());
        EXPECT_TRUE(d.chkMerge->isChecked());
        EXPECT_TRUE(d.lblCheckMemo->isVisible());  // merging with the auxiliary column
        EXPECT_FALSE(d.chkSLWB->isChecked());
        EXPECT_FALSE(d.chkPause->isChecked());
        EXPECT_TRUE(d.chkKjdm->isChecked());
        EXPECT_EQ(d.cmbZoom->currentText(), QStringLiteral("150"));
        EXPECT_EQ(d.edtLeft->text(), QStringLiteral("12"));
        EXPECT_EQ(d.edtLnsPerSht->text(), QStringLiteral("7"));
        EXPECT_EQ(d.cmbFontName_PZ->currentText(), QStringLiteral("楷体"));
        EXPECT_EQ(d.edtColWidth_JE_PZ->text(), QStringLiteral("18"));
        EXPECT_EQ(d.edtOrient->text(), QStringLiteral("横向"));
        EXPECT_EQ(d.edtPaper->text(), QStringLiteral("A4"));
        EXPECT_TRUE(d.edtPaperH->isReadOnly());
        Click(d.chkFzkm);
        EXPECT_FALSE(d.lblCheckMemo->isVisible());
        Click(d.chkCenter_W);
        EXPECT_TRUE(d.edtLeft->isEnabled());
        Click(d.btnNO);
        return plat::mrNone;
    });
    EXPECT_EQ(lg::PrintPzAction, 0);
    // A zoom that is no index of the list takes the first.
    Ini("Zoom", "abc");
    plat::seam::Script again;
    Show(again, [](TfrmPrintSet2& d) {
        EXPECT_EQ(d.cmbZoom->currentIndex(), 0);
        return plat::mrCancel;
    });
}

// The centring and merging boxes were only ever checked by a stored "1", never cleared, so a box
// left checked at an earlier showing stayed checked against what was stored.
TEST_F(PrintSettings, CentringAndMergingShowTheStoredValuesAtEachShowing) {
    Ini("Center_W", "1");
    Ini("MERGE", "1");
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        EXPECT_TRUE(d.chkCenter_W->isChecked());
        EXPECT_TRUE(d.chkMerge->isChecked());
        d.chkCenter_H->setChecked(true);  // left there, not saved
        return plat::mrCancel;
    });
    Ini("Center_W", "0");
    Ini("MERGE", "0");
    plat::seam::Script again;
    Show(again, [](TfrmPrintSet2& d) {
        EXPECT_FALSE(d.chkCenter_W->isChecked());
        EXPECT_FALSE(d.chkCenter_H->isChecked());
        EXPECT_FALSE(d.chkMerge->isChecked());
        EXPECT_TRUE(d.edtLeft->isEnabled());
        return plat::mrCancel;
    });
}

// Showing the dialog applied its stored paper to the printer for the rest of the run, even when
// the operator only looked and cancelled.
TEST_F(PrintSettings, ShowingAndCancellingLeavesThePrintersPaperAsItWas) {
    AddVoucher(1, 2);
    lgtest::FakePrinter printer(Folder(), 600, QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {}));
    Ini("Paper", "A5");
    Ini("Orient", "0");
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("A5"));
        EXPECT_EQ(plat::GetPrinterOrientation(), 0);
        EXPECT_EQ(d.edtPaperW->text(), QStringLiteral("210"));  // A5 landscape: 210 x 148 mm
        EXPECT_EQ(d.edtPaperH->text(), QStringLiteral("147"));  // whole millimetres, cut from the pixels
        Click(d.btnNO);
        return plat::mrNone;
    });
    EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("其他"));
    EXPECT_EQ(plat::GetPrinterOrientation(), 1);

    // Printing keeps the paper it printed on.
    plat::seam::Script print;
    Show(print, [](TfrmPrintSet2& d) {
        Click(d.btnPrint);
        return plat::mrNone;
    });
    EXPECT_EQ(lg::PrintPzAction, 2);
    EXPECT_EQ(printer.Jobs(), 1);
    EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("A5"));
}

// A custom paper got a fixed 10 x 10 mm whatever its size: the size boxes are now editable for
// it, kept in PaperH and PaperW, and reach the printer in tenths of a millimetre.
TEST_F(PrintSettings, ACustomPaperTakesTheSizeOfItsBoxes) {
    lgtest::FakePrinter printer(Folder());
    Ini("Paper", "自定义");
    Ini("PaperH", "140");
    Ini("PaperW", "240");
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            EXPECT_FALSE(d.edtPaperH->isReadOnly());
            EXPECT_FALSE(d.edtPaperW->isReadOnly());
            EXPECT_EQ(d.edtPaperH->text(), QStringLiteral("140"));
            EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("自定义"));
            EXPECT_NEAR(plat::GetPhysicalPageSize(1, 1), 1400, 1);
            EXPECT_NEAR(plat::GetPhysicalPageSize(1, 0), 2400, 1);
            d.edtPaperH->setText(QStringLiteral("5"));
            d.BoxExit(d.edtPaperH);
            EXPECT_NEAR(plat::GetPhysicalPageSize(1, 1), 1400, 1);
            d.edtPaperH->setText(QStringLiteral("150"));
            d.BoxExit(d.edtPaperH);
            EXPECT_NEAR(plat::GetPhysicalPageSize(1, 1), 1500, 1);
            Click(d.btnSavePara);
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) {
            s.Message(QStringLiteral("[纸张高度(毫米)]越界，应在：[10]与[3000]之间！"))
                .Message(QStringLiteral("保存完毕！"));
        });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(IniValue("PaperH"), QStringLiteral("150"));
    EXPECT_EQ(IniValue("PaperW"), QStringLiteral("240"));
}

TEST_F(PrintSettings, SavingWritesEveryKeyAndDefaultsWriteNothing) {
    lgtest::FakePrinter printer(Folder());
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            d.edtLeft->setText(QStringLiteral("20"));
            d.edtTop->setText(QStringLiteral("25"));
            d.edtShtsPerPg->setText(QStringLiteral("2"));
            d.edtLnsPerSht->setText(QStringLiteral("8"));
            d.cmbZoom->setCurrentIndex(1);
            d.chkCenter_W->setChecked(true);
            d.chkPause->setChecked(false);
            d.chkSLWB->setChecked(true);
            d.cmbFontName_PZ->setCurrentText(lgtest::VoucherFont());
            d.edtColWidth_ZY_PZ->setText(QStringLiteral("30"));
            d.edtDotSL_PZ->setText(QStringLiteral("3"));
            Click(d.btnSavePara);
            Click(d.btnDefault);
            EXPECT_EQ(d.edtLeft->text(), QStringLiteral("15"));
            EXPECT_EQ(d.cmbZoom->currentIndex(), 0);
            EXPECT_FALSE(d.chkCenter_W->isChecked());
            EXPECT_TRUE(d.chkPause->isChecked());
            EXPECT_EQ(d.cmbFontName_PZ->currentText(), QStringLiteral("宋体"));
            EXPECT_EQ(d.edtColWidth_ZY_PZ->text(), QStringLiteral("20"));
            EXPECT_EQ(d.edtDotSL_PZ->text(), QStringLiteral("2"));
            EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("A4"));
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) { s.Message(QStringLiteral("保存完毕！")); });
    EXPECT_TRUE(script.Done());
    const QList<QPair<const char*, QString>> keys = {
        {"Paper", "A4"},
        {"Orient", "1"},
        {"Left", "20"},
        {"Top", "25"},
        {"ShtsPerPg", "2"},
        {"LnsPerSht", "8"},
        {"Zoom", "1"},
        {"Center_W", "1"},
        {"Center_H", "0"},
        {"Pause", "0"},
        {"Kjdm", "1"},
        {"Fzkm", "0"},
        {"SLWB", "1"},
        {"MERGE", "0"},
        {"FontName_PZ", lgtest::VoucherFont()},
        {"ColWidth_ZY_PZ", "30"},
        {"ColWidth_kjmc_PZ", "22"},
        {"ColWidth_fzmc_PZ", "18"},
        {"ColWidth_kjdm_PZ", "16"},
        {"ColWidth_SLWB_PZ", "16"},
        {"ColWidth_JE_PZ", "16"},
        {"DotSL_PZ", "3"},
        {"PaperH", "297"},
        {"PaperW", "210"},
    };
    for (const auto& k : keys) EXPECT_EQ(IniValue(k.first), k.second) << k.first;
}

TEST_F(PrintSettings, WithoutLgIniTheDefaultsStayAndNothingIsSaved) {
    ASSERT_TRUE(QFile::remove(lg::GetIniPath()));
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        EXPECT_EQ(d.edtPaper->text(), QStringLiteral("A4"));
        EXPECT_EQ(d.edtPaperH->text(), QStringLiteral("296"));
        EXPECT_EQ(d.edtLnsPerSht->text(), QStringLiteral("5"));
        Click(d.btnSavePara);
        return plat::mrCancel;
    });
    EXPECT_FALSE(QFile::exists(lg::GetIniPath()));
}

TEST_F(PrintSettings, ARangeThatNamesNoVoucherIsRefusedWithItsMessage) {
    AddVoucher(1, 2);
    AddVoucher(2, 2);
    lgtest::FakePrinter printer(Folder());
    struct Case {
        const char* name;
        QString y, m, p1, p2, message;
    } cases[] = {
        {"emptyEnd", "2024", "3", "1", " ", "请正确设置要打印的范围！"},
        {"emptyYear", "", "3", "1", "2", "请正确设置要打印的范围！"},
        {"endBeforeStart", "2024", "3", "2", "1", "结束凭证号小于起始凭证号，请正确设置要打印的范围！"},
        {"noVoucher", "2024", "3", "3", "9", "2024年3月的3号至9号凭证不存在，没有可打印的凭证！"},
        {"otherMonth", "2024", "4", "1", "2", "2024年4月的1号至2号凭证不存在，没有可打印的凭证！"},
        {"monthOutOfRange", "2024", "13", "1", "2", "[月]越界，应在：[1]与[12]之间！"},
    };
    for (const Case& c : cases) {
        for (bool preview : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (preview ? " preview" : " print"));
            plat::seam::Script script;
            Show(
                script,
                [&](TfrmPrintSet2& d) {
                    d.edtY->setText(c.y);
                    d.edtM->setText(c.m);
                    d.edtPzh1->setText(c.p1);
                    d.edtPzh2->setText(c.p2);
                    Click(preview ? d.btnPreview : d.btnPrint);
                    EXPECT_EQ(lg::frmPreview_top, nullptr);
                    return plat::mrCancel;
                },
                [&](plat::seam::Script& s) { s.Message(c.message); });
            EXPECT_TRUE(script.Done());
            EXPECT_EQ(lg::PrintPzAction, 0);
            EXPECT_EQ(printer.Jobs(), 0);
        }
    }
}

TEST_F(PrintSettings, BoxesOutOfRangeStopAPrintAndEmptyOnesTakeTheirDefaults) {
    AddVoucher(1, 2);
    lgtest::FakePrinter printer(Folder());
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            d.edtLnsPerSht->setText(QStringLiteral("99"));
            Click(d.btnPrint);
            EXPECT_EQ(lg::PrintPzAction, 0);
            for (QLineEdit* e : {d.edtLnsPerSht, d.edtLeft, d.edtShtsPerPg, d.edtColWidth_ZY_PZ, d.edtDotSL_PZ})
                e->clear();
            d.chkPause->setChecked(false);
            d.cmbZoom->setCurrentText(QStringLiteral("70"));
            d.cmbFontName_PZ->setCurrentText(lgtest::VoucherFont());
            Click(d.btnPrint);
            return plat::mrNone;
        },
        [](plat::seam::Script& s) { s.Message(QStringLiteral("[每页凭证的打印行数]越界，应在：[2]与[50]之间！")); });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(lg::PrintPzAction, 2);
    EXPECT_EQ(printer.Jobs(), 1);
    EXPECT_EQ(lg::VoucherPrintSettings.lnsPerSht, 5);
    EXPECT_EQ(lg::VoucherPrintSettings.left, 15);
    EXPECT_EQ(lg::VoucherPrintSettings.shtsPerPg, 1);
    EXPECT_EQ(lg::VoucherPrintSettings.colZY, 20);
    EXPECT_EQ(lg::VoucherPrintSettings.dotSL, 2);
    EXPECT_EQ(lg::VoucherPrintSettings.fontSize, 6);
    EXPECT_EQ(lg::VoucherPrintSettings.dwmc, QStringLiteral("测试单位"));
}

TEST_F(PrintSettings, WithoutAPrinterThePrintOffersAPdfFile) {
    ASSERT_TRUE(QFile::exists(lgtest::kPdfToText)) << "poppler-utils is not installed";
    AddLines({{1, QStringLiteral("报销差旅费"), QStringLiteral("6602"), 880, 0},
              {1, QStringLiteral("现金付讫"), QStringLiteral("1001"), 0, 880}});
    const QString question = QStringLiteral("电脑未安装打印机");
    // No: nothing is printed, the dialog stays.
    plat::seam::Script no;
    Show(
        no,
        [](TfrmPrintSet2& d) {
            Click(d.btnPrint);
            EXPECT_EQ(lg::PrintPzAction, 0);
            return plat::mrCancel;
        },
        [&](plat::seam::Script& s) { s.Question(question, false); });
    EXPECT_TRUE(no.Done());
    EXPECT_TRUE(no.Log().at(0).text.startsWith(question));

    // Yes: the operator names the file, it is written and named.
    const QString file = Folder() + QStringLiteral("三月凭证");
    plat::seam::Script yes;
    Show(
        yes,
        [](TfrmPrintSet2& d) {
            d.cmbFontName_PZ->setCurrentText(lgtest::VoucherFont());
            Click(d.btnPrint);
            return plat::mrNone;
        },
        [&](plat::seam::Script& s) {
            s.Question(question, true).SaveFile(file);
            // Written after the dialog closed.
            s.Message(QStringLiteral("凭证已输出到 PDF 文件：") + file + QStringLiteral(".pdf"));
        });
    EXPECT_TRUE(yes.Done());
    const QString text = lgtest::PdfText(file + QStringLiteral(".pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("报销差旅费"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("880.00"))) << text.toStdString();
}

TEST_F(PrintSettings, ThePreviewTurnsPagesAndPrintsBesideTheOpenDialog) {
    AddVoucher(1, 3);
    AddVoucher(2, 7);
    AddVoucher(3, 12);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    plat::seam::Script script;
    Show(
        script,
        [&](TfrmPrintSet2& d) {
            d.edtShtsPerPg->setText(QStringLiteral("2"));
            d.cmbFontName_PZ->setCurrentText(lgtest::VoucherFont());
            Click(d.btnPreview);
            EXPECT_EQ(lg::PrintPzAction, 1);
            EXPECT_TRUE(d.isVisible());
            EXPECT_NE(lg::frmPreview_body, nullptr);
            EXPECT_NE(lg::frmPreview_top, nullptr);
            if (!lg::frmPreview_top) return plat::mrCancel;
            lg::TfrmPreview_top& top = *lg::frmPreview_top;
            EXPECT_EQ(top.lblPgNO->text(), QStringLiteral("第1页，共3页"));
            EXPECT_EQ(lg::frmPreview_body->Caption(),
                      QStringLiteral("【预览与实际打印的效果略有不同，请以实际打印为准！】"));
            EXPECT_TRUE(rec.Pages().last().first().startsWith(QStringLiteral("page preview")));
            EXPECT_TRUE(rec.Texts(rec.Pages().size() - 1).contains(QStringLiteral("凭证号：2(1/2)")));
            struct Step {
                QPushButton* button;
                int page;
            } steps[] = {{top.btnNext, 2},  {top.btnLast, 3},  {top.btnNext, 3},
                         {top.btnPrior, 2}, {top.btnFirst, 1}, {top.btnPrior, 1}};
            for (const Step& s : steps) {
                Click(s.button);
                EXPECT_EQ(lg::PreviewPageNo, s.page);
                EXPECT_EQ(top.lblPgNO->text(), QStringLiteral("第%1页，共3页").arg(s.page));
            }
            Click(top.btnNext);
            EXPECT_TRUE(rec.Texts(rec.Pages().size() - 1).contains(QStringLiteral("凭证号：3(1/3)")));
            top.cmbScale->setCurrentText(QStringLiteral("200%"));
            EXPECT_EQ(lg::frmPreview_body->Scale(), 2.0);
            Click(top.btnPrintCur);
            EXPECT_EQ(printer.Jobs(), 1);
            Click(top.btnPrintAll);  // pausing between its three sheets
            EXPECT_EQ(printer.Jobs(), 4);
            top.close();
            EXPECT_EQ(lg::frmPreview_top, nullptr);
            EXPECT_EQ(lg::frmPreview_body, nullptr);

            // A preview again, with changed settings.
            d.edtShtsPerPg->setText(QStringLiteral("1"));
            Click(d.btnPreview);
            EXPECT_EQ(lg::frmPreview_top ? lg::frmPreview_top->lblPgNO->text() : QString(),
                      QStringLiteral("第1页，共6页"));
            Click(d.btnNO);
            return plat::mrNone;
        },
        [](plat::seam::Script& s) { s.Message(QStringLiteral("页间暂停！")).Message(QStringLiteral("页间暂停！")); });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(lg::frmPreview_top, nullptr);  // closing the dialog frees the preview
    EXPECT_EQ(lg::frmPreview_body, nullptr);
}

TEST_F(PrintSettings, WithoutAPrinterThePreviewPageIsOfItsFixedSize) {
    AddVoucher(1, 2);
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        Click(d.btnPreview);
        EXPECT_EQ(lg::frmPreview_body ? lg::frmPreview_body->PictureSize() : QSize(), QSize(768, 1092));
        return plat::mrCancel;
    });
}

TEST_F(PrintSettings, WithoutASetNothingOpens) {
    plat::seam::Script script;
    script.Message(QStringLiteral("请先选择一个账套！"));
    lg::ShowVoucherPrintSettings(&host, QString(), QString(), QString(), 2024, 3, 1, 1);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(lg::frmPrintSet2, nullptr);
}

}  // namespace

namespace {

TEST_F(PrintSettings, PrinterPropertiesShowWhatTheSetUpDialogChose) {
    lgtest::FakePrinter printer(Folder());
    printer.OnSetupDialog([](QPageLayout& l) {
        l.setPageSize(QPageSize(QPageSize::A3));
        l.setOrientation(QPageLayout::Landscape);
        return true;
    });
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        Click(d.btnPrnAttr);
        EXPECT_EQ(d.edtPaper->text(), QStringLiteral("A3"));
        EXPECT_EQ(d.edtOrient->text(), QStringLiteral("横向"));
        EXPECT_EQ(d.edtPaperW->text(), QStringLiteral("419"));  // 420 mm in pixels, cut to whole mm
        EXPECT_EQ(d.edtPaperH->text(), QStringLiteral("297"));
        EXPECT_TRUE(d.edtPaperH->isReadOnly());
        return plat::mrCancel;
    });
    EXPECT_EQ(printer.SetupDialogs(), 1);
    // Cancelled: the paper the printer had comes back.
    EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("A4"));
}

TEST_F(PrintSettings, PrinterPropertiesWithoutAPrinterSaySo) {
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            Click(d.btnPrnAttr);
            EXPECT_EQ(d.edtPaper->text(), QStringLiteral("A4"));
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) { s.Message(QStringLiteral("您的系统未安装打印机！")); });
    EXPECT_TRUE(script.Done());
}

}  // namespace

namespace {

TEST_F(PrintSettings, TheBoxesTakeDigitsOnly) {
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        // Each box is left holding a value its check takes.
        const QList<std::tuple<QLineEdit*, QString, QString>> cases = {
            {d.edtLeft, "1a-2.x", "12"},
            {d.edtY, "2a0-2.4x", "2024"},
            {d.edtPzh1, "7b-.", "7"},
            {d.edtColWidth_JE_PZ, "1a-6.", "16"},
        };
        for (const auto& [e, typed, kept] : cases) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, typed);
            EXPECT_EQ(e->text(), kept) << e->objectName().toStdString();
        }
        return plat::mrCancel;
    });
}

TEST_F(PrintSettings, HowToSetOpensItsHelpTopic) {
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            Click(d.btnHow2Set);
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) { s.Modal("lg::TfrmHelp", [](plat::Form&) { return plat::mrOk; }); });
    EXPECT_TRUE(script.Done());
}

TEST_F(PrintSettings, WithoutAPrinterThePreviewsPrintButtonsOfferAPdfFile) {
    AddVoucher(1, 2);
    AddVoucher(2, 2);
    const QString file = Folder() + QStringLiteral("当前页.pdf");
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            d.cmbFontName_PZ->setCurrentText(lgtest::VoucherFont());
            Click(d.btnPreview);
            if (!lg::frmPreview_top) return plat::mrCancel;
            Click(lg::frmPreview_top->btnPrintCur);  // No: nothing
            Click(lg::frmPreview_top->btnNext);
            Click(lg::frmPreview_top->btnPrintCur);  // Yes: the shown sheet alone
            return plat::mrCancel;
        },
        [&](plat::seam::Script& s) {
            s.Question(QStringLiteral("电脑未安装打印机"), false);
            s.Question(QStringLiteral("电脑未安装打印机"), true).SaveFile(file);
            s.Message(QStringLiteral("凭证已输出到 PDF 文件：") + file);
        });
    EXPECT_TRUE(script.Done());
    const QString text = lgtest::PdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("凭证号：2(1/1)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("凭证号：1(1/1)"))) << text.toStdString();
}

}  // namespace

namespace {

TEST_F(PrintSettings, LeavingABoxWithAValueOutOfRangeKeepsTheFocusThere) {
    plat::seam::Script script;
    Show(
        script,
        [](TfrmPrintSet2& d) {
            d.activateWindow();
            d.edtLnsPerSht->setFocus();
            d.edtLnsPerSht->setText(QStringLiteral("99"));
            d.edtTop->setFocus();
            EXPECT_TRUE(lgtest::WaitUntil([&] { return d.focusWidget() == d.edtLnsPerSht; }));
            d.edtLnsPerSht->setText(QStringLiteral("9"));
            d.edtTop->setFocus();
            EXPECT_EQ(d.focusWidget(), d.edtTop);
            return plat::mrCancel;
        },
        [](plat::seam::Script& s) { s.Message(QStringLiteral("[每页凭证的打印行数]越界，应在：[2]与[50]之间！")); });
    EXPECT_TRUE(script.Done());
}

}  // namespace

namespace {

TEST_F(PrintSettings, APreviewKeepsThePaperItWasShownOn) {
    AddVoucher(1, 2);
    lgtest::FakePrinter printer(Folder());
    Ini("Paper", "B5");
    plat::seam::Script script;
    Show(script, [](TfrmPrintSet2& d) {
        Click(d.btnPreview);
        Click(d.btnNO);
        return plat::mrNone;
    });
    EXPECT_EQ(lg::PrintPzAction, 0);
    EXPECT_EQ(plat::GetPrinterPaperName(), QStringLiteral("B5"));
}

}  // namespace
