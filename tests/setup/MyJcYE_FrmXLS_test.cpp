// The windows that start the workbook imports: the opening-balance window hands its set to the
// import dialog, which imports and reports; the chart window imports subjects from a chosen file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/MyPubStatus.h"
#include "core/ui/MyMainItems.h"
#include "platform/shell/Outside.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcYE_FrmXLS.h"
#include "setup/MyJcYe2.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "tests/setup/XlsImport_fixture.h"

namespace {

using lgtest::Header;
using lgtest::JcSet;
using plat::seam::Script;

TEST(JcYeFrmXls, TheOpeningBalanceWindowImportsThroughTheDialog) {
    JcSet set("4222", "3");
    set.StandardChart();
    lg::OperatorRights.clear();
    const QString path = lgtest::WriteSheet(
        set.Root() + "ye.xlsx",
        {Header({"会计科目代码", "辅助科目名称", "年初余额", "年初数量余额", "月初借方累计", "月初贷方累计", "月初余额",
                 "月初借方数量累计", "月初贷方数量累计", "月初数量余额"}),
         {"1602", QVariant(), 100, QVariant(), 0, 0, 100}});
    Script s;
    s.Modal("lg::TfrmJcYe2", [&](plat::Form& f) {
        auto& w = static_cast<lg::TfrmJcYe2&>(f);
        w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
        w.cmbZTSelect();
        Script inner;
        inner.Modal("lg::TfrmJcYE_FrmXLS", [&](plat::Form& d) {
            auto& x = static_cast<lg::TfrmJcYE_FrmXLS&>(d);
            EXPECT_EQ(x.lblToZtMC->text(), JcSet::kZtName);
            EXPECT_EQ(x.lblYM->text(), "[启用年月:2024.3 记账年月:2024.3]");
            EXPECT_EQ(lg::XlsMaxKjdmLength, 10);
            EXPECT_EQ(lg::XlsBeginMonth, 3);
            Script dialog;
            dialog.Message("请选择一个 Excel 文件，以便导入。").OpenFile(path).Message("导入完毕！共导入【1】条记录。");
            lgtest::Click(x.btnYES);
            lgtest::Click(x.btnExcel);
            EXPECT_EQ(x.lblXlsFile->text(), path);
            lgtest::Click(x.btnYES);
            EXPECT_FALSE(x.btnYES->isEnabled());  // one import per showing
            EXPECT_EQ(x.prgBar1->value(), 20);
            EXPECT_TRUE(lg::YeXlsDone);
            EXPECT_EQ(lg::XlsProgressTarget, nullptr);
            return plat::mrCancel;
        });
        lgtest::Click(w.btnFromXls);
        EXPECT_EQ(lg::frmJcYE_FrmXLS, nullptr);
        EXPECT_FALSE(lg::YeXlsDone);
        // The window's balance rows were read again.
        EXPECT_EQ(lg::JcYe2YeList->RecordCount(), 1);
        return plat::mrCancel;
    });
    lg::RunJcYe2();
    EXPECT_EQ(set.Str("select JE from yeGL where kjdm = '1602'"), "100");
}

// A dialog that runs a given import, to look at the dialog while it runs.
class ImportProbe : public lg::TXlsImportForm {
public:
    ImportProbe() : lg::TXlsImportForm("探测", {}) {}
    bool Run(const std::function<bool()>& import) { return RunImport(import); }
};

// While an import runs, the dialog reports to its bars, cannot be closed and cannot start
// another import; afterwards it can be closed again.
TEST(JcYeFrmXls, AnImportInProgressHoldsItsDialog) {
    ImportProbe d;
    d.show();
    bool ran = false;
    d.Run([&] {
        EXPECT_EQ(lg::XlsProgressTarget, &d);
        EXPECT_TRUE(d.Importing());
        for (QPushButton* b : {d.btnYES, d.btnNO, d.btnExcel, d.btnFrmGS})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        lg::XlsPass(3, 10);
        lg::XlsTick(4);
        EXPECT_EQ(d.prgBar1->value(), 3);
        EXPECT_EQ(d.prgBar2->value(), 4);
        d.btnNOClick();
        d.close();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &escape);
        EXPECT_TRUE(d.isVisible());
        ran = true;
        return true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(lg::XlsProgressTarget, nullptr);
    EXPECT_FALSE(d.btnYES->isEnabled());  // one import per showing
    EXPECT_TRUE(d.btnNO->isEnabled());
    d.btnNOClick();
    EXPECT_FALSE(d.isVisible());
}

TEST(JcYeFrmXls, TheChartWindowImportsSubjectsFromTheChosenFile) {
    JcSet set;
    set.StandardChart();
    lg::OperatorRights.clear();
    const QString path = lgtest::WriteSheet(set.Root() + "fz.xlsx", {Header({"类别", "名称"}), {"部门", "办公室"}});
    Script s;
    s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
        auto& w = static_cast<lg::TfrmJcKjFz&>(f);
        w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
        w.cmbZTChange();
        Script inner;
        inner.OpenFile({}).OpenFile(path).Message("导入完毕！可以点击界面上的各个类别查看数据。");
        w.OtherMenuAction(4);  // cancelled: nothing happens
        w.OtherMenuAction(4);
        EXPECT_TRUE(w.lblLoading->isHidden());
        return plat::mrCancel;
    });
    lg::RunJcKjFz();
    EXPECT_EQ(set.Str("select mc from fzkmGL where bh = 6"), "办公室");
}

}  // namespace
