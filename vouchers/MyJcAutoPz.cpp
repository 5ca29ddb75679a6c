#include "vouchers/MyJcAutoPz.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

// ---- Plain functions ------------------------------------------------------------------------

QString AutoPzKindCaption(const QString& lb) {
    const QString first = lb.trimmed().left(1);
    if (first == u"0") return QStringLiteral("自定义类");
    if (first == u"1") return QStringLiteral("商品销售成本结转类");
    if (first == u"2") return QStringLiteral("通用结转类");
    if (first == u"3") return QStringLiteral("计提折旧类");
    return {};
}

QString AutoPzWhenCaption(int iWhen) {
    switch (iWhen) {
    case 0: return QStringLiteral("每月末");
    case 1: return QStringLiteral("每季度末");
    case 2: return QStringLiteral("年末");
    case 3: return QStringLiteral("暂停");
    default: return {};
    }
}

QString AutoPzUseYeCaption(int toUseYe) {
    switch (toUseYe) {
    case 0: return QStringLiteral("余额");
    case 1: return QStringLiteral("发生额");
    case 2: return QStringLiteral("上月余额");
    default: return {};
    }
}

QStringList AutoPzRowTexts(const plat::Dataset& d) {
    const QString lb = d.AsString("LB").trimmed();
    const bool transfer = lb.startsWith(u'2');
    return {d.AsString("xh"),
            AutoPzKindCaption(lb),
            d.AsString("zy0"),
            AutoPzWhenCaption(d.AsInteger("iWhen")),
            transfer ? AutoPzUseYeCaption(d.AsInteger("toUseYe")) : QString(),
            transfer ? d.AsString("toKjdm").trimmed() + QStringLiteral(" 的") +
                           (d.AsInteger("toKjfx") == 0 ? QStringLiteral("借方") : QStringLiteral("贷方"))
                     : QString(),
            d.AsString("bh")};
}

void ReadDefinitionRecord(plat::Dataset* list) {
    AutoPzRecord = AutoPzRecordData{};
    if (!list || list->RecordCount() == 0 || list->Eof()) return;
    AutoPzRecordData& r = AutoPzRecord;
    const struct {
        int* field;
        const char* name;
    } ints[] = {{&r.xh, "xh"},           {&r.bh, "bh"},
                {&r.fjs, "fjs"},         {&r.iWhere, "iWhere"},
                {&r.iWhen, "iWhen"},     {&r.beginY, "beginY"},
                {&r.beginM, "beginM"},   {&r.endY, "endY"},
                {&r.endM, "endM"},       {&r.km_cb_Fzdm1, "km_cb_Fzdm1"},
                {&r.km_dj, "km_dj"},     {&r.toKjfx, "toKjfx"},
                {&r.toFzdm1, "toFzdm1"}, {&r.toUseYe, "toUseYe"}};
    for (const auto& f : ints) *f.field = list->AsInteger(f.name);
    const struct {
        QString* field;
        const char* name;
    } texts[] = {{&r.LB, "LB"},       {&r.zy0, "zy0"},       {&r.km_sp, "km_sp"}, {&r.km_sr, "km_sr"},
                 {&r.km_cb, "km_cb"}, {&r.toKjdm, "toKjdm"}, {&r.bz, "bz"}};
    for (const auto& f : texts) *f.field = list->AsString(f.name);
}

bool DeleteAutoPzDefinition(const QString& db, int bh) {
    return ReportTx(RunSteps(db, DeleteDefinitionSteps(bh)), "删除");
}

bool SaveAutoPzOrder(const QString& db, const QList<int>& bhs) {
    if (bhs.isEmpty()) return true;
    return ReportTx(RunSteps(db, SortDefinitionSteps(bhs)), "保存排序");
}

void RunJcAutoPz() {
    RunItemWindow<TfrmJcAutoPz>(frmJcAutoPz, [](TfrmJcAutoPz&) { return HasRecords(dsZtJcAutoPz); });
}

// ---- The window -----------------------------------------------------------------------------

namespace {

const QStringList kTitles{"生成顺序", "类别", "摘要", "生成时间", "结转内容", "结转到", ""};
const int kWidths[] = {80, 180, 350, 135, 135, 135, 0};
const int kBhCol = 6;

}  // namespace

TfrmJcAutoPz::TfrmJcAutoPz(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcAutoPz");
    SetCaption(QStringLiteral("期末自动生成凭证的设置"));
    resize(1100, 700);
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(260);
    QPalette cp = cmbZT->palette();
    cp.setColor(QPalette::Base, cp.color(QPalette::Button));
    cmbZT->setPalette(cp);
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 0, 150);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, QColor(128, 128, 0));
    Memo1->setPalette(mp);
    StrGrd_mc = new plat::StringGrid(this);
    StrGrd_mc->setObjectName("StrGrd_mc");
    StrGrd_mc->SetEditable(false);
    StrGrd_mc->setWordWrap(false);
    StrGrd_mc->setStyleSheet(
        "QTableWidget::item:selected { background: palette(button); color: palette(window-text); }");
    btnAdd = plat::NamedButton(this, "btnAdd", QStringLiteral("增加"));
    btnDel = plat::NamedButton(this, "btnDel", QStringLiteral("删除"));
    btnModi = plat::NamedButton(this, "btnModi", QStringLiteral("查看、修改"));
    btnSort = plat::NamedButton(this, "btnSort", QStringLiteral("排序"));
    btnSort_save = plat::NamedButton(this, "btnSort_save", QStringLiteral("保存排序"));
    btnSort_cancel = plat::NamedButton(this, "btnSort_cancel", QStringLiteral("取消排序"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出"));

    auto* top = new QHBoxLayout;
    top->addWidget(plat::TitleLabel(this, "lblTitle", QStringLiteral("期末自动生成凭证的设置")));
    top->addStretch(1);
    top->addWidget(cmbZT);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Memo1);
    all->addWidget(StrGrd_mc, 1);
    all->addLayout(plat::ButtonRow({btnAdd, btnDel, btnModi, btnSort, btnSort_save, btnSort_cancel, btnClose}));

    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(StrGrd_mc, &QTableWidget::cellDoubleClicked, this, [this] { StrGrd_mcDblClick(); });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmJcAutoPz::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmJcAutoPz::btnDelClick);
    connect(btnModi, &QPushButton::clicked, this, &TfrmJcAutoPz::btnModiClick);
    connect(btnSort, &QPushButton::clicked, this, &TfrmJcAutoPz::btnSortClick);
    connect(btnSort_save, &QPushButton::clicked, this, &TfrmJcAutoPz::btnSort_saveClick);
    connect(btnSort_cancel, &QPushButton::clicked, this, &TfrmJcAutoPz::btnSort_cancelClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmJcAutoPz::btnCloseClick);
    InstallRowDrag(StrGrd_mc, [this](int from, int to) {
        StrGrd_mcRowMoved(from, to);
        StrGrd_mc->SetCurrent(0, to);
    });

    // Creation.
    SetSortMode(false);
    Memo1->setPlainText(QStringList{
        "△说明：", "",
        "　①凡在这里设置好的，将在结账[即：基础设置－－期末处理]时自动生成这些凭证，这些凭证就不需要手工录入了。", "",
        "　②在这里，可以增加以下类别的自动生成的凭证：",
        "　  1)各种结转的凭证，如：收支转本年利润、本年利润转利润分配、......等等；",
        "　　2)计算各类税费的凭证，如：计算营业税、所得税、城建税、教育费附加、......等等；",
        "　　3)结转商品销售成本的凭证，如：借：主营业务成本　　贷：库存商品；", "　　  ......等等"}
                            .join("\n"));
    SetGridHeader(StrGrd_mc, kTitles);
    StrGrd_mc->SetFixedCols(0);
    for (int c = 0; c < kTitles.size(); ++c) StrGrd_mc->SetColWidths(c, kWidths[c]);
    StrGrd_mc->SetDefaultRowHeight(30);
    AutoPzDbName.clear();
    AutoPzZtName.clear();
    FillZtComboBox(dsZtJcAutoPz, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
    CloseQuery(AutoPzList);
}

TfrmJcAutoPz::~TfrmJcAutoPz() {
    if (frmJcAutoPz == this) frmJcAutoPz = nullptr;
}

void TfrmJcAutoPz::FormClose() {
    CloseQuery(dsZtJcAutoPz);
    CloseQuery(AutoPzList);
}

void TfrmJcAutoPz::SetSortMode(bool on) {
    m_sortMode = on;
    for (QWidget* w : {static_cast<QWidget*>(cmbZT), static_cast<QWidget*>(btnAdd), static_cast<QWidget*>(btnDel),
                       static_cast<QWidget*>(btnModi), static_cast<QWidget*>(btnClose), static_cast<QWidget*>(btnSort)})
        w->setVisible(!on);
    btnSort_save->setVisible(on);
    btnSort_cancel->setVisible(on);
}

void TfrmJcAutoPz::cmbZTSelect() {
    const QString item = cmbZT->currentText().trimmed();
    AutoPzDbName.clear();
    AutoPzZtName.clear();
    if (dsZtJcAutoPz) {
        for (dsZtJcAutoPz->First(); !dsZtJcAutoPz->Eof(); dsZtJcAutoPz->Next()) {
            if (dsZtJcAutoPz->AsString("mc").trimmed() == item) {
                AutoPzDbName = dsZtJcAutoPz->AsString("dbname").trimmed();
                AutoPzZtName = dsZtJcAutoPz->AsString("mc").trimmed();
                break;
            }
        }
    }
    if (!AutoPzDbName.isEmpty() && !ZtDbFileExists(AutoPzDbName, true)) AutoPzDbName.clear();
    Reload();
}

void TfrmJcAutoPz::Reload() {
    if (!AutoPzDbName.isEmpty() && cmbZT->currentIndex() >= 0)
        OpenQuery(AutoPzList, AutoPzDbName, "select * from pzAutoMcGL2 order by xh,lb,bh ");
    else CloseQuery(AutoPzList);
    FillDefinitionGrid();
}

void TfrmJcAutoPz::FillDefinitionGrid() {
    FillGridFromDataset(StrGrd_mc, AutoPzList && AutoPzList->Active() ? AutoPzList.get() : nullptr, AutoPzRowTexts);
    for (int r = 1; r < StrGrd_mc->RowCount(); ++r)
        for (int c = 0; c < StrGrd_mc->ColCount(); ++c)
            if (auto* it = StrGrd_mc->item(r, c))
                it->setTextAlignment(c == 1 || c == 2 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

bool TfrmJcAutoPz::SetChosen() const {
    if (cmbZT->currentIndex() >= 0 && !AutoPzDbName.isEmpty()) return true;
    plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
    return false;
}

int TfrmJcAutoPz::CurrentDefinitionRow() const {
    const int r = StrGrd_mc->Row();
    if (r < 1 || StrGrd_mc->Cells(1, r).trimmed().isEmpty()) return -1;
    return r;
}

void TfrmJcAutoPz::SelectBh(int bh) {
    for (int r = 1; r < StrGrd_mc->RowCount(); ++r)
        if (StrGrd_mc->Cells(kBhCol, r).trimmed().toInt() == bh && !StrGrd_mc->Cells(1, r).isEmpty()) {
            StrGrd_mc->SetCurrent(1, r);
            return;
        }
}

void TfrmJcAutoPz::RunEditor(bool modify) {
    if (!HasRight(40, 41) || !SetChosen()) return;
    int row = -1;
    if (modify) {
        row = CurrentDefinitionRow();
        if (row < 0) return;
        const int bh = StrGrd_mc->Cells(kBhCol, row).trimmed().toInt();
        if (!AutoPzList || !AutoPzList->Locate("bh", bh)) return;
        ReadDefinitionRecord(AutoPzList.get());
        AutoPzBh = bh;
        AutoPzEditMode = 2;
        AutoPzKindIndex = AutoPzRecord.LB.trimmed().left(1).toInt();
    } else {
        AutoPzEditMode = 0;
        AutoPzBh = -1;
        AutoPzKindIndex = -1;
    }
    AutoPzCodeWidth = GetMaxKjdmLength(AutoPzDbName, 1) + 1;
    AutoPzSaved = false;
    auto* w = new TfrmJcAutoPz_set();
    frmJcAutoPz_set = w;
    const QString title =
        modify ? QStringLiteral("期末自动生成凭证的设置【修改】") : QStringLiteral("期末自动生成凭证的设置【增加】");
    w->lblTitle->setText(title);
    w->SetCaption(title);
    w->lblZT->setText(QStringLiteral("账套名称：") + AutoPzZtName);
    if (modify) {
        w->rdoGrpLBClick(AutoPzKindIndex);
        w->edtZY0->setText(AutoPzRecord.zy0);
        w->edtFjs->setText(QString::number(AutoPzRecord.fjs));
        w->rdoGrpWhen->SetItemIndex(AutoPzRecord.iWhen);
        w->rdoGrpLB->setEnabled(false);
        w->chkZjMode->setChecked(AutoPzRecord.bz.trimmed() != QStringLiteral("1"));
    }
    w->ShowModal();
    if (AutoPzSaved) {
        Reload();
        SelectBh(AutoPzBh);
    }
    frmJcAutoPz_set = nullptr;
    delete w;
}

void TfrmJcAutoPz::btnAddClick() { RunEditor(false); }
void TfrmJcAutoPz::btnModiClick() { RunEditor(true); }
void TfrmJcAutoPz::StrGrd_mcDblClick() { btnModiClick(); }

void TfrmJcAutoPz::btnDelClick() {
    if (!HasRight(40, 42) || !SetChosen()) return;
    const int row = CurrentDefinitionRow();
    if (row < 0) return;
    if (!plat::Ask(QStringLiteral("确实要删除该项吗？\r\n\r\n【") + StrGrd_mc->Cells(2, row) + QStringLiteral("】")))
        return;
    const bool done = DeleteAutoPzDefinition(AutoPzDbName, StrGrd_mc->Cells(kBhCol, row).trimmed().toInt());
    Reload();
    if (done) plat::ShowMessage(QStringLiteral("删除成功！"));
}

void TfrmJcAutoPz::btnSortClick() {
    if (!SetChosen()) return;
    SetSortMode(true);
    plat::ShowMessage(QStringLiteral("鼠标按住[生成顺序]列的某行，\r\n并将其拖到适当位置即可排序。"));
}

void TfrmJcAutoPz::StrGrd_mcRowMoved(int from, int to) {
    MoveGridRow(StrGrd_mc, from, to);
    SetSortMode(true);
}

void TfrmJcAutoPz::btnSort_saveClick() {
    QList<int> bhs;
    for (int r = 1; r < StrGrd_mc->RowCount(); ++r) {
        bool ok = false;
        const int bh = StrGrd_mc->Cells(kBhCol, r).trimmed().toInt(&ok);
        if (ok) bhs << bh;
    }
    const bool done = SaveAutoPzOrder(AutoPzDbName, bhs);
    SetSortMode(false);
    Reload();
    if (done) plat::ShowMessage(QStringLiteral("新的排序已生效。"));
}

void TfrmJcAutoPz::btnSort_cancelClick() {
    SetSortMode(false);
    Reload();
    plat::ShowMessage(QStringLiteral("排序已取消，恢复到了原来状态。"));
}

void TfrmJcAutoPz::btnCloseClick() { SetModalResult(plat::mrCancel); }

}  // namespace lg
