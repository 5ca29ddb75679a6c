// The run-parameters window: what it shows for the values in "lg.ini" and what it writes back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/RunParams.h"
#include "core/ui/MyParams.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

using namespace lg;

namespace {

class ParamsTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst{false};
    void SetUp() override { ImeNames = {QStringLiteral("英语(美国)"), QStringLiteral("拼音"), QStringLiteral("五笔")}; }
    void TearDown() override { ImeNames.clear(); }
    QString Ini(const char* key) { return IniReadString(GetIniPath(), "RunParams", key, "<none>"); }
};

TEST_F(ParamsTest, WithoutTheSectionEverythingIsOn) {
    TfrmParams frm;
    for (const QString& key : kRunParamSwitches) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_NE(frm.SwitchBox(key), nullptr);
        EXPECT_TRUE(frm.SwitchBox(key)->isChecked());
    }
    EXPECT_TRUE(frm.rbExcel->isChecked());
    EXPECT_FALSE(frm.rbWps->isChecked());
    EXPECT_EQ(frm.cmbIME->count(), 3);
    EXPECT_EQ(frm.cmbIME->currentIndex(), 0);
    EXPECT_FALSE(frm.cmbIME->isEditable());
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(frm.Caption(), QStringLiteral("运行参数设置"));
}

TEST_F(ParamsTest, ShowsTheStoredValues) {
    IniWriteString(GetIniPath(), "RunParams", "XLS_WPS", "1");
    IniWriteString(GetIniPath(), "RunParams", "CheckSzkm_fx", "1");
    IniWriteString(GetIniPath(), "RunParams", "PZOrder", "yes");  // only "0" means on
    IniWriteString(GetIniPath(), "RunParams", "IME_chn", "2");
    TfrmParams frm;
    EXPECT_TRUE(frm.rbWps->isChecked());
    EXPECT_FALSE(frm.chkCheckSzkm_fx->isChecked());
    EXPECT_FALSE(frm.chkPZOrder->isChecked());
    EXPECT_TRUE(frm.chkCheckQmjz_zy->isChecked());
    EXPECT_EQ(frm.cmbIME->currentIndex(), 2);
}

TEST_F(ParamsTest, ConfirmWritesEveryKey) {
    IniWriteString(GetIniPath(), "RunParams", "IME_chn", "abc");
    TfrmParams frm;
    EXPECT_EQ(frm.cmbIME->currentIndex(), -1);  // not a number: nothing chosen
    frm.chkCheckQmjz_zy->setChecked(false);
    frm.rbWps->setChecked(true);
    frm.btnConfirm->click();
    EXPECT_EQ(frm.ModalResult(), plat::mrOk);
    EXPECT_EQ(Ini("CheckQmjz_zy"), "1");
    EXPECT_FALSE(RunParamOn("CheckQmjz_zy"));
    EXPECT_EQ(Ini("CheckMultiJD"), "0");
    EXPECT_EQ(Ini("XLS_WPS"), "1");
    EXPECT_TRUE(SpreadsheetWpsFirst());
    EXPECT_EQ(Ini("IME_chn"), "-1");
    for (const QString& key : kRunParamSwitches)
        EXPECT_NE(Ini(key.toLatin1().constData()), "<none>") << key.toStdString();
}

TEST_F(ParamsTest, CancelWritesNothing) {
    TfrmParams frm;
    frm.chkPZOrder->setChecked(false);
    frm.btnCancel->click();
    EXPECT_EQ(frm.ModalResult(), plat::mrCancel);
    EXPECT_EQ(Ini("PZOrder"), "<none>");
}

TEST_F(ParamsTest, OpensModallyUnderAScript) {
    plat::seam::Script s;
    s.Modal("lg::TfrmParams", [](plat::Form& f) {
        auto& p = static_cast<TfrmParams&>(f);
        p.cmbIME->setCurrentIndex(1);
        lgtest::Click(p.btnConfirm);
        return p.ModalResult();
    });
    TfrmParams frm;
    EXPECT_EQ(frm.ShowModal(), plat::mrOk);
    EXPECT_EQ(Ini("IME_chn"), "1");
}

}  // namespace
