// The chart rules, the account editor's checks and saves, the leaf flags and the use checks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "core/MyPyWb.h"
#include "platform/forms/Controls.h"
#include "setup/MyJcKm2S.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Kind;
using plat::seam::Script;

TEST(ChartRules, LevelParentAndCodeRuleByStructure) {
    struct Case {
        const char* name;
        const char* kjgs;
        const char* code;
        int level;
        const char* parent;
        const char* refusal;  // "" when the code fits
    } cases[] = {
        {"level 1", "4222", "1001", 1, "1001", ""},
        {"level 2", "4222", "100101", 2, "1001", ""},
        {"level 3", "4222", "10010101", 3, "100101", ""},
        {"level 4", "4222", "1001010101", 4, "10010101", ""},
        {"no such length", "4222", "10011", 1, "10011", "代码 [10011] 不符合编码规则！"},
        {"too long", "4222", "10010101010", 1, "10010101010", "代码 [10010101010] 太长！"},
        {"between levels", "4222", "1001010", 1, "1001010", "代码 [1001010] 不符合编码规则！"},
        {"shorter than level 1", "4222", "10", 1, "10", "代码 [10] 不符合编码规则！"},
        {"4333 level 2", "4333", "6602001", 2, "6602", ""},
        {"4333 level 4", "4333", "6602001001001", 4, "6602001001", ""},
        {"4333 too long", "4333", "66020010010011", 1, "66020010010011", "代码 [66020010010011] 太长！"},
        {"eight levels", "31111111", "3010101010", 8, "301010101", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::KjgsLevels s = lg::ParseKjgs(c.kjgs);
        const lg::Check rule = lg::CheckKjdmRule(s, c.code);
        EXPECT_EQ(rule.message, QString::fromUtf8(c.refusal));
        EXPECT_EQ(rule.ok, rule.message.isEmpty());
        EXPECT_EQ(lg::KjdmLevel(s, c.code), c.level);
        EXPECT_EQ(lg::KjdmParent(s, c.code), QString(c.parent));
        EXPECT_EQ(lg::KjdmLevel1(s, c.code), QString(c.code).left(s.cumLen[1]));
    }
}

TEST(ChartRules, StructureParsesWidthsAndLengths) {
    const lg::KjgsLevels s = lg::ParseKjgs(" 4333 ");
    EXPECT_EQ(s.text, "4333");
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.total, 13);
    const int cum[] = {0, 4, 7, 10, 13, 0, 0, 0, 0};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.cumLen[i], cum[i]) << i;
    EXPECT_EQ(s.width[2], 3);
}

lg::KmInput Input(const char* dm, int lb, int fx, int sxIndex = 0, int hb = 0, const char* mc = "名称") {
    lg::KmInput in;
    in.dm = dm;
    in.mc = QString::fromUtf8(mc);
    in.lb = lb;
    in.fx = fx;
    in.hb = hb;
    in.sxIndex = sxIndex;
    return in;
}

TEST(ChartRules, InputChecksInOrderWithTheirMessages) {
    const lg::KjgsLevels s = lg::ParseKjgs("4222");
    QList<lg::KmRow> rows;
    lg::KmRow top;  // 1602 累计折旧: 资产 kept on 贷方
    top.dm = "1602";
    top.lb = 0;
    top.fx = 1;
    rows << top;
    lg::KmRow bank;
    bank.dm = "1002";
    bank.lb = 0;
    bank.fx = 0;
    bank.hb = true;
    rows << bank;

    struct Case {
        const char* name;
        lg::KmInput in;
        const char* message;
    };
    auto with = [](lg::KmInput in, auto change) {
        change(in);
        return in;
    };
    const lg::KmInput ok = Input("1001", 0, 0);
    const Case cases[] = {
        {"empty code", with(ok, [](lg::KmInput& i) { i.dm.clear(); }), "代码不能为空！"},
        {"letters in the code, before the name",
         with(ok,
              [](lg::KmInput& i) {
                  i.dm = "1002ab1";
                  i.mc.clear();
              }),
         "科目代码 [1002ab1] 只能输入数字!"},
        {"full-width digits", with(ok, [](lg::KmInput& i) { i.dm = "１００１"; }), "科目代码 [１００１] 只能输入数字!"},
        {"a blank inside", with(ok, [](lg::KmInput& i) { i.dm = "10 01"; }), "科目代码 [10 01] 只能输入数字!"},
        {"a sign", with(ok, [](lg::KmInput& i) { i.dm = "-1001"; }), "科目代码 [-1001] 只能输入数字!"},
        {"empty name", with(ok, [](lg::KmInput& i) { i.mc.clear(); }), "名称不能为空！"},
        {"no category", with(ok, [](lg::KmInput& i) { i.lb = -1; }), "科目类别必须确定！"},
        {"no direction", with(ok, [](lg::KmInput& i) { i.fx = -1; }), "科目方向必须确定！"},
        {"no monetary choice", with(ok, [](lg::KmInput& i) { i.hb = -1; }), "必须确定是否货币科目！"},
        {"no attribute", with(ok, [](lg::KmInput& i) { i.sxIndex = -1; }), "科目属性必须确定！"},
        {"fixed asset without kind", with(ok, [](lg::KmInput& i) { i.sxIndex = 8; }),
         "对固定资产属性，还必须选择是[折旧]还是[原值]！"},
        {"liability on debit, any level", Input("2221", 1, 0),
         "负债、权益、收入类科目正常余额方向应为贷方，\r\r成本、费用　　　类科目正常余额方向应为借方。"},
        {"expense on credit", Input("5602", 5, 1),
         "负债、权益、收入类科目正常余额方向应为贷方，\r\r成本、费用　　　类科目正常余额方向应为借方。"},
        {"liability detail on debit: category and direction first", Input("160201", 1, 0),
         "负债、权益、收入类科目正常余额方向应为贷方，\r\r成本、费用　　　类科目正常余额方向应为借方。"},
        {"asset detail on debit under a credit asset", Input("160201", 0, 0),
         "所有明细科目，其[余额方向]必须与一级科目一致！\r\r该科目的一级科目的[余额方向]为：贷方"},
        {"detail of another category", Input("100201", 4, 0),
         "所有明细科目，其[科目类别]必须与一级科目一致！\r\r该科目的一级科目的[科目类别]为：资产"},
        {"detail not monetary under a monetary account", Input("100201", 0, 0, 1, 0),
         "所有明细科目，其[货币科目]必须与一级科目一致！\r\r该科目的一级科目：是货币科目"},
        {"detail without level-1 account: taken as 资产 借方 not monetary", Input("660201", 5, 0),
         "所有明细科目，其[科目类别]必须与一级科目一致！\r\r该科目的一级科目的[科目类别]为：资产"},
        {"asset on credit passes", Input("1602", 0, 1), ""},
        {"fitting detail passes", Input("100201", 0, 0, 1, 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::Check check = lg::CheckKmInput(c.in, s, rows);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.ok, check.message.isEmpty());
    }
}

TEST(ChartRules, AttributeCodeOfTheChoices) {
    lg::KmInput in;
    EXPECT_EQ(in.Sx(), -1);
    in.sxIndex = 7;
    EXPECT_EQ(in.Sx(), 7);
    in.sxIndex = 8;
    EXPECT_EQ(in.Sx(), -1);
    in.gdzcIndex = 0;
    EXPECT_EQ(in.Sx(), 13);
    in.gdzcIndex = 1;
    EXPECT_EQ(in.Sx(), 14);
}

// The help of the attribute choice explains the attribute clicked: what it suits, with a sample
// entry and a sample book; the depreciation set-up only with 固定资产.
TEST(ChartRules, AttributeHelpExplainsTheChosenAttribute) {
    const QStringList captions = {"(无)", "户头", "日记账", "实物", "实物加数量", "项目", "部门", "单位", "固定资产"};
    QSet<QString> texts;
    for (int i = 0; i < captions.size(); ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        const QString text = lg::KmSxHelpText(i);
        EXPECT_TRUE(text.startsWith("●核算属性决定"));
        EXPECT_TRUE(text.contains("●" + captions[i] + "："));
        EXPECT_TRUE(text.contains("例："));
        EXPECT_TRUE(text.contains("┌") && text.contains("┘"));
        EXPECT_EQ(text.contains("固定资产(折旧)") && text.contains("固定资产(原值)"), i == 8);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), captions.size());
    const QString none = lg::KmSxHelpText(-1);
    for (const QString& c : captions) EXPECT_TRUE(none.contains(c)) << c.toStdString();
}

TEST(ChartRules, BankAccountsSearchCodeReadsYh) {
    // 行 of 银行 would read xing; the accounts' codes make it yh.
    EXPECT_EQ(lg::KmPyCode("银行存款"), "yh" + lg::GetPyCode("存款", 1, 6));
    EXPECT_TRUE(lg::KmPyCode("银行存款").startsWith("yh"));
    EXPECT_EQ(lg::KmPyCode("银行"), "yh");
    EXPECT_EQ(lg::KmPyCode("工商银行存款账户"), lg::GetPyCode("工商银行存款账户", 1, 6));
    EXPECT_EQ(lg::KmPyCode("工商银行存款账户").size(), 6);
    EXPECT_EQ(lg::KmWbCode("工商银行存款账户"), lg::GetWbCode("工商银行存款账户", 1, 6));
}

class JcKm2S : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        set.StandardChart();
        set.OpenList();
    }
    QString Mj(const QString& dm) const { return set.Str("select mj from kjkmGL where dm = ?", {dm}); }
};

TEST_F(JcKm2S, LeafFlagsPerScope) {
    set.Exec("UPDATE kjkmGL SET mj = 1 - mj");  // every flag wrong
    const lg::KjgsLevels s = lg::ParseKjgs("4222");
    EXPECT_TRUE(lg::UpdateLeafFlags(JcSet::kDb, s, "1002", 0));
    EXPECT_EQ(Mj("1002"), "0");
    EXPECT_EQ(Mj("100201"), "0");  // untouched by scope 0
    EXPECT_TRUE(lg::UpdateLeafFlags(JcSet::kDb, s, "100201", 1));
    EXPECT_EQ(Mj("100201"), "1");
    EXPECT_EQ(Mj("100202"), "1");
    EXPECT_EQ(Mj("2221"), "1");  // another level-1 account: untouched by scope 1
    EXPECT_TRUE(lg::UpdateLeafFlags(JcSet::kDb, s, "", 2));
    EXPECT_EQ(Mj("2221"), "0");
    EXPECT_EQ(Mj("222101"), "0");
    EXPECT_EQ(Mj("22210101"), "1");
    EXPECT_EQ(Mj("1001"), "1");
}

TEST_F(JcKm2S, KjdmUsedInEachMode) {
    set.Pz("100201", 1, 0, 100, 0);
    set.Ye("1122", 7, 0, 50);
    struct Case {
        const char* name;
        const char* code;
        int mode;
        bool used;
    } cases[] = {
        {"mode 0, the voucher's code", "100201", 0, true},
        {"mode 0, a sibling", "100202", 0, false},
        {"mode 0, the balance's code", "1122", 0, true},
        {"mode 0, the parent of a used code", "1002", 0, false},
        {"mode 1, a new child of a used code", "10020101", 1, true},
        {"mode 1, a new child of an unused code", "10020201", 1, false},
        {"mode 1, a level-1 code is its own parent", "1122", 1, true},
        {"mode -1, a used child", "1002", -1, true},
        {"mode -1, the used code itself only", "100201", -1, false},
        {"mode -2, a used child", "1002", -2, true},
        {"mode -2, the used code itself", "100201", -2, true},
        {"mode -2, unused", "1001", -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(lg::KjdmUsed(c.code, c.mode, &ok), c.used);
        EXPECT_TRUE(ok);
    }
}

TEST_F(JcKm2S, KjdmUsedCountsAFailedCheckAsUsed) {
    // A balance table that cannot be read: the account may well be used.
    set.Exec("ALTER TABLE yeGL RENAME TO yeGL_gone");
    Script s;
    s.AllowAny(Kind::Message);
    bool ok = true;
    EXPECT_TRUE(lg::KjdmUsed("1001", -2, &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(s.Messages().isEmpty());  // the database error message
}

TEST_F(JcKm2S, AddWritesTheRowTheSearchCodesAndTheLeafFlags) {
    Script s;
    s.Message("增加成功！");
    lg::KmInput in = Input("100203", 0, 0, 1, 1, "农业银行");
    bool hinted = false;
    EXPECT_TRUE(lg::JcKm2SSaveAdd(in, [&] { hinted = true; }));
    EXPECT_TRUE(hinted);
    EXPECT_TRUE(lg::JcKm2SSaved);
    EXPECT_EQ(set.Rows("select dm, mc, lb, fx, sx, hb, jc, mj, py, wb from kjkmGL where dm = '100203'"),
              QStringList{"100203|农业银行|0|0|1|1|2|1|" + lg::KmPyCode("农业银行") + "|" + lg::KmWbCode("农业银行")});
    // A first child turns its parent into a non-leaf.
    s.Message("增加成功！");
    EXPECT_TRUE(lg::JcKm2SSaveAdd(Input("56020101", 5, 0, 0, 0, "基本工资")));
    EXPECT_EQ(Mj("560201"), "0");
    EXPECT_EQ(Mj("56020101"), "1");
    // The list is reopened with the new rows.
    EXPECT_NE(lg::FindKm(lg::ReadKmRows(lg::JcKjFzKjkmList.get()), "56020101"), nullptr);
}

TEST_F(JcKm2S, AddRefusals) {
    struct Case {
        const char* name;
        lg::KmInput in;
        const char* message;
    } cases[] = {
        {"existing code", Input("1001", 0, 0, 2, 1), "非法：该代码已经存在，不能增加！"},
        {"missing parent", Input("100301", 0, 0), "非法：该代码的上级不存在，不能增加！"},
        {"code off the structure", Input("10015", 0, 0), "代码 [10015] 不符合编码规则！"},
        {"letters in a code of the structure", Input("10020a", 0, 0, 1, 1), "科目代码 [10020a] 只能输入数字!"},
        {"input check first", Input("2241", 1, 0), "负债、权益、收入类科目正常余额方向应为贷方，"},
    };
    const QStringList before = set.Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.Message(QString::fromUtf8(c.message));
        EXPECT_FALSE(lg::JcKm2SSaveAdd(c.in));
        EXPECT_TRUE(lg::JcKm2SSaved);  // the caller reloads whatever the outcome
    }
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(JcKm2S, ModifyWithoutChangeStaysOpen) {
    set.EditAccount("5602");
    Script s;
    s.Message("未做任何修改！");
    EXPECT_FALSE(lg::JcKm2SSaveModify(set.InputOf("5602")));
}

TEST_F(JcKm2S, ALevel1CodeCannotBecomeItsOwnChild) {
    set.EditAccount("5602");
    lg::KmInput in = set.InputOf("5602");
    in.dm = "560203";
    Script s;
    s.Message("不允许将上级直接变成下级！");
    EXPECT_FALSE(lg::JcKm2SSaveModify(in));
}

TEST_F(JcKm2S, Level1DirectionGoesToEveryDetail) {
    set.EditAccount("1002");
    lg::KmInput in = set.InputOf("1002");
    in.fx = 1;
    const QStringList leavesBefore = set.Rows("select dm, mj from kjkmGL order by dm");
    Script s;
    s.Message("修改成功！");
    EXPECT_TRUE(lg::JcKm2SSaveModify(in));
    EXPECT_EQ(set.Rows("select dm, fx from kjkmGL where dm like '1002%' order by dm"),
              (QStringList{"1002|1", "100201|1", "100202|1"}));
    EXPECT_EQ(set.Rows("select dm, mj from kjkmGL order by dm"), leavesBefore);
}

TEST_F(JcKm2S, NormalSideOfAnAccountWithBalancesStays) {
    set.Ye("100201", 1, 0, 1000);
    set.EditAccount("1002");
    lg::KmInput in = set.InputOf("1002");
    in.fx = 1;
    const QStringList before = set.Snapshot();
    Script s;
    s.Message("不能修改[余额方向]");
    EXPECT_FALSE(lg::JcKm2SSaveModify(in));
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(JcKm2S, RenameKeepsEverythingElse) {
    set.EditAccount("560201");
    lg::KmInput in = set.InputOf("560201");
    in.mc = "银行手续费";
    in.bz = "备注";
    Script s;
    s.Message("修改成功！");
    EXPECT_TRUE(lg::JcKm2SSaveModify(in));
    EXPECT_EQ(set.Rows("select mc, bz, py, mj from kjkmGL where dm = '560201'"),
              QStringList{"银行手续费|备注|" + lg::KmPyCode("银行手续费") + "|1"});
}

TEST_F(JcKm2S, AttributeOnANonLeafIsHintedAndSaved) {
    set.EditAccount("1002");
    lg::KmInput in = set.InputOf("1002");
    in.sxIndex = 1;
    Script s;
    s.Message("提示【不是错误】：").Message("修改成功！");
    EXPECT_TRUE(lg::JcKm2SSaveModify(in));
    EXPECT_EQ(set.Str("select sx from kjkmGL where dm = '1002'"), "1");
}

TEST_F(JcKm2S, RecodingANonLeafLeavesOneLeaf) {
    set.EditAccount("2221");
    lg::KmInput in = set.InputOf("2221");
    in.dm = "2241";
    in.mc = "其他应付款";
    Script s;
    s.Question("这个代码有下级科目，它被修改，意味着：\n该代码及其下级都将被删除，确认吗？", true)
        .Message("修改成功！");
    EXPECT_TRUE(lg::JcKm2SSaveModify(in)) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select dm from kjkmGL where dm like '22%' order by dm"), QStringList{"2241"});
    EXPECT_EQ(Mj("2241"), "1");
}

TEST_F(JcKm2S, RecodingRefusals) {
    set.Pz("560201", 0, 0, 10, 0);
    struct Case {
        const char* name;
        const char* oldDm;
        const char* newDm;
        const char* message;
    } cases[] = {
        {"a used child", "5602", "5603", "5602 管理费用\n\n非法：该代码或其下级已经使用过，不能修改！"},
        {"onto an existing code", "1122", "1403", "1403 应收账款\n\n非法：修改后的这个代码已经存在，不能增加！"},
        {"under a missing parent", "1122", "112301",
         "112301 应收账款\n\n非法：修改后的这个代码的上级不存在，不能增加！"},
        {"under a used parent", "100202", "56020101", "非法：修改后的这个代码的上级已经使用，不能增加下级了！"},
        {"letters in the new code", "1122", "112a", "科目代码 [112a] 只能输入数字!"},
    };
    const QStringList before = set.Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set.EditAccount(c.oldDm);
        lg::KmInput in = set.InputOf(c.oldDm);
        in.dm = c.newDm;
        if (QString(c.newDm).startsWith("5602")) {
            in.lb = 5;
            in.fx = 0;
            in.hb = 0;
        }
        Script s;
        s.Question("确认吗？", true).Message(QString::fromUtf8(c.message));
        EXPECT_FALSE(lg::JcKm2SSaveModify(in));
    }
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(JcKm2S, RecodingThatFailsHalfWayChangesNothing) {
    // The subtree is deleted before the new row goes in; the insert fails.
    set.FailOnWrite("INSERT ON kjkmGL");
    set.EditAccount("2221");
    lg::KmInput in = set.InputOf("2221");
    in.dm = "2241";
    const QStringList before = set.Snapshot();
    Script s;
    s.Question("确认吗？", true).Message("更新失败！原因如下：\n\n");
    EXPECT_FALSE(lg::JcKm2SSaveModify(in));
    EXPECT_TRUE(s.Messages().last().contains("injected failure"));
    EXPECT_EQ(set.Snapshot(), before);
    // The list shows what the file holds.
    EXPECT_NE(lg::FindKm(lg::ReadKmRows(lg::JcKjFzKjkmList.get()), "22210101"), nullptr);
}

TEST_F(JcKm2S, PropagationThatFailsHalfWayChangesNothing) {
    set.FailOnWrite("UPDATE ON kjkmGL", 3);  // the account, then its first detail, then the failure
    set.EditAccount("2221");
    lg::KmInput in = set.InputOf("2221");
    in.lb = 2;
    const QStringList before = set.Snapshot();
    Script s;
    s.Message("更新失败！原因如下：");
    EXPECT_FALSE(lg::JcKm2SSaveModify(in));
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(JcKm2S, EditorWindowAddsThroughItsControls) {
    lg::TfrmJcKm2S w;
    lg::JcKm2SMode = 0;
    Script s;
    s.Modal("lg::TfrmJcKm2S", [&](plat::Form&) {
        w.edtDm->setText("560203");
        w.edtMc->setText("差旅费");
        w.rgLb->Click(5);
        w.rgFx->Click(0);
        w.rgSx->Click(8);
        EXPECT_TRUE(w.rgGdzc->isVisible());  // 折旧/原值 only with 固定资产
        EXPECT_EQ(w.memHelp->toPlainText(), lg::KmSxHelpText(8));
        w.rgSx->Click(0);
        EXPECT_FALSE(w.rgGdzc->isVisible());
        EXPECT_EQ(w.memHelp->toPlainText(), lg::KmSxHelpText(0));
        lgtest::Click(w.btnSave);
        return w.ModalResult();
    });
    s.Message("增加成功！");
    EXPECT_EQ(w.ShowModal(), plat::mrOk);
    EXPECT_TRUE(lg::JcKm2SSaved);
    EXPECT_EQ(set.Rows("select dm, mc, lb, fx, sx, hb from kjkmGL where dm = '560203'"),
              QStringList{"560203|差旅费|5|0|0|0"});
}

// A pasted code never passes the key filter, so "1002ab1" was saved as it stood: the code is
// checked again on saving.
TEST_F(JcKm2S, EditorWindowRefusesAPastedCodeOnSaving) {
    lg::TfrmJcKm2S w;
    lg::JcKm2SMode = 0;
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S", [&](plat::Form&) {
        w.edtDm->setFocus();
        w.edtDm->insert("10020a");  // what a paste does
        EXPECT_EQ(w.edtDm->text(), "10020a");
        w.edtMc->setText("农业银行");
        w.rgLb->Click(0);
        w.rgFx->Click(0);
        w.rgHb->Click(0);
        w.rgSx->Click(1);
        lgtest::Click(w.btnSave);
        EXPECT_EQ(w.ModalResult(), plat::mrNone);  // the editor stays open
        lgtest::Click(w.btnCancel);
        return w.ModalResult();
    });
    s.Message("科目代码 [10020a] 只能输入数字!");
    EXPECT_EQ(w.ShowModal(), plat::mrCancel);
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(JcKm2S, EditorWindowLoadsTheOldValuesAndKeepsDigitsOnly) {
    set.Exec("UPDATE kjkmGL SET sx = 14 WHERE dm = '1602'");
    set.EditAccount("1602");
    lg::TfrmJcKm2S w;
    Script s;
    s.Modal("lg::TfrmJcKm2S", [&](plat::Form&) {
        EXPECT_EQ(w.edtDm->text(), "1602");
        EXPECT_EQ(w.rgFx->ItemIndex(), 1);
        EXPECT_EQ(w.rgSx->ItemIndex(), 8);
        EXPECT_EQ(w.rgGdzc->ItemIndex(), 1);
        EXPECT_EQ(w.rgHb->ItemIndex(), 1);
        w.edtDm->setFocus();
        w.edtDm->end(false);
        QTest::keyClicks(w.edtDm, "a1-");
        EXPECT_EQ(w.edtDm->text(), "16021");
        lgtest::Click(w.btnCancel);
        return w.ModalResult();
    });
    EXPECT_EQ(w.ShowModal(), plat::mrCancel);
    EXPECT_FALSE(lg::JcKm2SSaved);
}

}  // namespace
