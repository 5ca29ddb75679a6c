#pragma once
// Voucher templates (pzModelMcGL, pzModelDyGL): the dialog TfrmPzModel ("凭证模板") in which voucher
// entry saves the stored voucher on screen as a named template or loads a template's lines into
// its grid, and the logic beside it. A template and its lines are saved, and deleted, in one
// transaction.
#include <QList>
#include <QString>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyPzSrLines.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmPzModel;

// Set by voucher entry before it shows the dialog.
inline QString PzModelDbName;
inline int PzModelMode = 0;  // 0 save the shown voucher as a template, 1 load a template
// The dialog, created on first use and kept; FreePzModel frees it.
inline TfrmPzModel* frmPzModel = nullptr;

inline constexpr int kPzModelMax = 255;
inline constexpr int kPzModelNameBytes = 20;

// One stored line of a template.
struct PzModelLine {
    QString zy, kjdm;
    qint64 fzdm1 = 0;
    QString qtxx1;
    double jfsl = 0, jfdj = 0, jfje = 0, dfsl = 0, dfdj = 0, dfje = 0;
};
// The lines of a dataset over pzGL or pzModelDyGL rows, from its first; its position is kept.
QList<PzModelLine> ReadPzModelLines(plat::Dataset* rows);

// The name: not empty, at most 20 bytes.
Check CheckTemplateName(const QString& name);
// The smallest of 1 .. 255 that no template uses; 0 when every one is taken.
int SmallestFreeTemplateNo(const QList<int>& used);
// A list entry: the name, then the number right-aligned in 100 characters; and the number read
// back from the entry's last 5 characters.
QString TemplateListEntry(const QString& name, int bh);
int TemplateNoOfEntry(const QString& entry);

// The steps of a new template: its header row and its lines in order.
SqlSteps SaveTemplateSteps(int bh, const QString& name, const QList<PzModelLine>& lines);
// The steps that delete a template with its lines.
SqlSteps DeleteTemplateSteps(int bh);

// The preview row of template line k (from 1): the voucher grid's 25 cells, the account's name,
// attribute, category and side from the leaf accounts (dm, mc, lb, fx, sx), the subject's name and
// currency attribute from the auxiliary subjects (id, mc, sx), and the mark of a new line.
PzLine TemplatePreviewLine(const PzModelLine& line, int k, plat::Dataset* accounts, plat::Dataset* aux);
// The voucher grid's lines after a template is loaded: a single line (a new voucher) is replaced
// by the template's lines, otherwise they follow the existing lines; column 0 numbered from 1.
PzLines LinesWithTemplate(const PzLines& voucher, const PzLines& preview);

class TfrmPzModel : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzModel(QWidget* parent = nullptr);

    QWidget* Panel0;
    QLineEdit* edtMC;
    QPushButton* btnAdd;
    QPushButton* btnCancel0;
    QWidget* Panel1;
    QListWidget* lstMC;
    plat::StringGrid* StringGrid1;
    QPushButton* btnGet;
    QPushButton* btnDel;
    QPushButton* btnCancel1;

    void lstMCClick();
    void btnAddClick();
    void btnDelClick();
    void btnGetClick();
    void StringGrid1RowMoved(int from, int to);
    void InitPreviewGrid();
    void FillTemplateList();
    void ShowTemplateLines();
    // The preview rows, in the order shown.
    PzLines PreviewLines() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    Query m_list;
    Query m_lines;
};

// Shows the dialog in the mode set, creating it on first use; in save mode the name box starts
// with the given name (voucher entry passes its first line's summary).
void ShowPzModel(const QString& name = {});
void FreePzModel();

}  // namespace lg
