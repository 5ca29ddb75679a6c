#pragma once
// The linked lookup TfrmSc2Kms ("会计科目、辅助科目联动查询表"): the chart of accounts and the
// auxiliary subjects of one account set in two linked grids. The upper grid lists the accounts,
// all of them, those with an attribute or those without; the lower one the subjects of a kind,
// all, used or unused. A click on an account links the lower grid to it: the subjects of its
// attribute's kind, all, used with that account, or not used with it. It only reads.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QWidget;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmSc2Kms;
inline TfrmSc2Kms* frmSc2Kms = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtSc2Kms;

// The account query: the chart itself ("分级显示", mode 0) or its leaf accounts ("全级显示", 1);
// all of them (filter 0), those with an attribute (1) or those without (2); by code.
QString AccountListSql(int mode, int filter);

// The subjects of the lower grid and how they are chosen.
struct SubjectListChoice {
    bool linked = false;  // after a click on an account
    int category = 0;     // 0 户头, 1 实物, 2 项目, 3 部门, 4 单位
    int use = 0;          // 0 all, 1 used, 2 unused
    QString kjdm;         // linked: the clicked account's code
    QString kjsxCaption;  // linked: the caption of its attribute
};
// The subject query and its values: the kind condition (by the category, or linked by the
// account's attribute; none when linked and "used") and the use condition (the subject occurs
// as fzdm1 of a voucher line or a balance row, linked: of that account's); by name.
struct SubjectListQuery {
    QString sql;
    QVariantList binds;
};
SubjectListQuery BuildSubjectListQuery(const SubjectListChoice& choice);
// The auxiliary kinds (fzkmGL.bh) a choice lists; empty when every kind is listed.
QList<int> SubjectKinds(const SubjectListChoice& choice);

// The texts of one account row (the dataset on it) at position n, the name indented four blanks
// per level below the first when the chart itself is listed.
QStringList AccountRowTexts(const plat::Dataset& km, int n, bool indent);
// The texts of one subject row at position n.
QStringList SubjectRowTexts(const plat::Dataset& fz, int n);
// The width of each of the 14 subject columns for a category (0 hides a column).
QList<int> SubjectColumnWidths(int category);

class TfrmSc2Kms : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmSc2Kms(QWidget* parent = nullptr);
    ~TfrmSc2Kms() override;

    QLabel* pnlZT;
    QListWidget* lstZT;
    QLabel* Panel3;
    QWidget* pnlKm;
    plat::RadioGroup* rdoGrpKmMode;
    plat::RadioGroup* rdoGrpKmUseFz;
    plat::StringGrid* StringGrid1;
    QWidget* pnlFz;
    QLabel* lblFzkm;
    plat::RadioGroup* rdoGrpFzLB;
    plat::RadioGroup* rdoGrpFzUseOrNot;
    plat::StringGrid* StringGrid2;

    void lstZTClick();
    void StringGrid1Click(int row);
    void rdoGrpKmClick();
    void rdoGrpFzClick();
    void GridRightClick(plat::StringGrid* grid, int col, int row);

    QString DbName() const { return m_dbName; }
    bool Linked() const { return m_choice.linked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void FillAccounts();
    void FillSubjects();
    void ShowSubjects(bool shown);
    void ReadChoice();

    QString m_ztName, m_dbName;
    int m_beginYear = 0, m_beginMonth = 0;
    Query m_accounts, m_subjects;
    SubjectListChoice m_choice;
};

}  // namespace lg
