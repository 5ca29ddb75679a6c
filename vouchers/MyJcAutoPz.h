#pragma once
// The automatic-voucher definitions list TfrmJcAutoPz ("期末自动生成凭证的设置"): the definitions of
// one account set, their order of generation (xh) set by dragging rows, their deletion, and the
// editor TfrmJcAutoPz_set opened to add, view or modify one.
#include <QList>
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyJcAutoPz_set.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmJcAutoPz;

inline TfrmJcAutoPz* frmJcAutoPz = nullptr;
// The usable account sets (neither hidden nor paused), item n of cmbZT being row n.
inline Query dsZtJcAutoPz;
// The definitions of the chosen set: "select * from pzAutoMcGL2 order by xh,lb,bh ".
inline Query AutoPzList;

// Captions of the list's columns.
QString AutoPzKindCaption(const QString& lb);  // by the first character of LB
QString AutoPzWhenCaption(int iWhen);
QString AutoPzUseYeCaption(int toUseYe);

// One grid row per definition of the list: order, kind, summary, timing, what and where a
// transfer goes, and the hidden bh.
QStringList AutoPzRowTexts(const plat::Dataset& d);
// AutoPzRecord from the list's current row (every field reset first; read only on a row).
void ReadDefinitionRecord(plat::Dataset* list);
// Deletes the definition with its rows, in one transaction; true when deleted.
bool DeleteAutoPzDefinition(const QString& db, int bh);
// Gives the definitions xh 1, 2, 3 ... in the order of the numbers, in one transaction.
bool SaveAutoPzOrder(const QString& db, const QList<int>& bhs);

// Opens the window for the main window: shown modally only when there is a usable set.
void RunJcAutoPz();

class TfrmJcAutoPz : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcAutoPz(QWidget* parent = nullptr);
    ~TfrmJcAutoPz() override;

    QComboBox* cmbZT;
    QPlainTextEdit* Memo1;
    plat::StringGrid* StrGrd_mc;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnModi;
    QPushButton* btnSort;
    QPushButton* btnSort_save;
    QPushButton* btnSort_cancel;
    QPushButton* btnClose;

    void cmbZTSelect();
    void StrGrd_mcDblClick();
    void StrGrd_mcRowMoved(int from, int to);
    void btnAddClick();
    void btnDelClick();
    void btnModiClick();
    void btnSortClick();
    void btnSort_saveClick();
    void btnSort_cancelClick();
    void btnCloseClick();
    void FillDefinitionGrid();
    bool InSortMode() const { return m_sortMode; }

protected:
    void FormClose() override;

private:
    bool SetChosen() const;
    int CurrentDefinitionRow() const;
    void SetSortMode(bool on);
    void Reload();
    void SelectBh(int bh);
    void RunEditor(bool modify);

    bool m_sortMode = false;
};

}  // namespace lg
