#pragma once
// The bookkeeping data the self-demo types into the program: the accounts whose attribute it
// sets, the auxiliary subjects it adds and the thirteen lines of its four vouchers. Fixed; the
// scripts read them by position from 1.
#include <QList>
#include <QString>

namespace lg {

struct DemoKm {
    QString code;
    int attribute;  // the account attribute code (the item of the attribute group)
};
struct DemoFz {
    QString name;
    int kind;  // item of the subject dialog's kind group: 0 户头 1 实物 2 项目 3 部门 4 单位 5 固定资产
};
struct DemoLine {
    int voucher;
    int row;  // the row within its voucher
    QString summary;
    QString account;
    QString search;   // what is typed into the account picker
    QString subject;  // the auxiliary subject, empty for none
    bool debit;
    QString quantity;       // "0" where none is entered
    QString amount;         // whole yuan
    QString subjectSearch;  // typed into the subject picker: empty on every line
};

const QList<DemoKm>& DemoKmTable();
const QList<DemoFz>& DemoFzTable();
const QList<DemoLine>& DemoLineTable();

// The kind condition of a subject dialog's kind on fzkmGL.bh: the kinds that share its names.
QString DemoFzKindCondition(int kind);
// The fzkmGL kinds (bh) of a dialog kind: 0 → 1, 1 → 3, 2 → 5, 3 → 6, 4 → 7, 5 → 13.
int DemoFzBh(int kind);

}  // namespace lg
