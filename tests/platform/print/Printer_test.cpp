// The printer utilities over the paper codes, a machine without printers and a fake printer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include "platform/forms/Seam.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "tests/support/Printers.h"
#include "tests/support/QStringPrint.h"

namespace {

using namespace plat;

TEST(PaperCodes, NamesAndSizesByTheDeviceModeCodes) {
    struct Case {
        const char* name;
        QPageSize size;
        int code;
        QString paper;
    } cases[] = {
        {"A3", QPageSize(QPageSize::A3), 8, QStringLiteral("A3")},
        {"A4", QPageSize(QPageSize::A4), 9, QStringLiteral("A4")},
        {"A5", QPageSize(QPageSize::A5), 11, QStringLiteral("A5")},
        {"JisB4", QPageSize(QPageSize::JisB4), 12, QStringLiteral("B4")},
        {"JisB5", QPageSize(QPageSize::JisB5), 13, QStringLiteral("B5")},
        {"Letter", QPageSize(QPageSize::Letter), 1, QStringLiteral("其他")},
        {"IsoB4", QPageSize(QPageSize::B4), QPageSize(QPageSize::B4).windowsId(), QStringLiteral("其他")},
        {"Custom", PageSizeOfCode(256, 1500, 1000), 256, QStringLiteral("自定义")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaperCode(c.size), c.code);
        EXPECT_EQ(PaperName(c.code), c.paper);
        if (c.code != 1 && c.paper != QStringLiteral("其他")) {
            EXPECT_EQ(PaperCodeOfName(c.paper), c.code);
            EXPECT_TRUE(PageSizeOfCode(c.code, 1500, 1000).isEquivalentTo(c.size));
        }
    }
    EXPECT_EQ(PaperCodeOfName(QStringLiteral("其他")), 0);
    EXPECT_FALSE(PageSizeOfCode(0).isValid());
    // The custom size is kept as given, in tenths of a millimetre, never rounded to a standard.
    const QSizeF mm = PageSizeOfCode(256, 2960, 2090).size(QPageSize::Millimeter);
    EXPECT_DOUBLE_EQ(mm.width(), 209.0);
    EXPECT_DOUBLE_EQ(mm.height(), 296.0);
    EXPECT_EQ(PaperCode(PageSizeOfCode(256, 2960, 2090)), 256);
}

TEST(NoPrinter, EveryFunctionGivesItsValueForAMissingPrinter) {
    seam::Script script;
    script.Message(QStringLiteral("您的系统未安装打印机！"));
    EXPECT_FALSE(HasPrinter(false));
    EXPECT_FALSE(HasPrinter(true));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(GetPrinterPaperName(), QString());
    EXPECT_EQ(GetPrinterOrientation(), -1);
    EXPECT_EQ(SetPrinterPaper(QStringLiteral("A4"), 0, 0, 0), 0);
    EXPECT_EQ(GetPhysicalPageSize(0, 0), 0.0);
    EXPECT_EQ(MmToPrinterPixels(0, 15), 0);
    EXPECT_FALSE(RunPrinterSetupDialog(nullptr));
    EXPECT_FALSE(PrintJob::OnPrinter(QStringLiteral("t"))->Ok());
}

class FakePrinterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Folder() const { return dir.path() + '/'; }
};

TEST_F(FakePrinterTest, LetterPaperIsReportedAsOther) {
    lgtest::FakePrinter printer(Folder(), 600, QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {}));
    EXPECT_TRUE(HasPrinter(true));
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("FakeLaser"));
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("其他"));
    EXPECT_EQ(GetPrinterOrientation(), 1);
}

TEST_F(FakePrinterTest, SetPrinterPaperChangesPaperAndOrientation) {
    lgtest::FakePrinter printer(Folder(), 600, QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {}));
    EXPECT_EQ(SetPrinterPaper(QStringLiteral("A4"), 0, 0, 0), 1);
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("A4"));
    EXPECT_EQ(GetPrinterOrientation(), 0);

    // An unknown name changes only the orientation; another orientation value leaves it.
    EXPECT_EQ(SetPrinterPaper(QStringLiteral("Legal"), 1, 0, 0), 1);
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("A4"));
    EXPECT_EQ(GetPrinterOrientation(), 1);
    EXPECT_EQ(SetPrinterPaper(QStringLiteral("B5"), 7, 0, 0), 1);
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("B5"));
    EXPECT_EQ(GetPrinterOrientation(), 1);

    // A custom size in tenths of a millimetre, and the page size reported from then on.
    EXPECT_EQ(SetPrinterPaper(QStringLiteral("自定义"), 1, 1400, 2400), 1);
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("自定义"));
    EXPECT_NEAR(GetPhysicalPageSize(1, 0), 2400, 1);
    EXPECT_NEAR(GetPhysicalPageSize(1, 1), 1400, 1);
    EXPECT_NEAR(GetPhysicalPageSize(2, 1), 140, 0.1);
}

TEST_F(FakePrinterTest, MillimetresAndPixelsOverATable) {
    struct Case {
        const char* name;
        int dpi;
        double mm;
        int pixels;
    } cases[] = {
        {"15mmAt600", 600, 15, 354},       {"zero", 600, 0, 0},
        {"oneInch", 600, 25.4, 600},       {"halfDownToEven", 254, 0.25, 2},
        {"halfUpToEven", 254, 0.35, 4},    {"halfToZero", 254, 0.05, 0},
        {"halfOneAndAHalf", 254, 0.15, 2}, {"screen", 96, 15, 57},
        {"negativeHalf", 254, -0.25, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lgtest::FakePrinter printer(Folder(), c.dpi);
        EXPECT_EQ(PrinterDpi(0), c.dpi);
        EXPECT_EQ(MmToPrinterPixels(0, c.mm), c.pixels);
        EXPECT_EQ(MmToPrinterPixels(1, c.mm), c.pixels);
        EXPECT_NEAR(PrinterPixelsToMm(0, c.pixels), c.pixels * 25.4 / c.dpi, 1e-9);
    }
}

TEST_F(FakePrinterTest, PhysicalPageSizeIsTheWholeSheetInEachUnit) {
    lgtest::FakePrinter printer(Folder(), 600);
    // A4 is 210 x 297 mm; the printable part leaves 5 mm on each side.
    EXPECT_NEAR(GetPhysicalPageSize(2, 0), 210, 0.1);
    EXPECT_NEAR(GetPhysicalPageSize(2, 1), 297, 0.1);
    EXPECT_NEAR(GetPhysicalPageSize(1, 0), 2100, 1);
    EXPECT_NEAR(GetPhysicalPageSize(0, 0), 210 * 600 / 25.4, 1);
    EXPECT_NEAR(GetPhysicalPageSize(0, 1), 297 * 600 / 25.4, 1);
    EXPECT_NEAR(PrinterPageSizePixels().width(), 200 * 600 / 25.4, 1);
    SetPrinterPaper(QStringLiteral("A4"), 0, 0, 0);
    EXPECT_NEAR(GetPhysicalPageSize(2, 0), 297, 0.1);
}

TEST_F(FakePrinterTest, SetupDialogChangesThePrinterOnlyWhenAccepted) {
    lgtest::FakePrinter printer(Folder(), 600);
    EXPECT_FALSE(RunPrinterSetupDialog(nullptr));
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("A4"));
    printer.OnSetupDialog([](QPageLayout& l) {
        l.setPageSize(QPageSize(QPageSize::A3));
        l.setOrientation(QPageLayout::Landscape);
        return true;
    });
    EXPECT_TRUE(RunPrinterSetupDialog(nullptr));
    EXPECT_EQ(printer.SetupDialogs(), 2);
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("A3"));
    EXPECT_EQ(GetPrinterOrientation(), 0);
}

TEST_F(FakePrinterTest, TheBackendIsPutBackWhenTheFakeEnds) {
    {
        lgtest::FakePrinter printer(Folder(), 600);
        SetPrinterPaper(QStringLiteral("A5"), 0, 0, 0);
        EXPECT_TRUE(HasPrinter(false));
    }
    EXPECT_FALSE(HasPrinter(false));
    lgtest::FakePrinter again(Folder(), 600);
    EXPECT_EQ(GetPrinterPaperName(), QStringLiteral("A4"));
}

TEST(Canvas, TheRecorderListsTextsLinesAndFillsPageByPage) {
    ScopedDrawRecorder rec;
    QImage image(400, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 pixels per inch
    image.setDotsPerMeterY(3780);
    {
        Canvas c(&image, QStringLiteral("image"));
        ASSERT_TRUE(c.Active());
        c.SetFont(QStringLiteral("WenQuanYi Micro Hei"), 12);
        c.FillRect(QRect(0, 0, 400, 300), Qt::white);
        c.TextOut(10, 20, QStringLiteral("摘要"));
        c.SetPen(2);
        c.Line(0, 5, 100, 5);
        c.SetPen(1, Qt::green, Qt::DashDotLine);
        c.Line(0, 150, 400, 150);
        c.TextRect(QRect(50, 60, 30, 20), 50, 60, QStringLiteral("单位"));
        EXPECT_FALSE(c.NewPage());  // an image has one page
    }
    ASSERT_EQ(rec.Pages().size(), 1);
    const QStringList& ops = rec.Pages().at(0);
    ASSERT_EQ(ops.size(), 7);
    EXPECT_EQ(ops.at(0), QStringLiteral("page image 400x300 dpi 96x96"));
    EXPECT_EQ(ops.at(1), QStringLiteral("fill 0,0 400x300 #ffffff"));
    EXPECT_TRUE(ops.at(2).startsWith(QStringLiteral("text 10,20 "))) << ops.at(2).toStdString();
    EXPECT_TRUE(ops.at(2).endsWith(QStringLiteral(" 12 \"摘要\""))) << ops.at(2).toStdString();
    EXPECT_EQ(ops.at(3), QStringLiteral("line 0,5 100,5 w2 #000000"));
    EXPECT_EQ(ops.at(4), QStringLiteral("line 0,150 400,150 w1 #00ff00 style4"));
    EXPECT_EQ(ops.at(5), QStringLiteral("clip 50,60 30x20"));
    EXPECT_EQ(rec.Texts(0), (QStringList{QStringLiteral("摘要"), QStringLiteral("单位")}));
}

TEST_F(FakePrinterTest, APrintJobGoesToThePrinterPageByPage) {
    lgtest::FakePrinter printer(Folder(), 300);
    ScopedDrawRecorder rec;
    {
        auto job = PrintJob::OnPrinter(QStringLiteral("凭证"));
        ASSERT_TRUE(job->Ok());
        Canvas c(job->Device(), QStringLiteral("printer"));
        ASSERT_TRUE(c.Active());
        EXPECT_EQ(c.DpiX(), 300);
        EXPECT_NEAR(c.Width(), 200 * 300 / 25.4, 1);
        c.TextOut(0, 0, QStringLiteral("一"));
        EXPECT_TRUE(c.NewPage());
        c.TextOut(0, 0, QStringLiteral("二"));
        EXPECT_TRUE(c.End());
    }
    EXPECT_EQ(printer.Jobs(), 1);
    EXPECT_EQ(printer.JobTitles(), QStringList{QStringLiteral("凭证")});
    EXPECT_TRUE(QFileInfo::exists(printer.JobFile(1)));
    ASSERT_EQ(rec.Pages().size(), 2);
    EXPECT_EQ(rec.Texts(1), QStringList{QStringLiteral("二")});
}

}  // namespace

namespace {

// A clipped text restored its clip through the painter's saved state, which a recorded page
// replays as the clip itself: the preview then lost every line drawn after the organisation's name.
TEST(Canvas, ARecordedPageKeepsWhatIsDrawnAfterAClippedText) {
    QPicture picture;
    {
        plat::Canvas c(&picture, QStringLiteral("preview"));
        c.TextRect(QRect(0, 0, 40, 20), 0, 0, QStringLiteral("测试单位名称"));
        c.Line(10, 100, 190, 100);
    }
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawPicture(0, 0, picture);
    }
    EXPECT_LT(qGray(image.pixel(100, 100)), 128);
    // The text itself stays within its box.
    int outside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 41; x < 200; ++x) outside += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

TEST(PdfInPrintersPlace, TheQuestionThenTheFileWithItsSuffix) {
    const QString q = QStringLiteral("没有打印机，是否输出到 PDF 文件？");
    const struct {
        const char* name;
        bool yes;
        QString chosen;  // the save dialog's answer; not asked when declined
        QString want;
    } cases[] = {
        {"declined", false, {}, {}},
        {"cancelled", true, {}, {}},
        {"suffixAdded", true, QStringLiteral("/tmp/账簿"), QStringLiteral("/tmp/账簿.pdf")},
        {"suffixKeptInAnyCase", true, QStringLiteral("/tmp/b.PDF"), QStringLiteral("/tmp/b.PDF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script script;
        script.Question(q, c.yes);
        if (c.yes) script.SaveFile(c.chosen);
        EXPECT_EQ(plat::AskPdfInPrintersPlace(q, QStringLiteral("/tmp/"), QStringLiteral("a.pdf")), c.want);
        EXPECT_TRUE(script.Done());
    }
    const QPageLayout landscape = plat::PdfPageLayout(QStringLiteral("A5"), 0, 0, 0);
    EXPECT_EQ(landscape.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(landscape.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(plat::PdfPageLayout(QStringLiteral("其他"), 1, 0, 0).pageSize().id(), QPageSize::A4);
}

}  // namespace
