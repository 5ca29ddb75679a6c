#pragma once
// The import dialogs of workbooks into one account set: the frame both share (the file, the set
// it goes to, two progress bars, 确定 / 退出 / 查看导入格式 and the memo of the format rules), and
// TfrmJcYE_FrmXLS, which imports opening balances. The voucher import's dialog (vouchers/) adds
// its year and month range to the same frame.
#include <QString>
#include <QStringList>

#include "platform/forms/Form.h"
#include "setup/MyToXls2.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace lg {

// The frame of the two import dialogs. While an import runs the dialog reports its progress,
// cannot be closed and cannot start another import.
class TXlsImportForm : public plat::Form, public XlsProgress {
    Q_OBJECT
public:
    TXlsImportForm(const QString& title, const QStringList& memoLines, QWidget* parent = nullptr);
    ~TXlsImportForm() override;

    QLabel* lblTitle;
    QPushButton* btnExcel;
    QLabel* lblXlsFile;
    QLabel* lblToZtMC;
    QLabel* lblYM;
    QProgressBar* prgBar1;
    QLabel* lblPrgBarMemo1;
    QProgressBar* prgBar2;
    QLabel* lblPrgBarMemo2;
    QPushButton* btnYES;
    QPushButton* btnNO;
    QPushButton* btnFrmGS;
    QPlainTextEdit* Memo1;

    void btnExcelClick();
    void btnNOClick();
    bool Importing() const { return m_importing; }

    // XlsProgress
    void Stage(int step) override;
    void Rows(int count) override;
    void Row(int at) override;
    void Labels(const QString& first, const QString& second) override;
    void Done() override;

protected:
    // FormShow's part: the set's structure and start period become the import state, and 确定
    // is enabled for this showing.
    void PrepareImport(const QString& kjgs, int beginYear, int beginMonth);
    // False after the message when no file has been chosen.
    bool FileChosen() const;
    // Runs the import with the dialog as its progress target and its buttons held.
    bool RunImport(const std::function<bool()>& import);
    // Where the window's own inputs go (under "●导入到：").
    QVBoxLayout* Extra() const { return m_extra; }
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QVBoxLayout* m_extra = nullptr;
    bool m_importing = false;
};

// The lines on the workbook's format that both dialogs' memos begin with.
QStringList XlsFormatMemo();

class TfrmJcYE_FrmXLS;
inline TfrmJcYE_FrmXLS* frmJcYE_FrmXLS = nullptr;
// Set by the opening-balance window before it shows the dialog; the result after it closed.
inline QString YeXlsDbName;
inline QString YeXlsKjgs;
inline int YeXlsBeginYear = 0, YeXlsBeginMonth = 0;
inline bool YeXlsDone = false;

class TfrmJcYE_FrmXLS : public TXlsImportForm {
    Q_OBJECT
public:
    explicit TfrmJcYE_FrmXLS(QWidget* parent = nullptr);
    ~TfrmJcYE_FrmXLS() override;

    void btnYESClick();
    void btnFrmGSClick();

protected:
    void FormShow() override;
};

}  // namespace lg
