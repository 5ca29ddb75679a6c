// Account-set information and order: the checks of the boxes, names against every set, and the
// order keys that dragging and the sorting buttons give.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Seam.h"
#include "setup/MyZtModi.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

QString One(const QString& sql, const QVariantList& binds = {}) { return lgtest::Value("lgSys.mdb", sql, binds); }

class ZtModi : public ::testing::Test {
protected:
    void SetUp() override {
        lg::Connection c;
        ASSERT_TRUE(lg::OpenConnection(c, "lgSys.mdb"));
        const QStringList names = {QStringLiteral("北京分公司"), QStringLiteral("上海分公司"),
                                   QStringLiteral("广州分公司"), QStringLiteral("隐藏的账套"),
                                   QStringLiteral("暂停的账套")};
        for (int i = 0; i < names.size(); ++i) {
            const QString db = QStringLiteral("lg%1.mdb").arg(i + 1);
            ASSERT_TRUE(inst.NewAccountSet(db));
            ASSERT_TRUE(
                c->Exec("INSERT INTO ztGL(id, xh, mc, dbname, dwmc, IsSelect, Pause) VALUES(?, ?, ?, ?, ?, ?, ?)",
                        {i + 1, QString::number(i), names[i], db, QStringLiteral("某某有限公司"), i == 3, i == 4})
                    .ok);
        }
    }
    QStringList Values(const QString& name, const QString& dwmc) {
        QStringList v(lg::ZtInfoFields().size());
        v[0] = name;
        v[1] = dwmc;
        return v;
    }
    QString Xh() { return One("select group_concat(id || ':' || xh, ' ') from (select id, xh from ztGL order by id)"); }
    lgtest::TempInstall inst;
};

TEST_F(ZtModi, NamesAreCheckedAgainstEverySet) {
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    struct Case {
        const char* name;
        QString mc, dwmc;
        bool saved;
    };
    const QList<Case> cases = {
        {"ThreeBytes", QStringLiteral("甲a"), QStringLiteral("某某有限公司"), false},
        {"SixByteOrganisation", QStringLiteral("北京分公司"), QStringLiteral("某公司"), false},
        {"HiddenSetsName", QStringLiteral("隐藏的账套"), QStringLiteral("某某有限公司"), false},
        {"PausedSetsName", QStringLiteral(" 暂停的账套 "), QStringLiteral("某某有限公司"), false},
        {"OwnName", QStringLiteral("北京分公司"), QStringLiteral("北京某某有限公司"), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(lg::SaveZtInfo(1, Values(k.mc, k.dwmc)).ok, k.saved);
    }
    EXPECT_EQ(One("select dwmc || '/' || py from ztGL where id=1"), QStringLiteral("北京某某有限公司/bjfgs"));
    EXPECT_EQ(One("select count(*) from ztGL where mc=?", {QStringLiteral("隐藏的账套")}), "1");
}

TEST_F(ZtModi, DraggedOrderIsSavedByPositionAndTheFlagStartsClear) {
    Script s;
    {
        lg::TfrmZtModi w;
        ASSERT_EQ(w.lstZT->count(), 3);  // neither hidden nor paused at first
        EXPECT_EQ(w.lblZT->text(), QStringLiteral("选择账套( 共 3 个)"));
        w.lstZT->setCurrentRow(2);
        w.lstZTClick();
        w.lstZTDragDrop(2, 0);
        EXPECT_TRUE(w.Reordered());
        s.Message(QStringLiteral("排序完毕"));
        w.btnSaveClick();
        EXPECT_FALSE(w.Reordered());
        EXPECT_EQ(Xh(), "1:00000002 2:00000001 3:00000000 4:3 5:4");
        // A drag left unsaved does not reach the next window.
        w.lstZTDragDrop(0, 1);
    }
    lg::TfrmZtModi w;
    EXPECT_FALSE(w.Reordered());
    w.lstZT->setCurrentRow(0);
    w.lstZTClick();
    EXPECT_EQ(w.Edits[0]->text(), QStringLiteral("广州分公司"));
    w.Edits[0]->setText(QStringLiteral(" 广州新公司 "));
    s.Message(QStringLiteral("保存完毕！"));
    w.btnSaveClick();
    EXPECT_EQ(One("select mc from ztGL where id=3"), QStringLiteral("广州新公司"));
    EXPECT_EQ(w.lstZT->count(), 4);  // the paused set now listed
    EXPECT_EQ(w.lstZT->currentItem()->text(), QStringLiteral("广州新公司"));
    EXPECT_TRUE(s.Done());
}

TEST_F(ZtModi, SortingButtonsAlternateTheCreationOrder) {
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    lg::ZtModiOrderAscending = true;
    lg::TfrmZtModi w;
    w.btnOrder1Click();
    EXPECT_EQ(Xh(), "1:00000001 2:00000002 3:00000003 4:3 5:00000005");
    w.btnOrder1Click();
    EXPECT_EQ(Xh(), "1:00999998 2:00999997 3:00999996 4:3 5:00999994");
    EXPECT_EQ(w.lstZT->item(0)->text(), QStringLiteral("暂停的账套"));
    w.btnOrder2Click();
    EXPECT_EQ(One("select xh from ztGL where id=1"), "bjfgs000");
    EXPECT_FALSE(lg::ZtModiOrderAscending);
    lg::ZtModiOrderAscending = true;
}

}  // namespace
