#pragma once
// The auxiliary picker TfrmSelect2: picks one row of a list that the caller names by an SQL text
// (auxiliary subjects, counterparties, summary phrases). The caller sets the context, the
// database, the SQL with its two parameters and the field names, clears Sel2OK, shows it
// modally, and when Sel2OK is set reads the fields it needs from Sel2DataSet.
#include <QString>

#include "core/MyDBUtils.h"
#include "core/ui/MyPickerBase.h"
#include "platform/forms/Form.h"

namespace lg {

class TfrmSelect2;

inline TfrmSelect2* frmSelect2 = nullptr;

inline QString Sel2ZtName;
inline QString Sel2DbName;
inline QString Sel2Sql;
inline QString Sel2Param1, Sel2Param2;
inline QString Sel2CodeField;
inline QString Sel2PyField = "py";
inline QString Sel2WbField = "wb";
inline QString Sel2NameField = "mc";
inline QString Sel2AttrField = "sx1";
inline QString Sel2KeyField = "bh1";
inline bool Sel2OK = false;
inline bool Sel2DemoMode = false;
inline bool Sel2HelpFlag = true;
inline bool Sel2FzAdded = false;
// "pzsr_zy", "pzsr_fz", "pzsr_rjz", "fzkm_zj" or "other".
inline QString Sel2Context;
inline QString Sel2LastDbName, Sel2LastContext, Sel2LastKey, Sel2LastInput;
inline int Sel2TopRow = 1;
inline int Sel2Row = 1;
inline Query Sel2DataSet;

void FreeSelect2();

class TfrmSelect2 : public PickerForm {
    Q_OBJECT
public:
    explicit TfrmSelect2(QWidget* parent = nullptr);
    ~TfrmSelect2() override;

    void btnOKClick() override;
    void btnCancelClick() override;
    void btnAddClick() override;
    void btnHelpClick() override;
    // The filtering of a change of the input text.
    void edtInputChange();

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ShowSteps();
    void SetUpGrid();
    void FillList();
};

}  // namespace lg
