#pragma once
// The format window TfrmScJdy2Set ("格式设置") of the debit/credit/balance overview, shown before
// every print or export: one of nine header formats (previewed in box-drawing text), the title,
// the quantity or foreign-currency wording and its decimals, and whether zero cells stay blank.
// Beside it, the sheet the overview writes in the chosen format.
//
// Formats 1-3 are the account columns with 4 or 7 data columns; 4-6 the same with the auxiliary
// subject; 7-9 the same groups as quantity, unit price and amount, for the auxiliary kind with
// quantities shown.
#include <QList>
#include <QString>
#include <QStringList>

#include <QAbstractScrollArea>

#include "platform/forms/Form.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class RadioGroup;
class StringGrid;
namespace sheet {
class Sheet;
}
}  // namespace plat

namespace lg {

class TfrmScJdy2Set;
inline TfrmScJdy2Set* frmScJdy2Set = nullptr;
// Set by the overview before showing the window: the auxiliary kind is chosen, its quantities are
// shown, its rows are sorted by auxiliary subject.
inline bool ScJdy2SetIsFz = false;
inline bool ScJdy2SetDspAll = false;
inline bool ScJdy2SetSort = false;
// True after "确定", false after "取消".
inline bool ScJdy2SetOK = false;

// The formats (1-9) offered, and the one preselected.
QList<int> Jdy2Formats(bool isFz, bool dspAll);
int Jdy2DefaultFormat(bool isFz, bool dspAll);
// The header of a format as the preview draws it: a blank line, the top border, the title line
// or lines, the bottom border.
QStringList Jdy2HeaderPreview(int format, bool sortedByFz, bool foreign);

// What the sheet takes from the format window and the overview.
struct Jdy2SheetOptions {
    int format = 3;
    QString title = QStringLiteral("借贷余一览表");
    bool foreign = false;  // "外币" and "汇率" instead of "数量" and "单价"
    int quantityDecimals = 2, priceDecimals = 4;
    bool zeroEmpty = false;  // cells that would read 0 stay empty
    bool sortedByFz = false;
    QString dwmc, year, month;
};
// The sheet from the overview's grid: title rows 1-5, one row per data row from row 6, the
// month-start balances by direction, the price formulas of formats 7-9, the totals row with its
// "=sum()" formulas, the columns the format does not use hidden, landscape.
bool BuildJdy2Sheet(plat::sheet::Sheet& s, const plat::StringGrid& grid, const Jdy2SheetOptions& o);

// Read-only text laid out in character cells as the sheet's header samples are written: a
// character takes the cells of its GBK width (a Chinese character and a box-drawing piece two, a
// Latin one one), and the box-drawing pieces are drawn as lines through their cells, so that the
// lines meet each other and the titles whatever the face's own width of those pieces.
class BoxTextView : public QAbstractScrollArea {
public:
    explicit BoxTextView(QWidget* parent = nullptr);
    void setPlainText(const QString& text);
    QString toPlainText() const { return m_lines.join('\n'); }
    void clear() { setPlainText(QString()); }
    // The width of one cell (half a Chinese character), the x of a character's cell from the
    // text's left edge, and the height of a line.
    int CellWidth() const;
    int CellX(const QString& line, qsizetype index) const;
    int LineHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    QStringList m_lines;
};

class TfrmScJdy2Set : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScJdy2Set(QWidget* parent = nullptr);

    QLineEdit* edtTitle;
    plat::RadioGroup* rdoGrpGS;
    BoxTextView* Memo1;
    QFrame* Panel1;
    plat::RadioGroup* rdoGrpSW;
    QLineEdit* edtDot_SL;
    QLineEdit* edtDot_DJ;
    QCheckBox* chkZero;
    QPushButton* btnYes;
    QPushButton* btnNO;

    // The format of the chosen item (0 when none is chosen).
    int Format() const;
    // The choices as the sheet takes them (the set's facts left empty).
    Jdy2SheetOptions Options() const;

    void rdoGrpGSClick();
    bool edtDot_SLExit();
    bool edtDot_DJExit();
    void btnYesClick();
    void btnNOClick();

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawPreview();
    QList<int> m_formats;
};

}  // namespace lg
