// The auxiliary-subject editor: its checks and messages, the rows it writes, its window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/MyPyWb.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcFz2DspKj.h"
#include "setup/MyJcFz2S.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

lg::FzInput Named(int kind, const char* mc) {
    lg::FzInput in;
    in.kind = kind;
    in.mc = QString::fromUtf8(mc);
    return in;
}

class JcFz2S : public ::testing::Test {
protected:
    JcSet set;
    void Modify(qint64 id) {
        lg::JcFz2SMode = 2;
        lg::JcFz2SOldId = id;
        lg::JcFz2SOldMc = set.Str("select mc from fzkmGL where id = ?", {id}).trimmed();
    }
};

TEST_F(JcFz2S, RefusalsInTheirOrder) {
    set.Fz(7, "甲公司");
    lg::FzInput foreign = Named(0, "美元户");
    foreign.foreign = true;
    struct Case {
        const char* name;
        lg::FzInput in;
        const char* message;
    } cases[] = {
        {"no kind", Named(-1, "甲"), "请选择一个辅助科目类别。"},
        {"no name", Named(4, "  "), "名称不能为空！"},
        {"half-width percent", Named(4, "5%股权"),
         "名称里不要包含　*　%\r否则今后在运行一些地方时可能出错！\r\r( 注：名称中需要 % 时，可用 ％ 替代即可，\r"
         "      ％为汉字全角状态下输入的 % )"},
        {"asterisk", Named(4, "甲*"), "名称里不要包含　*　%"},
        {"foreign without currency", foreign, "选择了外币，就必须输入外币名称！"},
        {"same name in the kind", Named(4, "甲公司"), "甲公司\n\n该辅助科目已经有了，不能再增加！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.Message(QString::fromUtf8(c.message));
        lg::FzInput in = c.in;
        in.mc = in.mc.trimmed();
        EXPECT_FALSE(lg::JcFz2SSave(in));
    }
    EXPECT_EQ(set.Int("select count(*) from fzkmGL"), 1);
}

TEST_F(JcFz2S, FullWidthPercentAndTheSameNameInAnotherKind) {
    Script s;
    s.Message("保存成功！").Message("保存成功！").Message("保存成功！").Message("该辅助科目已经有了，不能再增加！");
    EXPECT_TRUE(lg::JcFz2SSave(Named(4, "5％股权")));
    EXPECT_TRUE(lg::JcFz2SSave(Named(4, "其它")));
    EXPECT_TRUE(lg::JcFz2SSave(Named(2, "其它")));
    EXPECT_FALSE(lg::JcFz2SSave(Named(4, "其它")));
    EXPECT_EQ(set.Rows("select bh, mc from fzkmGL order by id"), (QStringList{"7|5％股权", "7|其它", "5|其它"}));
}

TEST_F(JcFz2S, OldKindsCountWithTheirGroup) {
    set.Fz(4, "圆木");  // kind 4 of older data belongs to 实物
    Script s;
    s.Message("该辅助科目已经有了");
    EXPECT_FALSE(lg::JcFz2SSave(Named(1, "圆木")));
}

TEST_F(JcFz2S, ForeignCurrencyAndSearchCodes) {
    lg::FzInput in = Named(0, "中国银行美元专用账户");
    in.foreign = true;
    in.wbMC = "美元";
    in.bankNO = "6222";
    Script s;
    s.Message("保存成功！");
    EXPECT_TRUE(lg::JcFz2SSave(in));
    EXPECT_TRUE(lg::JcFz2SSaved);
    EXPECT_EQ(set.Rows("select bh, sx, wbMC, bankNO, py, wb from fzkmGL"),
              QStringList{"1|1|美元|6222|" + lg::GetPyCode(in.mc, 1, 8) + "|" + lg::GetWbCode(in.mc, 1, 8)});
    EXPECT_EQ(lg::GetPyCode(in.mc, 1, 8).size(), 8);
    // Back to 否: the currency name goes.
    Modify(set.Int("select id from fzkmGL"));
    in.foreign = false;
    s.Message("保存成功！");
    EXPECT_TRUE(lg::JcFz2SSave(in));
    EXPECT_EQ(set.Rows("select sx, wbMC from fzkmGL"), QStringList{"0|"});
}

TEST_F(JcFz2S, RenamingAUsedSubjectAsks) {
    const qint64 used = set.Fz(6, "办公室");
    const qint64 unused = set.Fz(6, "销售部");
    set.Pz("5602", 6, used, 10, 0);
    {
        Modify(used);
        Script s;
        s.Question("将【办公室】改为【行政部】\n\n以前用过的这个旧名称也将全部变成改后的名称，确定吗？", false);
        EXPECT_FALSE(lg::JcFz2SSave(Named(3, "行政部")));
        EXPECT_EQ(set.Str("select mc from fzkmGL where id = ?", {used}), "办公室");
    }
    {
        Modify(used);
        Script s;
        s.Question("确定吗？", true).Message("保存成功！");
        EXPECT_TRUE(lg::JcFz2SSave(Named(3, "行政部")));
        EXPECT_EQ(set.Str("select mc from fzkmGL where id = ?", {used}), "行政部");
    }
    {
        Modify(unused);
        Script s;
        s.Message("保存成功！");  // no question
        EXPECT_TRUE(lg::JcFz2SSave(Named(3, "市场部")));
    }
    {
        // The same name with another remark: neither the question nor the uniqueness refusal.
        Modify(used);
        lg::FzInput in = Named(3, "行政部");
        in.bz = "二楼";
        Script s;
        s.Message("保存成功！");
        EXPECT_TRUE(lg::JcFz2SSave(in));
        EXPECT_EQ(set.Str("select bz from fzkmGL where id = ?", {used}), "二楼");
    }
    {
        Modify(unused);
        Script s;
        s.Message("行政部\n\n修改后的这个辅助科目已经有了，不能重名了！");
        EXPECT_FALSE(lg::JcFz2SSave(Named(3, "行政部")));
    }
}

TEST_F(JcFz2S, WindowLocksAfterSaveUntilContinue) {
    lg::TfrmJcFz2S w;
    Script s;
    s.Modal("lg::TfrmJcFz2S", [&](plat::Form&) {
        EXPECT_FALSE(w.btnContinue->isEnabled());
        w.rgKind->Click(4);  // 单位: address, bank and contact fields
        EXPECT_TRUE(w.edtAddress->isVisible());
        EXPECT_FALSE(w.edtDwmc->isVisible());
        EXPECT_FALSE(w.edtWbMC->isVisible());
        w.rgWb->Click(0);
        EXPECT_TRUE(w.edtWbMC->isVisible());
        w.rgWb->Click(1);
        w.edtMc->setText("甲公司");
        w.edtAddress->setText("上海");
        w.edtRen->setText("张三");
        lgtest::Click(w.btnSave);
        EXPECT_FALSE(w.edtMc->isEnabled());
        EXPECT_FALSE(w.btnSave->isEnabled());
        lgtest::Click(w.btnContinue);
        EXPECT_TRUE(w.edtMc->text().isEmpty());
        EXPECT_EQ(w.edtAddress->text(), "上海");  // kept for the next subject
        w.edtMc->setText("乙公司");
        lgtest::Click(w.btnSave);
        lgtest::Click(w.btnExit);
        return w.ModalResult();
    });
    s.Message("保存成功！").Message("保存成功！");
    w.ShowModal();
    EXPECT_TRUE(lg::JcFz2SSaved);
    EXPECT_EQ(set.Rows("select bh, mc, address, ren from fzkmGL order by id"),
              (QStringList{"7|甲公司|上海|张三", "7|乙公司|上海|张三"}));
}

TEST_F(JcFz2S, WindowFieldsPerKind) {
    lg::TfrmJcFz2S w;
    Script s;
    s.Modal("lg::TfrmJcFz2S", [&](plat::Form&) {
        struct Case {
            int kind;
            bool dwmc, address, bank, contact, foreign;
        } cases[] = {{0, false, false, true, false, true}, {1, true, false, false, false, false},
                     {2, false, false, false, true, true}, {3, false, false, false, false, true},
                     {4, false, true, true, true, true},   {5, true, false, false, false, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            w.rgKind->Click(c.kind);
            EXPECT_EQ(w.edtDwmc->isVisible(), c.dwmc);
            EXPECT_EQ(w.edtAddress->isVisible(), c.address);
            EXPECT_EQ(w.edtBankDetail->isVisible(), c.bank);
            EXPECT_EQ(w.edtBankNO->isVisible(), c.bank);
            EXPECT_EQ(w.edtTel->isVisible(), c.contact);
            EXPECT_EQ(w.rgWb->isVisible(), c.foreign);
            EXPECT_EQ(w.lblGdzcNote->isVisible(), c.kind == 5);
            EXPECT_TRUE(w.edtMc->isVisible());
            EXPECT_TRUE(w.edtBz->isVisible());
        }
        return plat::mrCancel;
    });
    w.ShowModal();
}

TEST_F(JcFz2S, F6ShowsTheAccountsWithAnAttribute) {
    set.StandardChart();
    lg::TfrmJcFz2S w;
    Script s;
    s.Modal("lg::TfrmJcFz2S", [&](plat::Form&) {
        QTest::keyClick(w.edtMc, Qt::Key_F6);
        return plat::mrCancel;
    });
    s.Modal("lg::TfrmJcFz2DspKj", [](plat::Form& f) {
        auto& d = static_cast<lg::TfrmJcFz2DspKj&>(f);
        EXPECT_EQ(d.sgKm->Cells(1, 1), "1001");
        EXPECT_EQ(d.sgKm->Cells(3, 1), "日记账");
        EXPECT_EQ(d.sgKm->Cells(2, 2), "    工商银行");
        d.rgOrder->Click(1);
        EXPECT_EQ(d.sgKm->Cells(3, 1), "户头");
        QTest::keyClick(d.sgKm, Qt::Key_Escape);
        return d.ModalResult();
    });
    w.ShowModal();
    EXPECT_TRUE(s.Done());
}

}  // namespace
