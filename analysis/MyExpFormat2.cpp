/*
 * Turns one table of export keys into three things: a key list, a typed settings record and a
 * dialog that edits the stored values. The ini file keeps each value as text; loading collects one
 * text per key and converts it by the type of the record's field, with the table's default
 * standing in for a number that can't be read. The dialog creates one control per key in table
 * order, so an index into the key list is also an index into its controls, and most of its methods
 * rely on that. It opens with the defaults, takes the file's texts when first shown and writes
 * them back on saving.
 */
#include "analysis/MyExpFormat2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/MyCheckInput.h"
#include "core/MyIniFile.h"
#include "core/MyNumbers.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

namespace {

// A stored text as the key's kind reads it; false when it is no such number.
bool ReadNumber(const QString& text, ExpKeyKind kind, double& out) {
    const QString t = text.trimmed();
    if (kind == ExpKeyKind::Int) {
        bool ok = false;
        // A whole number is required here: "9.5" or an empty text makes toInt report failure and
        // return 0, so the caller must look at the result before using out.
        const int v = t.toInt(&ok);
        out = v;
        return ok;
    }
    // A text that parses to infinity or NaN counts as unreadable too, so such a value can't reach
    // a column width or row height.
    return TryStrToFloat(t, out) && std::isfinite(out);
}

// Declared without a general body: the four field types are specialized below, and a record field
// of another type would fail at link time instead of being converted by accident.
template <class T>
void Assign(T& field, const QString& text, const ExpAllKey& k);

template <>
void Assign(QString& field, const QString& text, const ExpAllKey&) {
    field = text;
}
template <>
void Assign(bool& field, const QString& text, const ExpAllKey&) {
    // Only the exact text "1" switches a flag on. Anything else means off, with no return to the
    // default, unlike the numbers below.
    field = text == QLatin1String("1");
}
template <>
void Assign(int& field, const QString& text, const ExpAllKey& k) {
    double v = 0;
    // The default replaces unreadable text only, not an out-of-range number: for FontSize_PZ "9.5"
    // gives the default 9, while "40" stays 40.
    if (!ReadNumber(text, ExpKeyKind::Int, v)) ReadNumber(k.def, ExpKeyKind::Int, v);
    field = int(v);
}
template <>
void Assign(double& field, const QString& text, const ExpAllKey& k) {
    double v = 0;
    // A stored "abc" for RowHeight_ZZ fails the first read, and the second takes the table's
    // "22.5", giving 22.5.
    if (!ReadNumber(text, ExpKeyKind::Float, v)) ReadNumber(k.def, ExpKeyKind::Float, v);
    field = v;
}

// Fills the record from one text per key, in the table's order.
ExpAllSettingsRecord FromTexts(const QStringList& texts) {
    ExpAllSettingsRecord r;
    const auto& keys = ExpAllKeys();
    size_t i = 0;
// Expands to one Assign per key, with the field's type choosing the specialization. The fields,
// the key list and this expansion come from the same macro, which keeps i in step. value() gives
// an empty text beyond the end of a short list, so numbers then take their default, flags go off
// and names become empty.
#define LG_EXPALL_ASSIGN(kind, key, def, low, high, caption, row, col) \
    Assign(r.key, texts.value(qsizetype(i)), keys[i]);                 \
    ++i;
    LG_EXPALL_KEYS(LG_EXPALL_ASSIGN)
#undef LG_EXPALL_ASSIGN
    return r;
}

}  // namespace

// Built on the first call and unchanged afterwards, so references and pointers into it stay valid
// for later callers.
const std::vector<ExpAllKey>& ExpAllKeys() {
    static const std::vector<ExpAllKey> keys = {
#define LG_EXPALL_ROW(kind, key, def, low, high, caption, row, col) \
    {QStringLiteral(#key), QStringLiteral(def), ExpKeyKind::kind, low, high, QStringLiteral(caption), row, col},
        LG_EXPALL_KEYS(LG_EXPALL_ROW)
#undef LG_EXPALL_ROW
    };
    return keys;
}

const ExpAllKey* FindExpAllKey(const QString& name) {
    for (const ExpAllKey& k : ExpAllKeys())
        if (k.key.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// Sends the default texts through the same conversion as stored ones, so "22.5" becomes a double
// and "1" a set flag by one set of rules.
ExpAllSettingsRecord ExpAllDefaults() {
    QStringList texts;
    for (const ExpAllKey& k : ExpAllKeys()) texts << k.def;
    return FromTexts(texts);
}

QString ReadExpAllText(const QString& iniFile, const ExpAllKey& k) {
    return IniReadString(iniFile, kExpAllSection, k.key, k.def);
}

ExpAllSettingsRecord LoadExpAllSettings(const QString& iniFile) {
    QStringList texts;
    for (const ExpAllKey& k : ExpAllKeys()) texts << ReadExpAllText(iniFile, k);
    ExpAllSettingsRecord r = FromTexts(texts);
    // Clamping follows conversion: a stored "9" for LnsPerSht_PZ becomes 6, whereas "abc" has
    // already become the default 5. The ranges of the other keys are not applied on loading; the
    // window checks them when an edit is left.
    r.ShtsPerPg_PZ = std::clamp(r.ShtsPerPg_PZ, 1, 2);
    r.LnsPerSht_PZ = std::clamp(r.LnsPerSht_PZ, 3, 6);
    return r;
}

void WriteExpAllTexts(const QString& iniFile, const QStringList& texts) {
    const auto& keys = ExpAllKeys();
    // Every key is written, including those still at their default, so a later change to a table
    // default does not alter a file that has been saved once.
    for (size_t i = 0; i < keys.size(); ++i) {
        // Removing first puts the key back in its own spelling, whatever case the file held.
        IniDeleteKey(iniFile, kExpAllSection, keys[i].key);
        IniWriteString(iniFile, kExpAllSection, keys[i].key, texts.value(qsizetype(i)));
    }
}

// The position in this list is the row number used by the key table, 0 to 22. Inserting a caption
// without renumbering the keys would put the labels beside the wrong controls.
const QStringList& ExpFormatRowCaptions() {
    static const QStringList rows = {
        QStringLiteral("纸张类型"),
        QStringLiteral("纸张横向打印[不选则：纵向]"),
        QStringLiteral("页面水平居中"),
        QStringLiteral("页面垂直居中"),
        QStringLiteral("字体名称"),
        QStringLiteral("字体大小"),
        QStringLiteral("每行行高[Excel单位]"),
        QStringLiteral("[摘要]栏宽[Excel单位]"),
        QStringLiteral("[会计科目名称]栏宽[Excel单位]"),
        QStringLiteral("[数量]栏宽[Excel单位]"),
        QStringLiteral("[单价]栏宽[Excel单位]"),
        QStringLiteral("[金额]栏宽[Excel单位]"),
        QStringLiteral("是否导出【单价[汇率]】栏"),
        QStringLiteral("数量[外币]的小数位数"),
        QStringLiteral("单价[汇率]的小数位数"),
        QStringLiteral("每张纸张容纳几页凭证"),
        QStringLiteral("每张凭证几行"),
        QStringLiteral("导出科目代码栏"),
        QStringLiteral("导出辅助科目栏"),
        QStringLiteral("导出数量外币栏"),
        QStringLiteral("会计科目与摘要相同的合并一行"),
        QStringLiteral("账簿的数据不足12个月时，补足累计行至12个月"),
        QStringLiteral("不导出 [附件数] 列"),
    };
    return rows;
}

// The order matches the column numbers of the key table, so the caption at index 3 heads the keys
// with column 3.
const QStringList& ExpFormatColumnCaptions() {
    static const QStringList cols = {QStringLiteral("凭证"), QStringLiteral("总账"), QStringLiteral("明细账[三栏]"),
                                     QStringLiteral("明细账[数量]"), QStringLiteral("日记账")};
    return cols;
}

// Besides A4 this offers two entries for which ExpPaperCode gives 0.
QStringList ExpPaperListPZ() { return {QStringLiteral("A4"), QStringLiteral("凭证纸"), QStringLiteral("[不设置]")}; }

QStringList ExpPaperList() {
    return {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"),
            QStringLiteral("B4"), QStringLiteral("B5"), QStringLiteral("[不设置]")};
}

int ExpPaperCode(const QString& paper) {
    // Surrounding blanks are dropped but case matters: " A4 " gives 9, "a4" gives 0.
    const QString p = paper.trimmed();
    if (p == QLatin1String("A3")) return 8;
    if (p == QLatin1String("A4")) return 9;
    if (p == QLatin1String("A5")) return 11;
    if (p == QLatin1String("B4")) return 12;
    if (p == QLatin1String("B5")) return 13;
    return 0;
}

// ---------------------------------------------------------------- the window

namespace {

// The two options of every ledger book carry their rows' texts as captions.
bool IsBookOption(const ExpAllKey& k) {
    return k.key == QLatin1String("AddTo12LJ") || k.key == QLatin1String("NO_Fjs");
}

}  // namespace

TfrmExpFormat2::TfrmExpFormat2(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmExpFormat2"));
    SetCaption(QStringLiteral("导出格式设置"));
    KeyPreview = true;
    m_iniPath = GetIniPath();

    auto* grid = new QGridLayout;
    const QStringList& rows = ExpFormatRowCaptions();
    const QStringList& cols = ExpFormatColumnCaptions();
    for (int c = 0; c < cols.size(); ++c) {
        auto* h = new QLabel(cols[c], this);
        h->setAlignment(Qt::AlignCenter);
        // Grid row 0 holds the headers and grid column 0 the row captions, so each ordinary key
        // lands one cell further on: Paper_ZZ at row 0, column 1 goes to grid cell 1, 2.
        grid->addWidget(h, 0, c + 1);
    }
    for (int r = 0; r < rows.size(); ++r) {
        // Rows 21 and 22 get no label because their check boxes carry the caption themselves.
        if (r < 21) grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
    }
    const QStringList fonts = QFontDatabase::families();
    for (const ExpAllKey& k : ExpAllKeys()) {
        QWidget* w = nullptr;
        if (k.kind == ExpKeyKind::Text) {
            auto* cmb = new QComboBox(this);
            // Editing must be on for PutText to work, since it sets the edit text; it also lets a
            // stored font or paper that is not in the list be shown and kept.
            cmb->setEditable(true);
            const bool paper = k.key.startsWith(QLatin1String("Paper_"));
            cmb->addItems(paper ? (k.col == 0 ? ExpPaperListPZ() : ExpPaperList()) : fonts);
            cmb->setObjectName(QStringLiteral("cmb") + k.key);
            w = cmb;
        } else if (k.kind == ExpKeyKind::Flag) {
            auto* chk = plat::NamedCheck(this, QStringLiteral("chk") + k.key,
                                         IsBookOption(k) ? ExpFormatRowCaptions()[k.row] : QStringLiteral("是"));
            w = chk;
        } else {
            auto* edt = plat::ShortEdit(this, QStringLiteral("edt") + k.key, 64);
            // The edit is not in Controls yet at this point. That is fine because CheckEdit looks
            // it up only when the check runs.
            CheckWhenLeft(this, edt, [this, edt] { return CheckEdit(edt); });
            w = edt;
        }
        // One push for each key, whatever its kind: skipping one would shift every later control
        // against its key.
        Controls.push_back(w);
        // A book option spans all six grid columns, the caption column plus the five books.
        if (IsBookOption(k)) grid->addWidget(w, k.row + 1, 0, 1, 6);
        else grid->addWidget(w, k.row + 1, k.col + 1);
    }
    lblMergeMemo = plat::Named(new QLabel(kExpFormatMergeMemo, this), "lblMergeMemo");
    lblMergeMemo->setWordWrap(true);
    // Beside Merge_PZ, the only control of key row 20, grid columns 2 to 5 are free for this note;
    // the note for row 15 uses the same gap.
    grid->addWidget(lblMergeMemo, 20 + 1, 2, 1, 4);
    grid->addWidget(
        new QLabel(QStringLiteral("←注：将该处设置为 1，则每一页凭证独立一张纸，可适用于任意凭证纸。"), this), 15 + 1,
        2, 1, 4);
    btnSavePara = plat::NamedButton(this, QStringLiteral("btnSavePara"), QStringLiteral("保存设置"));
    btnDefault = plat::NamedButton(this, QStringLiteral("btnDefault"), QStringLiteral("恢复默认"));
    btnYES = plat::NamedButton(this, QStringLiteral("btnYES"), QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, QStringLiteral("btnNO"), QStringLiteral("退出"));
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(plat::ButtonRow({btnSavePara, btnDefault, btnYES, btnNO}));

    connect(btnSavePara, &QPushButton::clicked, this, [this] { btnSaveParaClick(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    connect(btnYES, &QPushButton::clicked, this, [this] { btnYESClick(); });
    connect(btnNO, &QPushButton::clicked, this, [this] { btnNOClick(); });
    // clicked reports the operator's clicks but not setChecked, so the two load methods call
    // UpdateMergeMemo themselves.
    connect(Check(QStringLiteral("FzCol_PZ")), &QCheckBox::clicked, this, [this] { UpdateMergeMemo(); });
    connect(Check(QStringLiteral("Merge_PZ")), &QCheckBox::clicked, this, [this] { UpdateMergeMemo(); });
    // Has to come last: it writes into Controls and shows or hides lblMergeMemo, which must all
    // exist by now.
    LoadExpFormatDefaults();
}

TfrmExpFormat2::~TfrmExpFormat2() {
    // The global is cleared only if it points to this window, so destroying another instance
    // leaves it intact.
    if (frmExpFormat2 == this) frmExpFormat2 = nullptr;
}

QWidget* TfrmExpFormat2::ControlOf(const QString& key) const {
    const auto& keys = ExpAllKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].key.compare(key, Qt::CaseInsensitive) == 0) return Controls[i];
    return nullptr;
}
// These three give null for an unknown name and also for a key whose control is of another kind,
// such as Check("Paper_PZ").
QComboBox* TfrmExpFormat2::Combo(const QString& key) const { return qobject_cast<QComboBox*>(ControlOf(key)); }
QCheckBox* TfrmExpFormat2::Check(const QString& key) const { return qobject_cast<QCheckBox*>(ControlOf(key)); }
QLineEdit* TfrmExpFormat2::Edit(const QString& key) const { return qobject_cast<QLineEdit*>(ControlOf(key)); }

namespace {

void PutText(QWidget* w, const QString& text) {
    if (auto* cmb = qobject_cast<QComboBox*>(w)) cmb->setEditText(text);
    else if (auto* chk = qobject_cast<QCheckBox*>(w)) chk->setChecked(text == QLatin1String("1"));
    else if (auto* edt = qobject_cast<QLineEdit*>(w)) edt->setText(text);
}

// The reverse of PutText: a flag comes back as "1" or "0", the forms that Assign and PutText
// understand.
QString TextOf(const QWidget* w) {
    if (auto* cmb = qobject_cast<const QComboBox*>(w)) return cmb->currentText();
    if (auto* chk = qobject_cast<const QCheckBox*>(w))
        return chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* edt = qobject_cast<const QLineEdit*>(w)) return edt->text();
    return {};
}

}  // namespace

void TfrmExpFormat2::LoadExpFormatDefaults() {
    const auto& keys = ExpAllKeys();
    // Only the controls change here; the file keeps its values until SaveExpFormat runs.
    for (size_t i = 0; i < keys.size(); ++i) PutText(Controls[i], keys[i].def);
    UpdateMergeMemo();
}

void TfrmExpFormat2::LoadExpFormat() {
    const auto& keys = ExpAllKeys();
    // Shows the stored text as it is, without the clamping of LoadExpAllSettings: a stored "0" for
    // ShtsPerPg_PZ appears as 0 here, though the export would use 1.
    for (size_t i = 0; i < keys.size(); ++i) PutText(Controls[i], ReadExpAllText(m_iniPath, keys[i]));
    UpdateMergeMemo();
}

void TfrmExpFormat2::SaveExpFormat() {
    // If the check fails, nothing is written and the completion message is left out.
    if (!IniFileExists(false)) return;
    QStringList texts;
    for (const QWidget* w : Controls) texts << TextOf(w);
    WriteExpAllTexts(m_iniPath, texts);
    plat::ShowMessage(QStringLiteral("保存完毕！"));
}

void TfrmExpFormat2::btnSaveParaClick() { SaveExpFormat(); }

void TfrmExpFormat2::btnDefaultClick() {
    LoadExpFormatDefaults();
    plat::ShowMessage(QStringLiteral("已经恢复到默认设置了。\n\n若需要生效，需再点击[保存设置]！"));
}

void TfrmExpFormat2::btnYESClick() {
    SaveExpFormat();
    SetModalResult(plat::mrOk);
}

void TfrmExpFormat2::btnNOClick() { SetModalResult(plat::mrCancel); }

void TfrmExpFormat2::UpdateMergeMemo() {
    // The note concerns the two options together. With the defaults, FzCol_PZ on and Merge_PZ off,
    // it is hidden.
    lblMergeMemo->setVisible(Check(QStringLiteral("FzCol_PZ"))->isChecked() &&
                             Check(QStringLiteral("Merge_PZ"))->isChecked());
}

bool TfrmExpFormat2::CheckEdit(QLineEdit* edit) const {
    const auto& keys = ExpAllKeys();
    // The control's address identifies the key, which supplies the caption and bounds: "13" in a
    // font size edit is compared with 7 to 12. An edit belonging to no key passes.
    for (size_t i = 0; i < keys.size(); ++i)
        if (Controls[i] == edit) return CheckFloatRange(keys[i].caption, edit->text(), keys[i].low, keys[i].high);
    return true;
}

void TfrmExpFormat2::FormShow() {
    // Only the first activation reads the file: a return from one of the window's own messages
    // keeps what the operator changed.
    if (m_activated) return;
    m_activated = true;
    if (IniFileExists(false)) LoadExpFormat();
}

bool TfrmExpFormat2::PreviewKey(QKeyEvent* e) {
    // Keys without printable text, such as Backspace and the arrows, go through unfiltered.
    if (e->type() != QEvent::KeyPress || e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    auto* edt = qobject_cast<QLineEdit*>(focusWidget());
    if (!edt) return false;
    const auto& keys = ExpAllKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (Controls[i] != edt) continue;
        QChar k = e->text().at(0);
        // The filter answers with a null character for a key it refuses, and that makes this
        // method return true.
        if (keys[i].kind == ExpKeyKind::Int) return FilterNumberKey(edt, k, kNumPositiveInt, 0).isNull();
        return FilterNumberKey(edt, k, kNumDecimal, 2).isNull();
    }
    // Reached for the line edit inside an editable list, which is not itself in Controls, so fonts
    // and paper names can be typed freely.
    return false;
}

}  // namespace lg
