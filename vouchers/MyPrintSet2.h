#pragma once
// "凭证打印设置": which vouchers of one account set to print (year, month, a range of numbers),
// the page layout of the printed voucher, kept in section PrintPZ of "lg.ini", and printing or
// the print preview. Its host creates it once with itself as owner and keeps it until it closes;
// ShowVoucherPrintSettings does all of that for a host.
#include <QList>
#include <QPageLayout>
#include <QString>

#include "core/Check.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lg {

class TfrmPrintSet2;

// Set by the caller before ShowModal.
inline QString PrintPzDbName;  // database file of the account set
inline QString PrintPzZtName;  // the set's name as the caller lists it
inline QString PrintPzDwmc;    // the organisation, printed in each heading
// 2 print, 1 preview started, 0 cancelled.
inline int PrintPzAction = 0;
inline TfrmPrintSet2* frmPrintSet2 = nullptr;

inline const QString kPrintPzSection = QStringLiteral("PrintPZ");
// The zoom list; index 0 is 100.
inline const QStringList kPrintPzZooms = {QStringLiteral("100"), QStringLiteral("70"),  QStringLiteral("80"),
                                          QStringLiteral("90"),  QStringLiteral("110"), QStringLiteral("120"),
                                          QStringLiteral("130"), QStringLiteral("140"), QStringLiteral("150")};

// The base font size of a zoom: the zoom over 10, fraction cut off, minus 1 (100 gives 9).
int PrintPzFontSize(int zoom);

// The vouchers a range names: the end before the start, and a range that holds no voucher of the
// month, are refused with their messages.
Check CheckVoucherRange(const QString& dbName, int year, int month, int pzh1, int pzh2);

// What voucher entry and the voucher list do to print: "请先选择一个账套！" without a set;
// otherwise the host's dialog (made on first use, owned by the host) is shown for the set, the
// month and the range, and when it closes with "打印" the vouchers are printed.
void ShowVoucherPrintSettings(QWidget* host, const QString& dbName, const QString& ztName, const QString& dwmc,
                              int year, int month, int pzh1, int pzh2);
// The same with the period and the range as the caller's boxes hold them (an empty box stays
// empty in the dialog).
void ShowVoucherPrintSettings(QWidget* host, const QString& dbName, const QString& ztName, const QString& dwmc,
                              const QString& year, const QString& month, const QString& pzh1, const QString& pzh2);

class TfrmPrintSet2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPrintSet2(QWidget* owner = nullptr);
    ~TfrmPrintSet2() override;

    QFrame* pnlTop = nullptr;
    QLineEdit* edtPaper = nullptr;
    QLineEdit* edtPaperH = nullptr;  // millimetres; editable for "自定义"
    QLineEdit* edtPaperW = nullptr;
    QLineEdit* edtOrient = nullptr;
    QLineEdit* edtLeft = nullptr;
    QLineEdit* edtTop = nullptr;
    QLineEdit* edtShtsPerPg = nullptr;
    QLineEdit* edtLnsPerSht = nullptr;
    QComboBox* cmbZoom = nullptr;
    QCheckBox* chkCenter_W = nullptr;
    QCheckBox* chkCenter_H = nullptr;
    QCheckBox* chkPause = nullptr;
    QCheckBox* chkKjdm = nullptr;
    QCheckBox* chkFzkm = nullptr;
    QCheckBox* chkSLWB = nullptr;
    QCheckBox* chkMerge = nullptr;
    QComboBox* cmbFontName_PZ = nullptr;
    QLineEdit* edtColWidth_ZY_PZ = nullptr;
    QLineEdit* edtColWidth_kjmc_PZ = nullptr;
    QLineEdit* edtColWidth_fzmc_PZ = nullptr;
    QLineEdit* edtColWidth_kjdm_PZ = nullptr;
    QLineEdit* edtColWidth_SLWB_PZ = nullptr;
    QLineEdit* edtColWidth_JE_PZ = nullptr;
    QLineEdit* edtDotSL_PZ = nullptr;
    QLineEdit* edtY = nullptr;
    QLineEdit* edtM = nullptr;
    QLineEdit* edtPzh1 = nullptr;
    QLineEdit* edtPzh2 = nullptr;
    QLabel* lblCheckMemo = nullptr;
    QLabel* lblPrnAttr = nullptr;
    QLabel* lblMemo = nullptr;
    QPushButton* btnPrnAttr = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnNO = nullptr;
    QPushButton* btnSavePara = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnHow2Set = nullptr;

    void btnPrnAttrClick();
    void btnPrintClick();
    void btnPreviewClick();
    void btnNOClick();
    void btnSaveParaClick();
    void btnDefaultClick();
    void btnHow2SetClick();
    void chkCenter_WClick();
    void chkCenter_HClick();
    void chkFzkmClick();
    void chkMergeClick();

    // Year, month, first and last number all filled in (blanks trimmed).
    bool CheckPrintRange() const;
    // The dialog into VoucherPrintSettings; mode 1 also starts the preview.
    void PrepareVoucherPrint(int mode);
    // Checks the box: false after the box's message.
    bool CheckBox(QLineEdit* box);
    // Leaving a box: its check (false after its message, the focus then goes back to it); a
    // custom paper's new size goes to the printer.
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
        double lower, upper;
        int def;  // what printing takes when the box holds no whole number; -1 none
    };
    QList<BoxRule> m_rules;
    // The boxes and check boxes kept in PrintPZ as they stand, with their defaults.
    struct TextKey {
        QLineEdit* box;
        const char* key;
        const char* def;
        bool resetOnShow;  // put back to the default at each showing, before reading
    };
    struct FlagKey {
        QCheckBox* box;
        const char* key;
        bool def;
        bool byOne;  // checked only by "1"; otherwise cleared only by "0"
    };
    QList<TextKey> m_textKeys;
    QList<FlagKey> m_flagKeys;
    const BoxRule* RuleOf(QLineEdit* box) const;
    // Every box before a print or preview: the range filled in, a whole number in its range in
    // each box (an empty box takes its default), the month, the year and the range of vouchers.
    bool CheckBeforePrint();
    void SetDefaults(bool all);
    void ShowPrinterPaper();
    void ShowPhysicalSize(bool rounded);
    void UpdatePaperBoxes();
    void ApplyCustomPaper();
    int BoxValue(QLineEdit* box) const;

    bool m_checking = false;
    bool m_previewed = false;
    QPageLayout m_foundLayout;  // the printer's paper when the dialog was shown
};

}  // namespace lg
