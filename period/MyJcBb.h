#pragma once
// Report design: an account set's report definition workbook opened in the desktop's spreadsheet
// program for editing (a new empty one made under its name when it is missing), its replacement
// by another definition, the formula catalogue, and help texts on designing reports.
#include <QList>
#include <QString>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lg {

class TfrmJcBb;
inline TfrmJcBb* frmJcBb = nullptr;
// The sets that are neither hidden nor paused.
inline Query dsZtJcBb;
inline SpreadsheetApp JcBbXlsApp;

// The help text of a label: its heading first.
QStringList JcBbHelpText(int label);
inline constexpr int kJcBbHelpLabels = 9;

// Opens the definition for design, making an empty workbook under its name first when it is
// missing. The file itself is never written when it exists. false when nothing could be shown.
bool OpenDefinitionForDesign(SpreadsheetApp& app, const QString& defPath);

class TfrmJcBb : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcBb(QWidget* parent = nullptr);
    ~TfrmJcBb() override;

    QComboBox* cmbZT;
    QPushButton* btnDesign;
    QPushButton* btnCopy;
    QPushButton* btnFormulaTable;
    QPushButton* btnClose;
    QPlainTextEdit* Memo1;
    QLabel* lblTotal;
    QLabel* lblStep;
    QLabel* lblUse1;
    QLabel* lblUse2;
    QLabel* lblUse3;
    QLabel* lblUse4;
    QLabel* lblUse5;
    QLabel* lblTest;
    QLabel* lblOther;
    // The nine labels in the order of their texts.
    QList<QLabel*> HelpLabels() const;

    void cmbZTSelect();
    void btnDesignClick();
    void btnCopyClick();
    void btnFormulaTableClick();
    void LabelEnter(QLabel* label);
    void LabelLeave(QLabel* label);

    QString DefinitionName() const { return m_defName; }

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_id, m_dbName, m_mc, m_eMail, m_kjgs, m_defName;
};

}  // namespace lg
