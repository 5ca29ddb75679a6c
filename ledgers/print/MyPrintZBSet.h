#pragma once
// "账簿打印设置": the dialog between a ledger window and the book print engine. The ledger fills
// the engine's item lists (MyPrintZB2.h) and this window's period and shows it; the operator
// checks the period, the page and the fonts, may keep them in section PrintZB of "lg.ini", and
// "预览及打印" hands everything to the engine and opens the preview (MyPreviewZB.h).
//
// A ledger window hands a book over in two calls:
//     SetZbAccountItems(codes, names);               // or SetZbSubjectItems(kjdm, kjmc, sx, subjects)
//     ShowBookPrintSettings(this, dbName, dwmc, kind, edtY1->text(), edtM1->text(), edtM2->text());
// The window is made on the first call, owned by the ledger window, kept for its later prints and
// freed with it.
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include "ledgers/print/MyPrintZB2.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lg {

class TfrmPrintZBSet;

inline TfrmPrintZBSet* frmPrintZBSet = nullptr;

inline const QString kPrintZbSection = QStringLiteral("PrintZB");
// The zoom list and the font size of a zoom are those of the voucher print settings
// (kPrintPzZooms, PrintPzFontSize).

// The protocol of a ledger that prints, in one call: the host's settings window (made on first
// use, owned by the host), PrintZbDbName, PrintZbDwmc and PrintZbKind, the period texts copied
// into edtY, edtM1 and edtM2, and the window shown modally. The item lists are the caller's.
void ShowBookPrintSettings(QWidget* host, const QString& dbName, const QString& dwmc, int kind, const QString& year,
                           const QString& month1, const QString& month2);

class TfrmPrintZBSet : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPrintZBSet(QWidget* owner = nullptr);
    ~TfrmPrintZBSet() override;

    QFrame* Panel1 = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton* btnPrnAttr = nullptr;
    QLineEdit* edtPaper = nullptr;
    QLineEdit* edtHeight = nullptr;
    QLineEdit* edtWidth = nullptr;
    QLineEdit* edtOrient = nullptr;
    QLineEdit* edtY = nullptr;
    QLineEdit* edtM1 = nullptr;
    QLineEdit* edtM2 = nullptr;
    QLineEdit* edtLnsPerPg = nullptr;
    QCheckBox* chkCenter_W = nullptr;
    QLineEdit* edtLeft = nullptr;
    QCheckBox* chkCenter_H = nullptr;
    QLineEdit* edtTop = nullptr;
    QCheckBox* chkAddTo12LJ = nullptr;
    QCheckBox* chkZZHz = nullptr;
    QCheckBox* chkPause = nullptr;
    QComboBox* cmbFontName_ZB = nullptr;
    QLineEdit* edtColWidth_ZY_ZB = nullptr;
    QLineEdit* edtColWidth_SLWB_ZB = nullptr;
    QLineEdit* edtColWidth_JE_ZB = nullptr;
    QLineEdit* edtDotSL_ZB = nullptr;
    QLineEdit* edtDotDJ_ZB = nullptr;
    QComboBox* cmbZoom = nullptr;
    QLabel* lblMemo = nullptr;
    QPushButton* btnSavePara = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

    void btnPrnAttrClick();
    void btnSaveParaClick();
    void btnDefaultClick();
    void btnOKClick();
    void btnCloseClick();
    void btnHelpClick() {}

    // The year, both months and the rows per page filled in (blanks trimmed).
    bool CheckZbRange() const;
    // The window into the engine's settings; for the preview also a new pair of preview windows.
    void ApplyZbSettings(int device);
    // Leaving a box: its check, false after its message (the focus then goes back to it).
    bool BoxExit(QLineEdit* box);

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BoxRule {
        QLineEdit* box;
        QString caption;
        int lower, upper;
        int fallback;  // what the engine takes when the box holds no whole number; -1 none
    };
    QList<BoxRule> m_rules;
    const BoxRule* RuleOf(const QLineEdit* box) const;
    int BoxValue(const QLineEdit* box) const;
    void SetBuiltIn();
    void ShowPrinterPaper();
    QList<QLineEdit*> Edits() const;

    bool m_checking = false;
    QPageLayout m_foundLayout;  // the printer's paper when the window was shown, put back on closing
};

}  // namespace lg
