#pragma once
// The voucher entry window of one standard account set, opened as the main window opens it, with
// the helpers its tests type and store with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/StringGrid.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "vouchers/MyPzSr.h"

namespace lgtest {

class PzSrWindow : public ::testing::Test {
protected:
    lgtest::JcSet set;
    std::unique_ptr<lg::TfrmPzSr> w;

    void SetUp() override {
        lg::OperatorRights.clear();  // every right
        lg::OperatorName = "张三";
        set.StandardChart();
        ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "UPDATE ztGL SET dwsh = '李审', dwjz = '王记', dwzg = '赵管'"));
    }
    void TearDown() override {
        w.reset();
        lg::frmPzSr = nullptr;
        lg::OperatorName.clear();
        lg::OperatorRights.clear();
    }
    // The window as the main window opens it, showing; with one set, that set is chosen.
    void Open() {
        w = std::make_unique<lg::TfrmPzSr>();
        lg::frmPzSr = w.get();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(lgtest::WaitUntil([&] { return w->isActiveWindow(); }));
    }
    plat::StringGrid& G() { return *w->StringGrid1; }
    void Cell(int col, int row) {
        G().SetCurrent(col, row);
        G().setFocus();
    }
    // Keys go where the focus is, as typing does (the first character opens the cell's editor).
    void Type(const QString& text) {
        for (QChar c : text) {
            const int key = c.unicode() < 0x80 ? QChar(c).toUpper().unicode() : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QWidget* f = QApplication::focusWidget();
            QApplication::sendEvent(f ? f : w.get(), &release);
        }
    }
    void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    QStringList Lines() const {
        return set.Rows("select pzh, XhInPzh, zy, kjdm, jfje, dfje, zdRen, shRen from pzGL order by pzh, XhInPzh");
    }
    // Two balanced lines of 5 put into the grid, as the pickers and typing leave them.
    void PutTwoLines(const QString& zy) {
        lg::PzLine a, b;
        a[lg::kPzZy] = b[lg::kPzZy] = zy;
        a[lg::kPzKjdm] = "560201";
        a[lg::kPzKjmc] = "工资";
        a[lg::kPzJfje] = "5";
        b[lg::kPzKjdm] = "22210101";
        b[lg::kPzKjmc] = "进项税额";
        b[lg::kPzDfje] = "5";
        G().SetRowCount(3);
        w->SetRowLine(1, a);
        w->SetRowLine(2, b);
    }
    // A voucher of two lines stored by the save path itself.
    void Stored(int pzh, double amount, const QString& maker = "张三") {
        lg::PzSave s;
        s.db = lgtest::JcSet::kDb;
        s.h = {2024, 1, 3, pzh, 0};
        lg::PzLine a, b;
        a[lg::kPzZy] = b[lg::kPzZy] = QStringLiteral("凭证%1").arg(pzh);
        a[lg::kPzKjdm] = "560201";
        a[lg::kPzJfje] = QString::number(amount);
        b[lg::kPzKjdm] = "22210101";
        b[lg::kPzDfje] = QString::number(amount);
        s.lines = {a, b};
        s.signers = {maker, "", "", ""};
        ASSERT_TRUE(lg::SaveVoucher(s).ok);
    }
};

}  // namespace lgtest
