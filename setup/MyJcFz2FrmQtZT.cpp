#include "setup/MyJcFz2FrmQtZT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyJcKm2S.h"

namespace lg {

namespace {

struct Km {
    QString dm, mc;
    int sx = 0;
    bool mj = false;
};

QList<Km> ReadAccounts(plat::Dataset* q) {
    QList<Km> out;
    for (q->First(); !q->Eof(); q->Next())
        out.append({q->AsString("dm").trimmed(), q->AsString("mc").trimmed(), q->AsInteger("sx"), q->AsBoolean("mj")});
    return out;
}

// The receiving set's account for a source account code: the same code with the same name, else
// the one account of that name; either must pass the test. Empty when there is none.
QString MapAccount(const QString& code, const QHash<QString, QString>& sourceNames, const QList<Km>& target,
                   const std::function<bool(const Km&)>& fits) {
    const auto s = sourceNames.constFind(code);
    if (code.isEmpty() || s == sourceNames.constEnd()) return {};
    const Km* byName = nullptr;
    int named = 0;
    for (const Km& k : target) {
        if (k.mc != *s || !fits(k)) continue;
        if (k.dm == code) return k.dm;
        byName = &k;
        ++named;
    }
    return named == 1 ? byName->dm : QString();
}

QString Key(int bh, const QString& mc) { return QString::number(bh) + "\x1f" + mc.trimmed(); }

}  // namespace

FzCopyResult CopyFzFromOtherZt(const QString& fromDb, const QString& toDb, bool onlyWithBalance, const QString& year,
                               const QString& month, const std::function<void(int, int)>& progress) {
    FzCopyResult r;
    Query src, srcKm, balances;
    if (!OpenQuery(src, fromDb, "select * from fzkmGL") ||
        !OpenQuery(srcKm, fromDb, "select dm, mc, sx, mj from kjkmGL"))
        return r;
    QSet<qint64> withBalance;
    if (onlyWithBalance) {
        if (!OpenQuery(balances, fromDb, "select year,month,kjdm,fzdm1,slYE,jeYE from jdy_ym_kmfz5", "0", "z", year,
                       month))
            return r;
        for (balances->First(); !balances->Eof(); balances->Next())
            if (balances->AsFloat("slYE") != 0 || balances->AsFloat("jeYE") != 0)
                withBalance.insert(balances->AsLargeInt("fzdm1"));
    }
    QHash<QString, QString> sourceNames;
    for (const Km& k : ReadAccounts(srcKm.get())) sourceNames.insert(k.dm, k.mc);
    QHash<qint64, QString> sourceKeys;  // source id -> kind and name
    for (src->First(); !src->Eof(); src->Next())
        sourceKeys.insert(src->AsLargeInt("id"), Key(src->AsInteger("bh"), src->AsString("mc")));

    Connection c;
    if (!OpenConnection(c, toDb)) return r;
    plat::Transaction t(*c);
    Query dst, dstKm;
    if (!OpenQueryOn(dst, *c, "select id,bh,mc from fzkmGL") ||
        !OpenQueryOn(dstKm, *c, "select dm, mc, sx, mj from kjkmGL"))
        return r;
    QHash<QString, qint64> targetIds;  // kind and name -> id, the copies included
    for (dst->First(); !dst->Eof(); dst->Next())
        targetIds.insert(Key(dst->AsInteger("bh"), dst->AsString("mc")), dst->AsLargeInt("id"));
    const QList<Km> target = ReadAccounts(dstKm.get());
    QSet<QString> columns;
    for (const QString& f : c->FieldNames("fzkmGL")) columns.insert(f.toLower());
    // The references are set once every subject is there, so that one copied later can be charged.
    static const QSet<QString> kLater = {"id", "f_kjdm", "f_fzdm1", "flmc"};

    struct Copied {
        qint64 id;
        int bh;
        QString mc, kjdm, flMC;
        qint64 fzdm1;
    };
    QList<Copied> copied;
    const int end = qMax(100, src->RecordCount() + 1);
    int pos = 0;
    for (src->First(); !src->Eof(); src->Next()) {
        if (progress) progress(++pos, end);
        const int bh = src->AsInteger("bh");
        const QString mc = src->AsString("mc");
        const QString key = Key(bh, mc);
        if (targetIds.contains(key)) continue;
        if (onlyWithBalance && !withBalance.contains(src->AsLargeInt("id"))) continue;
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < src->FieldCount(); ++i) {
            const QString f = src->FieldName(i);
            if (kLater.contains(f.toLower()) || !columns.contains(f.toLower())) continue;
            names << f;
            marks << "?";
            values << src->Value(i);
        }
        if (const plat::Result ins =
                c->Exec("INSERT INTO fzkmGL (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
            !ins) {
            r.error = ins.error;
            r.count = 0;  // the guard rolls back
            return r;
        }
        const qint64 id = c->LastInsertId();
        targetIds.insert(key, id);
        copied.append({id, bh, mc.trimmed(), src->AsString("f_kjdm").trimmed(), src->AsString("flMC").trimmed(),
                       src->AsLargeInt("f_fzdm1")});
        ++r.count;
    }

    for (const Copied& s : copied) {
        QString kjdm;
        qint64 fzdm1 = 0;
        if (!s.kjdm.isEmpty()) {
            kjdm = MapAccount(s.kjdm, sourceNames, target, [](const Km& k) { return k.mj && k.sx != 4 && k.sx != 14; });
            if (kjdm.isEmpty())
                r.report << "[" + s.mc + "] 的折旧费计入科目 " + s.kjdm + " 在本账套中没有对应的末级科目，已清除。";
        }
        if (s.fzdm1 > 0 && !kjdm.isEmpty()) {
            int sx = 0;
            for (const Km& k : target)
                if (k.dm == kjdm) sx = k.sx;
            const QString key = sourceKeys.value(s.fzdm1);
            fzdm1 = targetIds.value(key, 0);
            const int bh = key.section('\x1f', 0, 0).toInt();
            if (fzdm1 == 0 || sx == 0 || FzKindOfKjsx(bh) != FzKindOfKjsx(sx)) {
                fzdm1 = 0;
                r.report << "[" + s.mc + "] 的折旧费计入辅助科目 " + key.section('\x1f', 1) +
                                " 在本账套中没有对应，已清除。";
            }
        } else if (s.fzdm1 > 0) {
            r.report << "[" + s.mc + "] 的折旧费计入辅助科目因没有对应的计入科目，已清除。";
        }
        QString flMC;
        if (!s.flMC.isEmpty()) {
            flMC = MapAccount(s.flMC, sourceNames, target,
                              [&s](const Km& k) { return FzKindOfKjsx(k.sx) == FzKindOfKjsx(s.bh); });
            if (flMC.isEmpty())
                r.report << "[" + s.mc + "] 专用的会计科目 " + s.flMC + " 在本账套中没有对应，已解除专用。";
        }
        if (const plat::Result upd =
                c->Exec("UPDATE fzkmGL SET f_kjdm = ?, f_fzdm1 = ?, flMC = ? WHERE id = ?", {kjdm, fzdm1, flMC, s.id});
            !upd) {
            r.error = upd.error;
            r.count = 0;  // the guard rolls back
            return r;
        }
    }
    if (const plat::Result committed = t.Commit(); !committed) {
        r.error = committed.error;
        r.count = 0;
        return r;
    }
    if (progress) progress(end, end);
    r.ok = true;
    return r;
}

QString FzCopyMessage(const FzCopyResult& r) {
    QString m = "导入完毕！ 共导入 [ " + QString::number(r.count) + " ] 个辅助科目";
    if (!r.report.isEmpty()) m += "\n\n以下引用在本账套中找不到对应，已清除：\n" + r.report.join("\n");
    return m;
}

// ---- The window -------------------------------------------------------------------------------

TfrmJcFz2FrmQtZT::TfrmJcFz2FrmQtZT(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcFz2FrmQtZT");
    SetCaption("从其他账套导入辅助科目");
    setWindowFlag(Qt::Tool);
    resize(620, 300);
    KeyPreview = true;
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(260);
    lblToZt = new QLabel(this);
    lblToZt->setObjectName("lblToZt");
    chkOnlyYe = new QCheckBox("只有在下面所指的年月月末有余额的辅助科目才导入(不勾选该项则导入全部辅助科目)：", this);
    chkOnlyYe->setObjectName("chkOnlyYe");
    chkOnlyYe->setChecked(true);
    edtYear = new QLineEdit(this);
    edtYear->setObjectName("edtYear");
    edtYear->setMaxLength(4);
    edtMonth = new QLineEdit(this);
    edtMonth->setObjectName("edtMonth");
    edtMonth->setMaxLength(2);
    prgBar = new QProgressBar(this);
    prgBar->setObjectName("prgBar");
    lblNote = new QLabel("注：目标账套中已经存在的辅助科目将不会被重复导入", this);
    lblNote->setObjectName("lblNote");
    btnOK = plat::NamedButton(this, "btnOK", "确定");
    btnExit = plat::NamedButton(this, "btnExit", "退出");

    auto* grid = new QGridLayout;
    plat::LabeledRow(grid, 0, "从哪个账套：", cmbZT);
    plat::LabeledRow(grid, 1, "导入到：", lblToZt);
    auto* ym = new QHBoxLayout;
    ym->addWidget(edtYear);
    ym->addWidget(new QLabel("年", this));
    ym->addWidget(edtMonth);
    ym->addWidget(new QLabel("月", this));
    ym->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(chkOnlyYe);
    all->addLayout(ym);
    all->addWidget(prgBar);
    all->addWidget(lblNote);
    all->addLayout(plat::ButtonRow({btnOK, btnExit}));

    connect(cmbZT, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbZTSelect(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    edtYear->installEventFilter(this);
    edtMonth->installEventFilter(this);

    JcFz2FrmQtZTFromDb.clear();
    JcFz2FrmQtZTDone = false;
    FillZtComboBox(dsZtJcFz2FrmQtZT, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
}

TfrmJcFz2FrmQtZT::~TfrmJcFz2FrmQtZT() { CloseQuery(dsZtJcFz2FrmQtZT); }

void TfrmJcFz2FrmQtZT::FormClose() { CloseQuery(dsZtJcFz2FrmQtZT); }

void TfrmJcFz2FrmQtZT::cmbZTSelect() {
    JcFz2FrmQtZTFromDb.clear();
    const QString item = cmbZT->currentText().trimmed();
    if (!dsZtJcFz2FrmQtZT) return;
    for (dsZtJcFz2FrmQtZT->First(); !dsZtJcFz2FrmQtZT->Eof(); dsZtJcFz2FrmQtZT->Next())
        if (dsZtJcFz2FrmQtZT->AsString("mc").trimmed() == item) {
            JcFz2FrmQtZTFromDb = dsZtJcFz2FrmQtZT->AsString("dbname").trimmed();
            break;
        }
    if (!JcFz2FrmQtZTFromDb.isEmpty() && !ZtDbFileExists(JcFz2FrmQtZTFromDb, true)) JcFz2FrmQtZTFromDb.clear();
}

bool TfrmJcFz2FrmQtZT::edtYearExit() {
    // An empty year is left for 确定 to name; a typed one must be whole.
    if (edtYear->text().isEmpty() || CheckTextRange("[ 年 ]", edtYear->text(), 4, 4, "-1", "-1")) return true;
    edtYear->setFocus();
    return false;
}

bool TfrmJcFz2FrmQtZT::edtMonthExit() {
    if (edtMonth->text().isEmpty() || CheckFloatRange("[ 月 ]", edtMonth->text(), 1, 12)) return true;
    edtMonth->setFocus();
    return false;
}

void TfrmJcFz2FrmQtZT::btnOKClick() {
    if (JcFz2FrmQtZTFromDb.isEmpty() || cmbZT->currentIndex() < 0) {
        plat::ShowMessage("请先选择一个有效的账套！");
        return;
    }
    if (NormalizeDbPath(JcFz2FrmQtZTFromDb) == NormalizeDbPath(JcFz2FrmQtZTToDb)) {
        plat::ShowMessage("不能选择自身账套！");
        return;
    }
    const bool only = chkOnlyYe->isChecked();
    if (only && (edtYear->text().trimmed().isEmpty() || edtMonth->text().trimmed().isEmpty())) {
        plat::ShowMessage("请输入年、月");
        return;
    }
    JcFz2FrmQtZTDone = true;
    const FzCopyResult r =
        CopyFzFromOtherZt(JcFz2FrmQtZTFromDb, JcFz2FrmQtZTToDb, only, only ? edtYear->text().trimmed() : "0",
                          only ? edtMonth->text().trimmed() : "0", [this](int pos, int end) {
                              prgBar->setRange(0, end);
                              prgBar->setValue(pos);
                          });
    if (!r.ok) {
        // A failed read has been named by the database layer; a failed write rolled back.
        if (!r.error.isEmpty()) ReportTx(TxResult{plat::Result::Fail(r.error), true}, "导入");
        return;
    }
    prgBar->setValue(prgBar->maximum());
    btnOK->setEnabled(false);
    plat::ShowMessage(FzCopyMessage(r));
}

bool TfrmJcFz2FrmQtZT::PreviewKey(QKeyEvent* event) {
    QWidget* f = focusWidget();
    if ((f != edtYear && f != edtMonth) || event->type() != QEvent::KeyPress || event->text().isEmpty() ||
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    QChar ch = event->text().at(0);
    if (f == edtYear) return FilterCharKey(edtYear, ch, kCharDigit).isNull();
    return FilterNumberKey(edtMonth, ch, kNumPositiveInt, 0).isNull();
}

bool TfrmJcFz2FrmQtZT::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == edtYear || watched == edtMonth) && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            watched == edtYear ? edtYearExit() : edtMonthExit();
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
