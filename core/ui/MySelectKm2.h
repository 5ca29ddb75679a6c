#pragma once
// The account picker TfrmSelectKm2 ("科目选择"): picks a leaf account of an account set by a few
// typed letters of its code, pinyin code, Wubi code or name. The caller sets the module's inputs,
// clears SelKmOK, shows it modally, and when SelKmOK is set reads dm, mc, sx (and lb) of
// SelKmDataSet, which is left on the chosen row. Its window is the pickers' PickerForm
// (MyPickerBase.h).
#include <QString>

#include "core/MyDBUtils.h"
#include "core/ui/MyPickerBase.h"

namespace lg {

class TfrmSelectKm2;

inline TfrmSelectKm2* frmSelectKm2 = nullptr;

inline QString SelKmZtName;
inline QString SelKmDbName;
inline bool SelKmOK = false;
inline bool SelKmReload = true;
inline bool SelKmHelpFlag = true;
inline bool SelKmKjkmChanged = false;
inline bool SelKmReloadPz = false;
inline bool SelKmKeyUpArmed = true;
inline int SelKmTopRow = 1;
inline int SelKmRow = 1;
inline int SelKmDrawMode = 4;
inline bool SelKmDemoMode = false;
inline Query SelKmDataSet;

// The filter of the account list for the typed text (quoted; "做" closes the prefix range).
QString SelKmFilterText(const QString& typed);

// Frees the picker (the main window does it after every function window).
void FreeSelectKm2();
// Lets the main window free both pickers after each of its items.
void InstallPickers();

class TfrmSelectKm2 : public PickerForm {
    Q_OBJECT
public:
    explicit TfrmSelectKm2(QWidget* parent = nullptr);
    ~TfrmSelectKm2() override;

    void btnOKClick() override;
    void btnCancelClick() override;
    void btnAddClick() override;
    void btnHelpClick() override;
    // The filtering of a key release in the input box.
    void edtInputKeyUp();

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ShowSteps();
    void FillList();
};

}  // namespace lg
