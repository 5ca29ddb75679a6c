#pragma once
// The column-hide dialog TfrmScGridColHide: the operator ticks the columns of a result grid that
// are to be hidden and so left out of its workbook export (the export writes only columns wider
// than 10 pixels). A column hidden before stays hidden; only its window shows it again.
#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmScGridColHide;
// Created on first use by the window that offers it, freed when that window closes.
inline TfrmScGridColHide* frmScGridColHide = nullptr;
// The grid whose columns 1 to the last are offered.
inline plat::StringGrid* ColHideGrid = nullptr;
// Trailing columns that confirming always hides.
inline int ColHideTailCount = 0;

inline const QString kColHiddenMark = QStringLiteral(" (已隐藏，不会导出)");

class TfrmScGridColHide : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScGridColHide(QWidget* parent = nullptr);

    QLabel* Panel1;
    QListWidget* chkLstColNO;
    QPushButton* btnALLYes;
    QPushButton* btnALLNot;
    QPushButton* btnALLReverse;
    QPushButton* btnConfirm;
    QPushButton* btnCancel;

    void btnALLYesClick();
    void btnALLNotClick();
    void btnALLReverseClick();
    void btnConfirmClick();

protected:
    void FormShow() override;
};

// Frees the dialog and clears its variables.
void FreeColHideDialog();

}  // namespace lg
