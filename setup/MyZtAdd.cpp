#include "setup/MyZtAdd.h"

#include <unistd.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "platform/db/DbFile.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Desktop.h"
#include "platform/shell/Outside.h"
#include "setup/MyZtFiles.h"

namespace lg {

// ---- Checks -------------------------------------------------------------------------------

int CheckKjgsRules(const QString& kjgs) {
    int faults = 0;
    if (kjgs.contains('0')) {
        plat::ShowMessage(QStringLiteral("编码规则中不能包含 0"));
        faults |= kKjgsHasZero;
    }
    if (kjgs.size() < 2 || kjgs.size() > 8) {
        plat::ShowMessage(QStringLiteral("编码长度应为 2 至 8 位！"));
        faults |= kKjgsBadLength;
    }
    int sum = 0;
    for (QChar c : kjgs) sum += qMax(0, c.digitValue());
    if (sum > 20) {
        plat::ShowMessage(QStringLiteral("编码中各位总和不能超过 20 ！"));
        faults |= kKjgsSumTooBig;
    }
    return faults;
}

QString ZtAddEntryNumber(const QString& entry) { return entry.left(5).trimmed(); }

QString ZtAddTemplateNumber(const QString& entry) {
    const QString n = entry.left(4).trimmed();
    if (n == "2") return QStringLiteral("1");
    if (n == "4") return QStringLiteral("3");
    if (n == "52") return QStringLiteral("51");
    return n;
}

int ZtAddPageOf(ZtAddField field) {
    switch (field) {
    case ZtAddField::Name:
    case ZtAddField::Year:
    case ZtAddField::Month: return 0;
    case ZtAddField::Dwmc: return 1;
    case ZtAddField::System:
    case ZtAddField::Kjgs: return 2;
    case ZtAddField::None:
    case ZtAddField::Registry: break;
    }
    return -1;
}

ZtAddCheck ValidateNewZt(NewZtInput& in) {
    auto refuse = [](ZtAddField field) {
        ZtAddCheck c;
        c.field = field;
        return c;
    };
    in.name = in.name.trimmed();
    if (!CheckChars(QStringLiteral("账套名称"), in.name, -1, 2, 20, QStringLiteral("-1"), QStringLiteral("-1")))
        return refuse(ZtAddField::Name);
    Query zt;
    if (!OpenQuery(zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL")))
        return refuse(ZtAddField::Registry);
    // Hidden and paused sets count; the names compare exactly, so "ABC" and "abc" are two sets.
    for (zt->First(); !zt->Eof(); zt->Next()) {
        if (zt->AsString("mc").trimmed() == in.name) {
            plat::ShowMessage(QStringLiteral("系统中已存在同名账套！") + "\n\n" +
                              QStringLiteral("请另起一个账套名称。"));
            return refuse(ZtAddField::Name);
        }
    }
    CloseQuery(zt);
    // The inputs are checked when they are left, but a click elsewhere can get past that check,
    // and a start period outside the range would make the books unusable.
    const int thisYear = plat::shell::Today().year();
    if (!CheckFloatRange(QStringLiteral("启用年"), in.year, thisYear - 100, thisYear + 100))
        return refuse(ZtAddField::Year);
    if (!CheckFloatRange(QStringLiteral("启用月"), in.month, 1, 12)) return refuse(ZtAddField::Month);
    if (!CheckChars(QStringLiteral("单位名称"), in.dwmc, -1, 8, 50, QStringLiteral("-1"), QStringLiteral("-1")))
        return refuse(ZtAddField::Dwmc);
    if (in.entry.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请选择一个会计科目体系！"));
        return refuse(ZtAddField::System);
    }
    // Without a system the typed structure is the set's own; a system brings a sound one.
    if (in.NoSystem() && CheckKjgsRules(in.kjgs.trimmed()) != 0) return refuse(ZtAddField::Kjgs);
    return {Check::Ok(), ZtAddField::None};
}

// ---- Creation -----------------------------------------------------------------------------

namespace {

// The template tables of a system and the account-set tables they fill, in copying order.
struct TableCopy {
    const char* source;
    const char* target;
};
constexpr TableCopy kTemplateTables[] = {
    {"select dm,mc,py,wb,jc,mj,lb,fx,sx,hb,bz from kjkmGL0 where zdbh=? order by dm", "kjkmGL"},
    {"select bh,mc,py,wb,sx,dwmc,bz from fzkmGL0 where zdbh=? order by bh,mc", "fzkmGL"},
    {"select * from pzAutoMcGL2_0 where zdbh=? order by xh", "pzAutoMcGL2"},
    {"select * from pzAutoDyGL2_0 where zdbh=? order by bh,fromKjdm", "pzAutoDyGL2"},
};

// A step per source row that appends it to the target table: each column but id and zdbh whose
// value is not an empty text; the others keep the target's defaults. The target numbers its own
// ids.
void AppendRowSteps(plat::Dataset& src, const QString& target, SqlSteps& steps) {
    QStringList columns;
    for (int i = 0; i < src.FieldCount(); ++i) {
        const QString name = src.FieldName(i);
        if (name.toLower() != "id" && name.toLower() != "zdbh") columns.append(name);
    }
    for (src.First(); !src.Eof(); src.Next()) {
        QStringList names, marks;
        QVariantList values;
        for (const QString& c : columns) {
            const QString v = src.AsString(c);
            if (v.isEmpty()) continue;
            names.append(c);
            marks.append(QStringLiteral("?"));
            values.append(v);
        }
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(target, names.join(','), marks.join(','));
        steps << SqlStep{sql, values};
    }
}

void AfterWrite(ZtAddStep step) {
    if (ZtAddAfterWrite) ZtAddAfterWrite(step);
}

}  // namespace

// Creation builds the complete books (and the report definition) under names of their own first.
// One registry transaction then gives the set its id, stages the files under their final names
// with ".creating" behind, and commits; the files are then put in place (RegisterNewZt). Whenever
// it stops, the registry holds either no row or a committed row whose files are complete, staged
// or in place; start-up (FinishInterruptedZtWrites) takes it from there.
bool CreateNewZt(const NewZtInput& in, const std::function<void(int)>& progress, int* newId) {
    int done = 0;
    auto step = [&] {
        done = qMin(100, done + 10);
        if (progress) progress(done);
    };
    auto failed = [] {
        plat::ShowMessage(QStringLiteral("创建失败！请检查。"));
        return false;
    };
    {
        Connection sys;
        if (!OpenConnection(sys, QStringLiteral("lgSys.mdb"))) {
            plat::ShowMessage(QStringLiteral("无法创建！请检查。"));
            return false;
        }
    }
    step();
    const bool noSystem = in.NoSystem();

    std::vector<NewZtFile> files;
    files.push_back({std::make_unique<HeldZtFile>(), SysDataDir,
                     [](qint64 id) { return QStringLiteral("lg%1.mdb").arg(id); }, true});
    HeldZtFile& books = *files[0].work;
    if (!books.CopyFrom(SysDataDir + QStringLiteral("lgWrk.mdb"), SysDataDir, QStringLiteral(".mdb"))) return failed();
    AfterWrite(kZtAddCopied);
    step();

    files.push_back({std::make_unique<HeldZtFile>(), SysDataDir,
                     [](qint64 id) { return QStringLiteral("报表定义_帐套%1.xlsx").arg(id); }});
    HeldZtFile& report = *files[1].work;
    if (!noSystem) {
        const QString number = ZtAddEntryNumber(in.entry);
        SqlSteps steps;
        for (const TableCopy& t : kTemplateTables) {
            Query src;
            if (!OpenQueryArgs(src, QStringLiteral("lgFrm.mdb"), QString::fromLatin1(t.source), {number.toInt()})) {
                books.Remove();
                return failed();
            }
            AppendRowSteps(*src, QString::fromLatin1(t.target), steps);
            step();
        }
        step();
        if (!ShowTxError(RunSteps(books.Path(), steps))) {
            books.Remove();
            return failed();
        }
        AfterWrite(kZtAddFilled);
        step();
        // The report definition starts as a copy of the system's template; a missing template is
        // simply not copied.
        if (!in.templateXls.isEmpty() && QFile::exists(SysDataDir + in.templateXls) &&
            report.CopyFrom(SysDataDir + in.templateXls, SysDataDir, QStringLiteral(".xlsx")))
            AfterWrite(kZtAddTemplateCopied);
    }
    const QString name = in.name.trimmed();
    const QString eMail = QStringLiteral("ZD=") + (noSystem ? kZtAddNoSystem.trimmed() : in.entry.trimmed());
    const int year = in.year.trimmed().toInt(), month = in.month.trimmed().toInt();
    const NewZtResult r = RegisterNewZt(
        QStringLiteral(
            "INSERT INTO ztGL(mc,py,wb,beginYear,beginMonth,jzYear,jzMonth,dwmc,dwzg,dwkj,dwsh,dwjz,kjgs,eMail,bbMode,"
            "dbname,IsSelect,Pause) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,82,'tmp.mdb',0,0)"),
        {name, GetPyCode(name, 1, 8), GetWbCode(name, 1, 8), year, month, year, month, in.dwmc.trimmed(), in.dwzg,
         in.dwkj, in.dwsh, in.dwjz, in.kjgs.trimmed(), eMail},
        files, [&](NewZtStep at, const NewZtFile* file) {
            switch (at) {
            case NewZtStep::Registered: AfterWrite(kZtAddRegistered), step(); break;
            case NewZtStep::Staged: AfterWrite(file->books ? kZtAddBooksStaged : kZtAddTemplateStaged); break;
            case NewZtStep::Committed: AfterWrite(kZtAddCommitted), step(); break;
            case NewZtStep::InPlace: AfterWrite(file->books ? kZtAddBooksInPlace : kZtAddTemplateInPlace); break;
            }
        });
    if (r.outcome == NewZtResult::NameTaken) {
        plat::ShowMessage(QStringLiteral("系统要产生的文件 ") + r.taken +
                          QStringLiteral(" 已经同名文件存在，无法创建！请先将该文件删除或移出当前文件夹。"));
        return false;
    }
    if (r.outcome != NewZtResult::Registered) {
        if (!r.error.isEmpty()) ShowDbError(r.error);
        return failed();
    }
    if (newId) *newId = int(r.id);
    if (progress) progress(100);
    plat::ShowMessage(QStringLiteral("创建完成！请按照系统的说明进行后续的建账工作。"));
    return true;
}

}  // namespace lg

// ---- The window ---------------------------------------------------------------------------

namespace lg {

namespace {

const QStringList kHints = {
    QStringLiteral("账套名称用来区分不同的账套；如：用单位的简称作为账套名称；不超过10个汉字；本项必须填写"),
    QStringLiteral("启用年月指可以开始填制凭证、登记账簿、制作报表的那个月份。本项必须填写"),
    QStringLiteral("单位名称将被用于凭证/账簿/报表的某些地方；不能超过25个汉字；本项必须填写"),
    QStringLiteral("该项不能超过四个汉字；在制作报表时，你可能需要该信息；本项可以不填"),
    QStringLiteral("[ 审核人 ] 将被作为凭证的审核人自动写入凭证；不能超过四个汉字；本项可以不填"),
    QStringLiteral("该项不能超过四个汉字；本项可以不填"),
};

const QStringList kConfirmText = {
    QStringLiteral("●创建后，会计科目、会计报表等都将自动被创建。"),
    QStringLiteral("●但要使得账套更加符合自己的需求，点击 [确定] 后还需要完成以下工作："),
    QStringLiteral("　1)在【基础设置】--【会计科目与辅助科目设置】中，设置科目及属性；本步最为关键！"),
    QStringLiteral("　　你可在此处确定是否分银行户头核算、往来客户核算、数量核算、部门核算等等；"),
    QStringLiteral("　2)在【基础设置】--【初始余额输入】中输入科目的初始余额；"),
    QStringLiteral("●然后即可进入每月的业务循环，即："),
    QStringLiteral("　【日常业务】中的【凭证输入】--【凭证检查】--【期末处理】，每月都是这样。"),
    QStringLiteral("　　可以先输入凭证，再回头去补充输入初始余额，而不影响数据的正确性。"),
};

QLineEdit* Edit(const QString& name, int maxLength) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// One page: its bold title, the input panel, the hint line and the buttons at the bottom.
QWidget* Page(const QString& title, QWidget* panel, QLabel* hint, const QList<QPushButton*>& buttons) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(plat::TitleLabel(nullptr, {}, title, 3));
    v->addWidget(panel, 1);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: rgb(0,0,160)"));
    v->addWidget(hint);
    v->addLayout(plat::ButtonRow(buttons));
    return page;
}

QWidget* FormPanel(const QList<QPair<QString, QWidget*>>& rows) {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(caption), r, 0, Qt::AlignRight);
        grid->addWidget(w, r, 1);
        ++r;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(r, 1);
    return panel;
}

}  // namespace

TfrmZtAdd::TfrmZtAdd(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmZtAdd"));
    SetCaption(QStringLiteral("创建新账套"));
    KeyPreview = true;
    resize(780, 540);

    EditA1 = Edit(QStringLiteral("EditA1"), 20);
    EditA2 = Edit(QStringLiteral("EditA2"), 4);
    EditA3 = Edit(QStringLiteral("EditA3"), 2);
    ButtonA1 = plat::NamedButton(nullptr, QStringLiteral("ButtonA1"), QStringLiteral("下一步"));
    // The organisation and its signatories are held in GBK bytes (a Chinese character counts 2):
    // a signatory's name goes into every voucher and has room for four characters.
    EditB1 = plat::ByteEdit(this, "EditB1", 50);
    EditB2 = plat::ByteEdit(this, "EditB2", 8);
    EditB3 = plat::ByteEdit(this, "EditB3", 8);
    EditB4 = plat::ByteEdit(this, "EditB4", 8);
    EditB5 = plat::ByteEdit(this, "EditB5", 8);
    ButtonB1 = plat::NamedButton(nullptr, QStringLiteral("ButtonB1"), QStringLiteral("上一步"));
    ButtonB2 = plat::NamedButton(nullptr, QStringLiteral("ButtonB2"), QStringLiteral("下一步"));
    lstZD = new QListWidget;
    lstZD->setObjectName(QStringLiteral("lstZD"));
    chkPause_zd = new QCheckBox(QStringLiteral("显示已停用的会计制度"));
    chkPause_zd->setObjectName(QStringLiteral("chkPause_zd"));
    EditC1 = Edit(QStringLiteral("EditC1"), 8);
    StrGrdKm = new plat::StringGrid;
    StrGrdKm->setObjectName(QStringLiteral("StrGrdKm"));
    grpMemo = new QGroupBox(QStringLiteral("说明"));
    grpMemo->setObjectName(QStringLiteral("grpMemo"));
    MemoZD = plat::ReadOnlyMemo(nullptr, QStringLiteral("MemoZD"));
    ButtonC1 = plat::NamedButton(nullptr, QStringLiteral("ButtonC1"), QStringLiteral("上一步"));
    ButtonC2 = plat::NamedButton(nullptr, QStringLiteral("ButtonC2"), QStringLiteral("下一步"));
    MemoD = plat::ReadOnlyMemo(nullptr, QStringLiteral("MemoD"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ButtonD1 = plat::NamedButton(nullptr, QStringLiteral("ButtonD1"), QStringLiteral("上一步"));
    ButtonD2 = plat::NamedButton(nullptr, QStringLiteral("ButtonD2"), QStringLiteral("确定"));
    ButtonD3 = plat::NamedButton(nullptr, QStringLiteral("ButtonD3"), QStringLiteral("放弃"));
    lblHintA = new QLabel;
    lblHintB = new QLabel;
    lblHintC = new QLabel;
    lblHintD = new QLabel;

    // Digits only, typed or pasted.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* e : {EditA2, EditA3, EditC1}) e->setValidator(digits);

    auto* page3 = new QWidget;
    {
        auto* h = new QHBoxLayout(page3);
        h->setContentsMargins(0, 0, 0, 0);
        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("科目体系")));
        left->addWidget(lstZD, 1);
        left->addWidget(chkPause_zd);
        auto* kjgs = new QHBoxLayout;
        kjgs->addWidget(new QLabel(QStringLiteral("编码规则：")));
        kjgs->addWidget(EditC1);
        left->addLayout(kjgs);
        h->addLayout(left, 2);
        auto* preview = new QVBoxLayout;
        auto* grid = new QWidget;
        auto* gv = new QVBoxLayout(grid);
        gv->setContentsMargins(0, 0, 0, 0);
        gv->addWidget(new QLabel(QStringLiteral("科目预览")));
        gv->addWidget(StrGrdKm, 1);
        grid->setObjectName(QStringLiteral("pnlPreview"));
        auto* mv = new QVBoxLayout(grpMemo);
        mv->addWidget(MemoZD);
        auto* both = new QHBoxLayout;
        both->addWidget(grid, 3);
        both->addWidget(grpMemo, 2);
        preview->addLayout(both);
        h->addLayout(preview, 5);
        m_previewPanel = grid;
    }
    auto* page4 = new QWidget;
    {
        auto* v = new QVBoxLayout(page4);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(MemoD, 1);
        v->addWidget(ProgressBar1);
    }

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(Page(QStringLiteral("设定账套名称与启用年月"),
                              FormPanel({{QStringLiteral("账套名称"), EditA1},
                                         {QStringLiteral("启用年"), EditA2},
                                         {QStringLiteral("启用月"), EditA3}}),
                              lblHintA, {ButtonA1}),
                         QStringLiteral("第一步"));
    PageControl1->addTab(Page(QStringLiteral("输入单位信息"),
                              FormPanel({{QStringLiteral("单位名称"), EditB1},
                                         {QStringLiteral("单位主管"), EditB2},
                                         {QStringLiteral("会计主管"), EditB3},
                                         {QStringLiteral("审核人"), EditB4},
                                         {QStringLiteral("记帐人"), EditB5}}),
                              lblHintB, {ButtonB1, ButtonB2}),
                         QStringLiteral("第二步"));
    PageControl1->addTab(Page(QStringLiteral("选择一套会计科目体系"), page3, lblHintC, {ButtonC1, ButtonC2}),
                         QStringLiteral("第三步"));
    PageControl1->addTab(Page(QStringLiteral("确认或放弃？"), page4, lblHintD, {ButtonD1, ButtonD2, ButtonD3}),
                         QStringLiteral("第四步"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl1);

    auto toPage = [this](int p) { return [this, p] { PageControl1->setCurrentIndex(p); }; };
    // Enter moves on through each page's inputs to its next-step button, Up and Down go back
    // and forth; Enter in the system list goes to 下一步; Enter on a button clicks it.
    AddEnterOrder({EditA1, EditA2, EditA3, ButtonA1}, true);
    AddEnterOrder({EditB1, EditB2, EditB3, EditB4, EditB5, ButtonB2}, true);
    AddEnterOrder({lstZD, ButtonC2});
    EnterClicksButtons = true;
    connect(ButtonA1, &QPushButton::clicked, this, toPage(1));
    connect(ButtonB1, &QPushButton::clicked, this, toPage(0));
    connect(ButtonB2, &QPushButton::clicked, this, toPage(2));
    connect(ButtonC1, &QPushButton::clicked, this, toPage(1));
    connect(ButtonC2, &QPushButton::clicked, this, toPage(3));
    connect(ButtonD1, &QPushButton::clicked, this, toPage(2));
    connect(ButtonD2, &QPushButton::clicked, this, &TfrmZtAdd::ButtonD2Click);
    connect(ButtonD3, &QPushButton::clicked, this, &TfrmZtAdd::ButtonD3Click);
    connect(lstZD, &QListWidget::itemClicked, this, [this] { lstZDClick(); });
    connect(lstZD, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lstZDClick();
    });
    connect(chkPause_zd, &QCheckBox::clicked, this, &TfrmZtAdd::chkPause_zdClick);
    connect(StrGrdKm, &QTableWidget::cellDoubleClicked, this, [this] { StrGrdKmDblClick(); });

    FormCreate();
}

TfrmZtAdd::~TfrmZtAdd() {
    CloseQuery(m_systems);
    CloseQuery(m_preview);
}

void TfrmZtAdd::FormCreate() {
    PageControl1->setCurrentIndex(0);
    const QDate today = plat::shell::Today();
    EditA2->setText(QString::number(today.year()));
    EditA3->setText(QString::number(today.month()));
    EditC1->setText(kZtAddDefaultKjgs);
    m_templateXls.clear();
    MemoD->setPlainText(kConfirmText.join('\n'));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    StrGrdKm->SetColCount(3);
    StrGrdKm->SetRowCount(2);
    StrGrdKm->SetFixedRows(1);
    StrGrdKm->SetFixedCols(1);
    StrGrdKm->SetColWidths(0, 30);
    StrGrdKm->SetColWidths(1, 70);
    StrGrdKm->SetColWidths(2, 180);
    StrGrdKm->SetCells(0, 0, QStringLiteral("行号"));
    StrGrdKm->SetCells(1, 0, QStringLiteral("科目代码"));
    StrGrdKm->SetCells(2, 0, QStringLiteral("科目名称"));
    StrGrdKm->SetEditable(false);
    StrGrdKm->setWordWrap(false);

    if (OpenQuery(m_systems, QStringLiteral("lgFrm.mdb"), QStringLiteral("select * from zdGL0 order by xh,zdbh")))
        FillSystemList();
    ShowIntroMemo();
    EditA1->setFocus();
}

void TfrmZtAdd::ShowMemo(const QStringList& lines) { MemoZD->setPlainText(lines.join('\n')); }

void TfrmZtAdd::ShowIntroMemo() {
    // Until a system is chosen the explanation covers the preview.
    m_previewPanel->setVisible(false);
    grpMemo->setTitle(QStringLiteral("说明"));
    ShowMemo({QStringLiteral(""),
              QStringLiteral("●若不选择系统提供的会计科目，则："),
              QStringLiteral(""),
              QStringLiteral("  在随后的[ 基础设置 ]中需要手工输入会计科目、"),
              QStringLiteral("          设置期末结转凭证、定义会计报表等。"),
              QStringLiteral(""),
              QStringLiteral("●若选择了系统提供的会计科目，则："),
              QStringLiteral(""),
              QStringLiteral("  系统将自动提供上述内容，不需手工输入，"),
              QStringLiteral("          但仍可根据需要自由更改。"),
              QStringLiteral(""),
              QStringLiteral("  所以强烈推荐选择一个会计科目体系！"),
              QStringLiteral("          这样可减少很多初始化的工作量。"),
              QStringLiteral(""),
              QStringLiteral(""),
              QStringLiteral("●选择方法："),
              QStringLiteral(""),
              QStringLiteral("　有专门的制度，就选择专门的制度，"),
              QStringLiteral(""),
              QStringLiteral("　否则，就选择：小企业会计准则（可满足大部分企业）"),
              QStringLiteral("　　　　　　　　　企业会计准则（相对比较大的企业）"),
              QStringLiteral("")});
}

void TfrmZtAdd::FillSystemList() {
    const QSignalBlocker block(lstZD);
    lstZD->clear();
    lstZD->addItem(kZtAddNoSystem);
    if (m_systems && m_systems->Active()) {
        for (m_systems->First(); !m_systems->Eof(); m_systems->Next()) {
            if (m_systems->AsString("xh").startsWith(QStringLiteral("999")) && !chkPause_zd->isChecked()) continue;
            lstZD->addItem(m_systems->AsString("zdbh") + QStringLiteral("    ") + m_systems->AsString("mc"));
        }
    }
    lstZD->setCurrentRow(-1);
}

void TfrmZtAdd::chkPause_zdClick() { FillSystemList(); }

void TfrmZtAdd::lstZDClick() {
    const int row = lstZD->currentRow();
    if (row < 0) return;
    const QString entry = lstZD->item(row)->text();
    m_previewPanel->setVisible(true);
    grpMemo->setTitle(entry.trimmed());
    EditC1->setText(kZtAddDefaultKjgs);
    m_templateXls.clear();
    QString memo;
    const QString number = ZtAddEntryNumber(entry);
    if (row > 0 && m_systems && m_systems->Active() && m_systems->Locate(QStringLiteral("zdbh"), number.toInt())) {
        EditC1->setText(m_systems->AsString("kjgs").trimmed());
        m_templateXls = m_systems->AsString("bbXls").trimmed();
        memo = m_systems->AsString("memo").trimmed();
    }
    EditC1->setEnabled(row == 0);
    if (row == 0) {
        StrGrdKm->SetRowCount(2);
        for (int c = 0; c < 3; ++c) StrGrdKm->SetCells(c, 1, {});
        CloseQuery(m_preview);
        ShowMemo({QStringLiteral(""), QStringLiteral("●不选择系统提供的会计科目，则："),
                  QStringLiteral("  在随后的【基础设置】中，均需手工输入"),
                  QStringLiteral("●强烈建议你选择一个会计科目体系！"),
                  QStringLiteral("  这样可减少很多初始化的工作量。")});
        return;
    }
    memo.replace(QStringLiteral("[\\]"), QStringLiteral("\n"), Qt::CaseInsensitive);
    MemoZD->setPlainText(
        QStringLiteral("\n\n") + memo + QStringLiteral("\n\n\n") + QStringLiteral("●本处显示的会计科目仅供查看！\n") +
        QStringLiteral("  若需增加、删除、修改科目，\n") + QStringLiteral("  可在[基础设置]-[会计科目设置]中进行"));
    FillPreview(number);
}

void TfrmZtAdd::FillPreview(const QString& number) {
    StrGrdKm->SetRowCount(2);
    for (int c = 0; c < 3; ++c) StrGrdKm->SetCells(c, 1, {});
    if (!OpenQueryArgs(m_preview, QStringLiteral("lgFrm.mdb"),
                       QStringLiteral("select * from kjkmGL0 where zdbh=? order by dm"), {number.toInt()}))
        return;
    int k = 0;
    for (m_preview->First(); !m_preview->Eof(); m_preview->Next()) {
        ++k;
        if (k >= StrGrdKm->RowCount()) StrGrdKm->SetRowCount(k + 1);
        StrGrdKm->SetCells(0, k, QString::number(k));
        StrGrdKm->SetCells(1, k, m_preview->AsString("dm"));
        StrGrdKm->SetCells(2, k, QString(4 * qMax(0, m_preview->AsInteger("jc") - 1), ' ') + m_preview->AsString("mc"));
    }
    for (int r = 0; r < StrGrdKm->RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem* it = StrGrdKm->item(r, c))
                it->setTextAlignment(Qt::AlignVCenter | (r == 0 || c == 0 ? Qt::AlignHCenter : Qt::AlignLeft));
}

void TfrmZtAdd::StrGrdKmDblClick() {
    const int row = lstZD->currentRow();
    if (row <= 0 || StrGrdKm->Row() != StrGrdKm->RowCount() - 1) return;
    ShowZtAddTemplate(lstZD->item(row)->text());
}

void TfrmZtAdd::EditC1Enter() {
    ShowMemo({QStringLiteral(""), QStringLiteral("●关于编码规则的说明"), QStringLiteral(""),
              QStringLiteral("  示例：422表示最多分三级，"), QStringLiteral("        总长度为 4 + 2 + 2 = 8 位；"),
              QStringLiteral("        第一级占 4位，第二级和第三级均占 2位。"), QStringLiteral("")});
}

void TfrmZtAdd::EditC1Exit() {
    EditC1->setText(EditC1->text().trimmed());
    const int faults = CheckKjgsRules(EditC1->text());
    if (faults & (kKjgsBadLength | kKjgsSumTooBig)) EditC1->setFocus();
}

void TfrmZtAdd::EditA2Exit() {
    const int y = plat::shell::Today().year();
    if (!CheckFloatRange(QStringLiteral("启用年"), EditA2->text(), y - 100, y + 100)) EditA2->setFocus();
}

void TfrmZtAdd::EditA3Exit() {
    if (!CheckFloatRange(QStringLiteral("启用月"), EditA3->text(), 1, 12)) EditA3->setFocus();
}

void TfrmZtAdd::ButtonD2Click() {
    NewZtInput in;
    in.name = EditA1->text();
    in.year = EditA2->text();
    in.month = EditA3->text();
    in.dwmc = EditB1->text();
    in.dwzg = EditB2->text();
    in.dwkj = EditB3->text();
    in.dwsh = EditB4->text();
    in.dwjz = EditB5->text();
    in.kjgs = EditC1->text();
    if (lstZD->currentRow() >= 0) in.entry = lstZD->currentItem()->text();
    in.templateXls = m_templateXls;
    const ZtAddField fault = ValidateNewZt(in).field;
    EditA1->setText(in.name);
    if (fault == ZtAddField::Registry) return;
    if (fault != ZtAddField::None) {
        PageControl1->setCurrentIndex(ZtAddPageOf(fault));
        QWidget* focus = fault == ZtAddField::Name    ? static_cast<QWidget*>(EditA1)
                         : fault == ZtAddField::Year  ? EditA2
                         : fault == ZtAddField::Month ? EditA3
                         : fault == ZtAddField::Dwmc  ? EditB1
                         : fault == ZtAddField::Kjgs  ? EditC1
                                                      : static_cast<QWidget*>(lstZD);
        focus->setFocus();
        return;
    }
    ProgressBar1->setValue(0);
    const bool created = CreateNewZt(in, [this](int percent) {
        ProgressBar1->setValue(percent);
        QCoreApplication::processEvents();
    });
    if (created) SetModalResult(plat::mrOk);
}

void ShowZtAddTemplate(const QString& entry) {
    const bool wpsFirst = IniReadString(GetIniPath(), QStringLiteral("RunParams"), QStringLiteral("XLS_WPS"),
                                        QStringLiteral("0")) != QStringLiteral("0");
    const plat::SpreadsheetProgram program = plat::FindSpreadsheetProgram(wpsFirst);
    if (!program.Found()) return;
    plat::ShowMessage(QStringLiteral("即将打开该制度对应的报表模板，") + "\n\n" +
                      QStringLiteral("但仅供观看，绝不能做任何修改！"));
    // The program gets a read-only copy, so that a save there can never change the template.
    const QString name = QStringLiteral("bbdy_zd") + ZtAddTemplateNumber(entry);
    const QString folder = QDir::tempPath() + QStringLiteral("/lgTemplates%1/").arg(::getuid());
    const QString view = folder + name + QStringLiteral("（仅供观看）.xlsx");
    QDir().mkpath(folder);
    QFile::setPermissions(view, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(view);
    if (!QFile::copy(SysDataDir + name + QStringLiteral(".xlsx"), view)) return;
    QFile::setPermissions(view, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    plat::OpenWithSpreadsheet(program, view);
}

void TfrmZtAdd::ButtonD3Click() { SetModalResult(plat::mrCancel); }

void TfrmZtAdd::ShowHint(QObject* input) {
    QLabel* line = nullptr;
    int hint = -1;
    if (input == EditA1) hint = 0, line = lblHintA;
    else if (input == EditA2 || input == EditA3) hint = 1, line = lblHintA;
    else if (input == EditB1) hint = 2, line = lblHintB;
    else if (input == EditB2 || input == EditB3) hint = 3, line = lblHintB;
    else if (input == EditB4) hint = 4, line = lblHintB;
    else if (input == EditB5) hint = 5, line = lblHintB;
    if (line) line->setText(kHints[hint]);
}

bool TfrmZtAdd::PreviewKey(QKeyEvent* event) {
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    if (event->type() != QEvent::KeyPress || enter || text.isEmpty()) return false;
    if (w == EditA2 || w == EditA3 || w == EditC1) {
        QChar ch = text.at(0);
        if (w == EditC1) FilterCharKey(EditC1, ch, kCharDigit);
        else FilterNumberKey(static_cast<QLineEdit*>(w), ch, kNumPositiveInt, 0);
        if (ch.isNull()) return true;
    }
    return false;
}

bool TfrmZtAdd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        ShowHint(watched);
        if (watched == EditC1) EditC1Enter();
    } else if (event->type() == QEvent::FocusOut && !m_checking) {
        // A message box taking the focus is no leaving of the input.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_checking = true;
            if (watched == EditA2) EditA2Exit();
            else if (watched == EditA3) EditA3Exit();
            else if (watched == EditC1 && EditC1->isEnabled()) EditC1Exit();
            m_checking = false;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

void TfrmZtAdd::FormClose() {
    CloseQuery(m_systems);
    CloseQuery(m_preview);
}

}  // namespace lg
