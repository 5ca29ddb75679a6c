/*
 * Runs a ledger window with two linked lists. A click on an unticked account shows its own book
 * and, when its attribute is not 0, fills the lower list with auxiliary subjects; a click on an
 * unticked subject then shows that subject's book within the account. Both clicks leave the
 * account, the attributes, the subject id and the book kind in members that the column display,
 * export and printing read later, so an account has to be clicked before its subjects can be
 * listed. Highlighted rows decide what is shown, ticked rows what is printed.
 */
#include "ledgers/MyScMxAndFz.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/ui/MyHelp.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/print/MyPrintZB2.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

// Used both by the click that shows a subject's book and by printing; each refuses a list item
// whose code is empty.
const QString kSubjectMissing =
    QStringLiteral("该辅助科目在[辅助科目设置]中已不存在，无法显示或打印它的账簿！\r\r请先运行[凭证检查]修复数据。");
constexpr int kHelpTopic = 9;
constexpr int kQuantityCol = 10;  // columns 10 to 15

}  // namespace

bool TakesQuantities(int kjsx) { return kjsx == 4 || kjsx == 14; }

// Either reason is enough: (4, 0) has the columns through the account, (2, 1) through the subject,
// and (2, 0) has none.
bool SubjectBookHasQuantities(int kjsx, int fzsx) { return TakesQuantities(kjsx) || fzsx == 1; }

QStringList SubjectBookTitles(int kjsx, int fzsx) {
    // A pair with neither reason, such as the (0, 0) that BuildGridHeader passes, also falls
    // through to the quantity titles, so callers get six titles whatever the codes.
    if (!TakesQuantities(kjsx) && fzsx == 1)
        return {QStringLiteral("借方外币"), QStringLiteral("借方汇率"), QStringLiteral("贷方外币"),
                QStringLiteral("贷方汇率"), QStringLiteral("余额外币"), QStringLiteral("余额汇率")};
    return {QStringLiteral("借方数量"), QStringLiteral("借方单价"), QStringLiteral("贷方数量"),
            QStringLiteral("贷方单价"), QStringLiteral("余额数量"), QStringLiteral("余额单价")};
}

void SubjectQuantityCells(QStringList& cells, const LedgerRow& r) { SubjectNumberCells(cells, r, kQuantityCol, 4); }

QList<QPixmap> AttributePictures() {
    // A coloured tile with the first character of the attribute's caption; 0 and the codes no
    // account has stay empty.
    QList<QPixmap> out;
    // One picture is added per code, empty ones included, so that a picture's index in the list
    // equals its attribute code; AccountsFilled relies on this.
    for (int sx = 0; sx <= 14; ++sx) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        const QString caption = GetKjsxName(sx, true);
        // The painter lives only inside this block, so it has finished with the pixmap before the
        // pixmap is copied into the list.
        if (sx > 0 && caption != QStringLiteral("(非法)")) {
            QPainter g(&p);
            g.setRenderHint(QPainter::Antialiasing);
            // Steps of 47 degrees keep neighbouring codes apart in hue and wrap at 360: code 7
            // gives 329, code 8 gives 376 - 360 = 16.
            g.setBrush(QColor::fromHsv((sx * 47) % 360, 110, 210));
            g.setPen(Qt::NoPen);
            g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
            g.setPen(Qt::black);
            QFont f = g.font();
            f.setPixelSize(11);
            g.setFont(f);
            g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, caption.left(1));
        }
        out << p;
    }
    return out;
}

TfrmScMxAndFz::TfrmScMxAndFz(QWidget* parent)
    : TLedgerFrame({"frmScMxAndFz", QStringLiteral("明细分类账"),
                    QStringLiteral("打勾的科目用于打印，不会更新显示；不打勾而高亮的科目才显示")},
                   dsZtScMxAndFz, parent) {
    // The base frame supplies the rows and the left column; the window's own controls are put into
    // them here. They must all exist before ResetFrame at the end, since the overrides of this
    // class use them.
    chkDspSLWB = plat::Named(new QCheckBox(QStringLiteral("显示数量或外币信息"), this), "chkDspSLWB");
    // Inserting at count() - 1 puts the box before the row's last item instead of after it.
    TopRow()->insertWidget(TopRow()->count() - 1, chkDspSLWB);
    chkLockToZY = plat::Named(new QCheckBox(QStringLiteral("锁定至摘要列"), this), "chkLockToZY");
    CaptionRow()->insertWidget(1, chkLockToZY);
    Panel2->setText(QStringLiteral(" 会计科目"));

    Panel6 = plat::Named(new QWidget(this), "Panel6");
    auto* sub = new QVBoxLayout(Panel6);
    sub->setContentsMargins(0, 0, 0, 0);
    sub->addWidget(new QLabel(QStringLiteral(" 辅助科目"), Panel6));
    const LedgerFilterControls f = AddLedgerFilters(Panel6, sub, QStringLiteral("Fzkm"));
    rdoGrpFzkmUse = f.use;
    edtFilter_Fzkm = f.text;
    btnFilter_Fzkm = f.button;
    chkLstFzdm = plat::Named(new QListWidget(Panel6), "chkLstFzdm");
    chkLstFzdm->setToolTip(QStringLiteral("点击[不能打勾]，才会显示账簿内容。"));
    sub->addWidget(chkLstFzdm, 1);
    LeftColumn()->addWidget(Panel6, 1);

    lblFzkmNum = plat::Named(new QLabel(this), "lblFzkmNum");
    NoticeRow()->insertWidget(NoticeRow()->count() - 1, lblFzkmNum);
    btnHelp = plat::NamedButton(this, QStringLiteral("btnHelp"), QStringLiteral("操作说明"));
    ButtonRow()->insertWidget(1, btnHelp);
    ImageList1 = AttributePictures();
    chkLstKjdm->setIconSize(QSize(16, 16));

    // Tested from the highest bound down: 10 and above are quantities, 7 to 9 amounts, 0 to 6
    // text.
    InstallLedgerGridLook(StringGrid1, [](int col) {
        return col >= kQuantityCol ? LedgerCellKind::Quantity
               : col >= 7          ? LedgerCellKind::Amount
                                   : LedgerCellKind::Text;
    });
    // itemChanged also fires when code alters an item, as AccountsFilled does with its icons, so
    // the handler has to pick out the changes that matter.
    connect(chkLstKjdm, &QListWidget::itemChanged, this, &TfrmScMxAndFz::chkLstKjdmClickCheck);
    connect(chkLstFzdm, &QListWidget::itemClicked, this, [this] { chkLstFzdmClick(); });
    connect(chkLstFzdm, &QListWidget::itemChanged, this, &TfrmScMxAndFz::chkLstFzdmClickCheck);
    connect(rdoGrpFzkmUse, &plat::RadioGroup::Clicked, this, [this] { rdoGrpFzkmUseClick(); });
    connect(btnFilter_Fzkm, &QPushButton::clicked, this, [this] { btnFilter_FzkmClick(); });
    // clicked, unlike toggled, stays silent when code calls setChecked; chkLstFzdmClick therefore
    // updates the columns itself.
    connect(chkDspSLWB, &QCheckBox::clicked, this, [this] { chkDspSLWBClick(); });
    connect(chkLockToZY, &QCheckBox::clicked, this, [this] { chkLockToZYClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    AddEnterOrder({edtFilter_Fzkm, btnFilter_Fzkm});
    ResetFrame();
}

void TfrmScMxAndFz::BuildGridHeader() {
    QStringList titles = {QStringLiteral("行号"), QStringLiteral("年"),     QStringLiteral("月"),
                          QStringLiteral("日"),   QStringLiteral("凭证号"), QStringLiteral("附件数"),
                          QStringLiteral("摘要"), QStringLiteral("借方"),   QStringLiteral("贷方"),
                          QStringLiteral("余额")};
    titles << SubjectBookTitles(0, 0);
    // Sixteen titles need sixteen widths. The last six are -1, which keeps the quantity columns
    // hidden until a subject's book asks for them.
    SetLedgerGridColumns(StringGrid1, titles, {28, 40, 30, 30, 40, 40, 185, 100, 100, 100, -1, -1, -1, -1, -1, -1});
    chkLockToZYClick();
}

// Returns the window to the state in which no account has been clicked. m_lastFzUse has to follow
// the radio group, because rdoGrpFzkmUseClick compares the two to tell a real change from a
// repeated click.
void TfrmScMxAndFz::ResetWindow() {
    lblFzkmNum->clear();
    edtFilter_Fzkm->clear();
    chkDspSLWB->setChecked(false);
    chkDspSLWB->hide();
    rdoGrpFzkmUse->SetItemIndex(kLedgerUseEver);
    m_lastFzUse = kLedgerUseEver;
    chkLstFzdm->clear();
    ShowSubjects(false);
    m_kind = BookKind::Account;
    m_fzId.clear();
    m_fzSx = 0;
}

bool TfrmScMxAndFz::OpenAccounts() {
    // CodeWidth() hands this on to the base class: a longest code of 8 characters gives 10.
    m_codeWidth = GetMaxKjdmLength(m_set.dbName, 1) + 2;
    return OpenQuery(m_accounts, m_set.dbName, QStringLiteral("SELECT * FROM kjkmEndALL"));
}

void TfrmScMxAndFz::AccountsFilled() {
    for (int i = 0; i < chkLstKjdm->count(); ++i) {
        QListWidgetItem* it = chkLstKjdm->item(i);
        const int sx = ItemAttribute(it);
        // An attribute outside the list gets the transparent picture 0 instead of no icon, so the
        // captions stay aligned.
        it->setIcon(QIcon(ImageList1.value(sx > 0 && sx < ImageList1.size() ? sx : 0)));
        it->setSizeHint(QSize(it->sizeHint().width(), 18));
    }
}

// isHidden tells only whether the panel itself was hidden; isVisible would also be false while the
// whole window is not on screen.
bool TfrmScMxAndFz::SubjectsShown() const { return !Panel6->isHidden(); }

void TfrmScMxAndFz::ShowSubjects(bool on) { Panel6->setVisible(on); }

// Shows the account's book and prepares the subject list for it. Everything that belongs to the
// previous subject (id, attribute, filter, use choice, quantity columns) is dropped first, so that
// none of it leaks into the new account's display or export. Without a highlighted, unticked row
// nothing changes.
void TfrmScMxAndFz::chkLstKjdmClick() {
    QListWidgetItem* it = HighlightedUnticked(chkLstKjdm);
    if (!it) return;
    lblNOData->hide();
    m_kind = BookKind::Account;
    rdoGrpFzkmUse->SetItemIndex(kLedgerUseEver);
    m_lastFzUse = kLedgerUseEver;
    edtFilter_Fzkm->clear();
    chkDspSLWB->setChecked(false);
    chkDspSLWB->hide();
    lblFzkmNum->clear();
    TakeClickedAccount(it);
    m_sx = ItemAttribute(it);
    m_fzId.clear();
    m_fzSx = 0;
    for (int c = kQuantityCol; c < kQuantityCol + 6; ++c) StringGrid1->SetColWidths(c, -1);
    if (!PeriodAccepted()) {
        lblLoading->hide();
        return;
    }
    ShowBook(kBookDetail, Range(m_kjdm, false), true, {}, {});
    // Attribute 0 means there are no auxiliary subjects: the panel goes away and the list stays
    // empty.
    ShowSubjects(m_sx != 0);
    chkLstFzdm->clear();
    if (m_sx != 0) FillSubjects(rdoGrpFzkmUse->ItemIndex(), QString());
}

// Unticking the highlighted account makes the account book current again, which decides what
// ExportItems names. Ticks and changes to other rows leave the kind alone.
void TfrmScMxAndFz::chkLstKjdmClickCheck(QListWidgetItem* item) {
    if (item && item == Highlighted(chkLstKjdm) && item->checkState() == Qt::Unchecked) m_kind = BookKind::Account;
}

// Refills the subject list for the clicked account. The use choice selects the query, while the
// text is matched afterwards on the rows, so one filter serves both queries.
void TfrmScMxAndFz::FillSubjects(int use, const QString& text) {
    // Recorded before the early returns, so a repeated click on the same choice does not reload
    // even when nothing could be listed.
    m_lastFzUse = use;
    chkLstFzdm->clear();
    lblFzkmNum->clear();
    if (m_kjdm.isEmpty() || m_sx == 0 || m_set.dbName.isEmpty()) return;
    QString sql;
    QVariantList binds;
    if (use == kLedgerUseAll) {
        sql =
            QStringLiteral("SELECT py, wb, mc, id, sx, dwmc FROM fzkmGL WHERE %1 ORDER BY py").arg(FzKindFilter(m_sx));
    } else {
        // Every subject id the account's lines and balances use, also one fzkmGL lacks.
        const QString year = use == kLedgerUseThisYear ? QStringLiteral(" AND year = ?") : QString();
        // The UNION lists an id once even if both vouchers and balances use it. The LEFT JOIN
        // keeps an id that fzkmGL lacks, with all f columns null.
        sql = QStringLiteral(
                  "SELECT f.py AS py, f.wb AS wb, f.mc AS mc, f.id AS id, f.sx AS sx, f.dwmc AS dwmc "
                  "FROM (SELECT fzdm1 FROM pzGL WHERE kjdm = ?%1 UNION SELECT fzdm1 FROM yeGL WHERE kjdm = ?%1) u "
                  "LEFT JOIN fzkmGL f ON f.id = u.fzdm1 ORDER BY f.py")
                  .arg(year);
        // The year condition stands in both halves of the UNION, so the values go in pairs:
        // account 1001 in 2024 binds 1001, 2024, 1001, 2024. Text that is no number binds 0.
        const int y = edtY1->text().trimmed().toInt();
        binds << m_kjdm;
        if (use == kLedgerUseThisYear) binds << y;
        binds << m_kjdm;
        if (use == kLedgerUseThisYear) binds << y;
    }
    Query q;
    if (!OpenQueryArgs(q, m_set.dbName, sql, binds)) return;
    const QString filter = text.trimmed();
    for (q->First(); !q->Eof(); q->Next()) {
        if (!filter.isEmpty()) {
            bool hit = false;
            // A match anywhere in the name or in either of the two code fields is enough,
            // regardless of case.
            for (const char* field : {"mc", "py", "wb"})
                hit = hit || q->AsString(field).contains(filter, Qt::CaseInsensitive);
            if (!hit) continue;
        }
        // A null id becomes an empty code, the mark by which clicking and printing recognise a
        // missing subject.
        const QString id = q->IsNull("id") ? QString() : q->AsString("id");
        QListWidgetItem* it =
            AddSubjectItem(chkLstFzdm, q->AsString("mc"), id, q->AsInteger("sx"), q->AsString("dwmc"));
        it->setSizeHint(QSize(it->sizeHint().width(), 18));
    }
    lblFzkmNum->setText(QStringLiteral("共 %1 个满足条件的辅助科目").arg(q->RecordCount()));
}

// A new choice starts without a filter; btnFilter_FzkmClick, in contrast, keeps the choice and
// applies the typed text to it.
void TfrmScMxAndFz::rdoGrpFzkmUseClick() {
    const int use = rdoGrpFzkmUse->ItemIndex();
    if (use == m_lastFzUse) return;
    edtFilter_Fzkm->clear();
    FillSubjects(use, QString());
}

void TfrmScMxAndFz::btnFilter_FzkmClick() {
    FillSubjects(rdoGrpFzkmUse->ItemIndex(), edtFilter_Fzkm->text().trimmed());
}

void TfrmScMxAndFz::chkLstFzdmClick() {
    QListWidgetItem* it = HighlightedUnticked(chkLstFzdm);
    if (!it) return;
    lblNOData->hide();
    if (ItemCode(it).isEmpty()) {
        // A subject id of the lines that names no subject: there is no book to ask for.
        plat::ShowMessage(kSubjectMissing);
        return;
    }
    m_kind = BookKind::Subject;
    const QListWidgetItem* account = Highlighted(chkLstKjdm);
    Panel3->setText((account ? account->text() : m_kjdm) + QStringLiteral("--") + ItemName(it));
    lblLoading->show();
    lblLoading->repaint();
    // Both must be set before SetQuantityColumns, which takes titles and visibility from m_fzSx
    // together with m_sx.
    m_fzId = ItemCode(it);
    m_fzSx = ItemAttribute(it);
    const QString unit = ItemUnit(it);
    const bool quantities = SubjectBookHasQuantities(m_sx, m_fzSx);
    chkDspSLWB->setChecked(false);
    chkDspSLWB->setVisible(quantities);
    // Each newly clicked subject starts with its columns shown. The box has to be set before
    // SetQuantityColumns reads it.
    if (quantities) chkDspSLWB->setChecked(true);
    SetQuantityColumns();
    if (quantities && !unit.isEmpty())
        Panel3->setText(Panel3->text() + QStringLiteral("(计量单位：") + unit + QStringLiteral(")"));
    // The loading label is already up, so this early exit has to take it down.
    if (!PeriodAccepted()) {
        lblLoading->hide();
        return;
    }
    LedgerBookRange range = Range(m_kjdm, false);
    // The range is the account's own, narrowed to one subject; SubjectQuantityCells then adds
    // columns 10 to 15 to the rows, which the account book goes without.
    range.subjectId = m_fzId.toLongLong();
    ShowBook(kBookAux, range, false, {}, SubjectQuantityCells);
}

void TfrmScMxAndFz::chkLstFzdmClickCheck(QListWidgetItem* item) {
    if (item && item == Highlighted(chkLstFzdm) && item->checkState() == Qt::Unchecked) m_kind = BookKind::Subject;
}

// Titles are written even while the columns are hidden, so that ticking the box later shows the
// right ones for the current subject.
void TfrmScMxAndFz::SetQuantityColumns() {
    const bool show = SubjectBookHasQuantities(m_sx, m_fzSx) && chkDspSLWB->isChecked();
    const QStringList titles = SubjectBookTitles(m_sx, m_fzSx);
    for (int i = 0; i < 6; ++i) {
        StringGrid1->SetColWidths(kQuantityCol + i, show ? 100 : -1);
        StringGrid1->SetCells(kQuantityCol + i, 0, titles[i]);
    }
}

void TfrmScMxAndFz::chkDspSLWBClick() {
    // An account book keeps these columns hidden, so the box has an effect only on a subject's
    // book.
    if (m_kind == BookKind::Subject) SetQuantityColumns();
}

void TfrmScMxAndFz::chkLockToZYClick() { LockToSummary(StringGrid1, chkLockToZY->isChecked()); }

void TfrmScMxAndFz::btnHelpClick() {
    m_helpOpened = true;
    ShowHelpTopic(kHelpTopic);
}

// Prints ticked accounts or ticked subjects as one run. Nothing ticked, or ticks in both lists, is
// refused with a hint, because one run holds a single kind of book.
void TfrmScMxAndFz::btnPrintClick() {
    if (!PrintSetChosen()) return;
    const QList<QListWidgetItem*> accounts = Ticked(chkLstKjdm);
    const QList<QListWidgetItem*> subjects = Ticked(chkLstFzdm);
    const QString how = QStringLiteral("\r\r打印明细账、辅助账的具体勾选方法，请见本处的操作说明。");
    if (accounts.isEmpty() && subjects.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请勾选要打印的科目，勾选多个科目则一次性打印。") + how);
        return;
    }
    if (!accounts.isEmpty() && !subjects.isEmpty()) {
        plat::ShowMessage(QStringLiteral("勾选方法不对！") + how);
        return;
    }
    if (!accounts.isEmpty()) {
        m_kind = BookKind::Account;
        PrintTickedAccounts(2);
        return;
    }
    m_kind = BookKind::Subject;
    QList<ZbSubjectItem> items;
    for (const QListWidgetItem* it : subjects) {
        // One missing subject stops the whole run before any item has been handed over.
        if (ItemCode(it).isEmpty()) {
            plat::ShowMessage(kSubjectMissing);
            return;
        }
        items.append({ItemCode(it), ItemName(it), ItemAttribute(it), ItemUnit(it)});
    }
    // The ticked subjects belong to the account clicked last, so its code, name and attribute go
    // with them, and they have to be in place before the hand-off.
    SetZbSubjectItems(m_kjdm, m_kjmc, m_sx, items);
    HandOffToPrint(3);
}

// Names the book for export: the account alone, or account and subject. An empty list results when
// the grid has fewer than three rows or a needed highlight is missing.
QStringList TfrmScMxAndFz::ExportItems() const {
    if (StringGrid1->RowCount() < 3) return {};
    const QListWidgetItem* account = Highlighted(chkLstKjdm);
    const QListWidgetItem* subject = Highlighted(chkLstFzdm);
    if (m_kind == BookKind::Subject) {
        if (!account || !subject) return {};
        return {account->text(), subject->text()};
    }
    return account ? QStringList{account->text()} : QStringList();
}

TfrmScMxAndFz::~TfrmScMxAndFz() {
    // The help window has no owner: it goes with the ledger that opened it.
    if (m_helpOpened) FreeHelpWindow();
}

void TfrmScMxAndFz::FormClose() {
    TLedgerFrame::FormClose();
    if (m_helpOpened) FreeHelpWindow();
    // Cleared so that the destructor does not free the help window a second time.
    m_helpOpened = false;
}

}  // namespace lg
