#pragma once
// The book set of tests/ledgers/books/LedgerBooks.h as the summaries see it: registered as the
// account set "样板账套" of "样板单位" (started 2024.1, booking month 2024.5), and the helpers that
// drive the two summary windows and catch the pop-up ledger they open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "ledgers/MyDspMxAndFz.h"
#include "ledgers/MyScJdFrame.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/support/QStringPrint.h"

namespace lgtest {

class SummaryBooks : public LedgerBooks {
public:
    static constexpr const char* kSet = "样板账套";
    enum { kZhang1 = 3, kZhang2 = 4 };

    explicit SummaryBooks(const QString& setName = QString::fromUtf8(kSet)) {
        EXPECT_TRUE(lg::ExecSqlArgs("lgSys.mdb",
                                    "insert into ztGL (id, xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth,"
                                    " dwmc) values (1, '01', ?, ?, 2024, 1, 2024, 5, ?)",
                                    {setName, QString::fromUtf8(kDb), QStringLiteral("样板单位")}));
    }

    // Two subjects of one name, "张三", on 应付账款: in March the first is credited 5 and the
    // second debited 5.
    static void AddNamesakes() {
        Exec("insert into fzkmGL(id, bh, mc, py) values(?, 7, ?, 'zs')", {kZhang1, QStringLiteral("张三")});
        Exec("insert into fzkmGL(id, bh, mc, py) values(?, 7, ?, 'zs')", {kZhang2, QStringLiteral("张三")});
        Voucher(3, 1, {{"2202", kZhang1, 0, 5}, {"2202", kZhang2, 5, 0}});
    }
};

// Chooses the kind, the period and the set as the operator does, the set click last.
inline void Load(lg::TScJdForm& frm, int kind, const QString& year, const QString& month1) {
    QRadioButton* radio[] = {frm.rdoZZ, frm.rdoMX, frm.rdoFZ};
    radio[kind]->setChecked(true);
    frm.rdoKindClick();
    frm.edtY1->setText(year);
    frm.edtM1->setText(month1);
    frm.lstZT->setCurrentRow(0);
    frm.lstZTClick();
}

// The grid row whose cell in `col` holds the text; 0 when none does.
inline int FindRow(const plat::StringGrid& g, int col, const QString& text) {
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(col, r) == text) return r;
    return 0;
}

// What the pop-up ledger was opened with, as the double click set it.
struct PopUp {
    bool opened = false;
    QString year, month, code, label;
    int isFz = -1;
    qint64 fzdm1 = -1;
    QString query;            // the book it showed
    QStringList firstColumn;  // the summary column of its rows
};

// Double-clicks the cell and catches the pop-up it opens.
inline PopUp DoubleClick(lg::TScJdForm& frm, int col, int row) {
    PopUp p;
    plat::seam::Script s;
    s.Modal("lg::TfrmDspMxAndFz", [&](plat::Form& f) {
        auto& w = static_cast<lg::TfrmDspMxAndFz&>(f);
        p.opened = true;
        p.year = lg::DspMxYear;
        p.month = lg::DspMxMonth;
        p.code = lg::DspMxKm[0];
        p.isFz = lg::DspMxIsFz;
        p.fzdm1 = lg::DspMxFzdm1;
        p.label = w.lblKjFzmc->text();
        p.query = w.Book().query;
        for (int r = 1; r < w.StringGrid1->RowCount(); ++r) p.firstColumn << w.StringGrid1->Cells(6, r);
        return int(plat::mrCancel);
    });
    frm.StringGrid1->SetCurrent(col, row);
    frm.StringGrid1DblClick();
    EXPECT_TRUE(s.Done());
    return p;
}

}  // namespace lgtest
