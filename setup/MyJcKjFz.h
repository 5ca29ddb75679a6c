#pragma once
// The accounts and auxiliary subjects window TfrmJcKjFz: the chart of accounts and the
// auxiliary subjects of one account set side by side, with their deletion, the search filters
// and a menu of further actions. Adding and changing happen in the editors TfrmJcKm2S and
// TfrmJcFz2S, which work on the two open lists of this module.
//
// The main window opens it through RunJcKjFz; the pickers through OpenJcKjFzForZt, preset to
// their account set (InstallJcKjFz connects the pickers' buttons to it).
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "setup/MyJcKm2S.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmJcKjFz;

inline TfrmJcKjFz* frmJcKjFz = nullptr;
// The usable account sets (neither hidden nor paused), item n of the combo box being row n.
inline Query dsZtJcKjFz;
// The set to preselect; a picker sets it before showing the window, which clears it.
inline QString JcKjFzZtName;
// Every account of the chosen set: "select * from kjkmGL order by dm ".
inline Query JcKjFzKjkmList;
// The auxiliary subjects of the shown kind.
inline Query JcKjFzFzkmList;
// Database file of the chosen set; empty while no usable set is chosen.
inline QString JcKjFzDbName;
inline KjgsLevels JcKjFzKjgs;
inline QMenu* JcKjFzOtherMenu = nullptr;

// ---- Plain functions of the window ----------------------------------------------------------

// The condition on bh of the kind choice's index (0 户头 .. 5 固定资产); any other index lists none.
QString FzKindCondition(int kind);
// The kind index an account's attribute caption leads to; -1 for none.
int FzKindOfSxCaption(const QString& caption);
// The kind word of the hint line: 户头, 实物, 固定资产 for the kinds 0, 1, 5, else the caption.
QString FzKindWord(int kind, const QString& caption);
// The kind choice's index of an auxiliary subject's bh (every unknown kind reads 户头).
int FzKindOfBh(int bh);

// Grids: headers and widths, and one row per record of the list.
void SetKmGridLayout(plat::StringGrid* g);
void FillKmGrid(plat::StringGrid* g, plat::Dataset* list);
// kind -1 is the layout without a kind.
void SetFzGridLayout(plat::StringGrid* g, int kind);
void FillFzGrid(plat::StringGrid* g, plat::Dataset* list, int kind);

// The refusal texts of used accounts and auxiliary subjects.
QString KmUsedMessage();
QString FzUsedMessage();

// Deletes the account (with every account below it) from the chosen set after the question;
// a used account that is its parent's only child gives its rows back to the parent first, all
// in one transaction. True when deleted (the list is reopened then).
bool JcKjFzDeleteKm(const QString& code, const QString& name, bool leaf);
// Deletes the auxiliary subject after the question, unless vouchers, balances or fixed-asset
// cards refer to it. True when deleted.
bool JcKjFzDeleteFz(qint64 id, const QString& name);

// The text every menu item shows whose window is not part of the system yet.
void JcKjFzNotYet();

// Opens the window for the main window: shown modally only when there is a usable set.
void RunJcKjFz();
// For the pickers: the window preset to the set and locked to it. False when it offered no set
// (it has said so itself).
bool OpenJcKjFzForZt(const QString& ztName);
// Connects the pickers' buttons to this window and frees the pickers after every item.
void InstallJcKjFz();

// ---- The window -----------------------------------------------------------------------------

class TfrmJcKjFz : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcKjFz(QWidget* parent = nullptr);
    ~TfrmJcKjFz() override;

    QComboBox* cmbZT;
    QLabel* lblKjgs;
    QLabel* lblKmHint1;
    QLabel* lblKmHint2;
    QLabel* lblFzHint1;
    QLabel* lblFzHint2;
    QLineEdit* edtKmFilter;
    QPushButton* btnKmFilter;
    plat::StringGrid* sgKm;
    QPushButton* btnKmAdd;
    QPushButton* btnKmDel;
    QPushButton* btnKmModi;
    QLineEdit* edtFzFilter;
    QPushButton* btnFzFilter;
    QLabel* lblFzStatus;
    QLabel* lblLoading;
    plat::StringGrid* sgFz;
    plat::RadioGroup* rgFzKind;
    QPushButton* btnFzAdd;
    QPushButton* btnFzDel;
    QPushButton* btnFzModi;
    QLabel* lblArrow;
    QLabel* lblKy;
    QPushButton* btnOther;
    QLabel* lblHow;
    QLabel* lblExample;
    QLabel* lblGdzcHow;
    QPushButton* btnExit;

    void cmbZTChange();
    void rgFzKindClick(int kind);
    void sgKmClick(int row);
    void btnKmFilterClick();
    void btnFzFilterClick();
    void btnKmAddClick();
    void btnKmModiClick();
    void btnKmDelClick();
    void btnFzAddClick();
    void btnFzDelClick();
    void btnFzModiClick();
    void btnOtherClick();
    // The actions of the menu of btnOther, by item index.
    void OtherMenuAction(int item);
    void lblHowClick();
    void lblExampleClick();
    void lblGdzcHowClick();

    QString ZtName() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool Usable(const char* message) const;
    void RefillKm();
    void ShowFzKind(int kind);
    void ResetFzHints();
    void ResetRight(int kind);
    void SetCurrentRow(plat::StringGrid* g, int row, bool toTop);

    QString m_kindCondition;
    int m_lastKind = -1;
    int m_shownKind = -1;
};

}  // namespace lg
