#include "setup/MyZTCopy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIniFile.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "core/ui/MyHelp.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/db/DbFile.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Outside.h"
#include "setup/MyUpgrade.h"
#include "setup/MyZtFiles.h"

namespace lg {

// ---- Copy ---------------------------------------------------------------------------------

Check ValidateZtCopy(ZtCopyInput& in, qint64 sourceId) {
    if (in.noYeNoCopy) in.csye = true;
    if (in.csye) in.fzkm = true;
    in.name = in.name.trimmed();
    if (!CheckChars(QStringLiteral("新账套的名称"), in.name, -1, 2, 20, QStringLiteral("-1"), QStringLiteral("-1")))
        return Check::Refuse({});
    Query zt;
    if (!OpenQuery(zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL"))) return Check::Refuse({});
    for (zt->First(); !zt->Eof(); zt->Next())
        if (zt->AsString("mc").trimmed().compare(in.name, Qt::CaseInsensitive) == 0)
            return Check::Refuse(QStringLiteral("已存在同名账套!") + "\n\n" + QStringLiteral("请另起一个账套名称。"));
    if (!in.full) {
        if (in.year.trimmed().isEmpty() || in.month.trimmed().isEmpty())
            return Check::Refuse(QStringLiteral("请输入新账套的启用年月！"));
        // A click can get past the checks of leaving the boxes.
        const int thisYear = plat::shell::Today().year();
        if (!CheckFloatRange(QStringLiteral("新账套的启用年"), in.year.trimmed(), thisYear - 100, thisYear + 100) ||
            !CheckFloatRange(QStringLiteral("新账套的启用月"), in.month.trimmed(), 1, 12))
            return Check::Refuse({});
    }
    if (sourceId <= 0) return Check::Refuse(QStringLiteral("请选择一个源账套！"));
    if (!zt->Locate(QStringLiteral("id"), sourceId) ||
        !QFileInfo::exists(NormalizeDbPath(zt->AsString("dbname").trimmed())))
        return Check::Refuse(QStringLiteral("源账套所对应的数据库不存在，无法复制！"));
    return Check::Ok();
}

bool PartialCopyBalanceSteps(const QString& sourceDb, int beginYear, int beginMonth, int year, int month,
                             SqlSteps& steps) {
    const bool afterStart = year > beginYear || (year == beginYear && month > beginMonth);
    Query q;
    if (!afterStart) {
        // A start not after the source's: its own opening rows, as they are.
        if (!OpenQueryArgs(
                q, sourceDb,
                QStringLiteral(
                    "SELECT e.kjdm, e.fzdm1, e.kjsx, e.fzsx, e.ncJE, e.ncSL, e.JE, e.SL, e.jfjeLJ, e.jfslLJ, "
                    "e.dfjeLJ, e.dfslLJ FROM yeGL e WHERE e.year = ? AND e.month = ? ORDER BY e.id"),
                {beginYear, beginMonth}))
            return false;
    } else {
        // Later: everything from the source's opening rows and its vouchers since, so that the new
        // set starts where the source's books stand, also in a year the source has not carried
        // forward into. The year-start balance is the balance at the end of the year before; the
        // month-start balance the one at the end of the month before; the totals the movements of
        // the new year before its start month.
        if (!OpenQueryArgs(q, sourceDb, QStringLiteral(R"(
WITH o AS (
    SELECT kjdm, fzdm1, max(kjsx) AS kjsx, sum(ncJE) AS ncJE, sum(ncSL) AS ncSL, sum(JE) AS JE, sum(SL) AS SL,
           sum(jfjeLJ) AS jfjeLJ, sum(jfslLJ) AS jfslLJ, sum(dfjeLJ) AS dfjeLJ, sum(dfslLJ) AS dfslLJ
    FROM yeGL WHERE year = ?1 AND month = ?2 GROUP BY kjdm, fzdm1),
v AS (
    SELECT kjdm, fzdm1, max(kjsx) AS kjsx,
           sum(CASE WHEN year < ?3 THEN jfje - dfje ELSE 0 END) AS je0,
           sum(CASE WHEN year < ?3 THEN jfsl - dfsl ELSE 0 END) AS sl0,
           sum(CASE WHEN year = ?3 THEN jfje ELSE 0 END) AS jfje, sum(CASE WHEN year = ?3 THEN dfje ELSE 0 END) AS dfje,
           sum(CASE WHEN year = ?3 THEN jfsl ELSE 0 END) AS jfsl, sum(CASE WHEN year = ?3 THEN dfsl ELSE 0 END) AS dfsl
    FROM pzGL WHERE (year > ?1 OR (year = ?1 AND month >= ?2)) AND (year < ?3 OR (year = ?3 AND month < ?4))
    GROUP BY kjdm, fzdm1),
k AS (SELECT kjdm, fzdm1 FROM o UNION SELECT kjdm, fzdm1 FROM v),
r AS (
    SELECT k.kjdm, k.fzdm1, coalesce(o.kjsx, v.kjsx, 0) AS kjsx,
           CASE WHEN coalesce((SELECT min(fx) FROM kjkmGL WHERE dm = k.kjdm), 0) = 0 THEN 1 ELSE -1 END AS s,
           coalesce(o.ncJE, 0) AS ncJE, coalesce(o.ncSL, 0) AS ncSL, coalesce(o.JE, 0) AS JE, coalesce(o.SL, 0) AS SL,
           coalesce(o.jfjeLJ, 0) AS jfjeLJ, coalesce(o.jfslLJ, 0) AS jfslLJ,
           coalesce(o.dfjeLJ, 0) AS dfjeLJ, coalesce(o.dfslLJ, 0) AS dfslLJ,
           coalesce(v.je0, 0) AS je0, coalesce(v.sl0, 0) AS sl0, coalesce(v.jfje, 0) AS jfje, coalesce(v.dfje, 0) AS dfje,
           coalesce(v.jfsl, 0) AS jfsl, coalesce(v.dfsl, 0) AS dfsl
    FROM k LEFT JOIN o ON o.kjdm = k.kjdm AND o.fzdm1 = k.fzdm1 LEFT JOIN v ON v.kjdm = k.kjdm AND v.fzdm1 = k.fzdm1)
SELECT r.kjdm, r.fzdm1, r.kjsx, coalesce(f.sx, 0) AS fzsx,
       round(CASE WHEN ?3 = ?1 THEN r.ncJE ELSE r.JE + r.s * r.je0 END, 2) AS ncJE,
       round(CASE WHEN ?3 = ?1 THEN r.ncSL ELSE r.SL + r.s * r.sl0 END, 4) AS ncSL,
       round(r.JE + r.s * (r.je0 + r.jfje - r.dfje), 2) AS JE,
       round(r.SL + r.s * (r.sl0 + r.jfsl - r.dfsl), 4) AS SL,
       round(CASE WHEN ?3 = ?1 THEN r.jfjeLJ ELSE 0 END + r.jfje, 2) AS jfjeLJ,
       round(CASE WHEN ?3 = ?1 THEN r.jfslLJ ELSE 0 END + r.jfsl, 4) AS jfslLJ,
       round(CASE WHEN ?3 = ?1 THEN r.dfjeLJ ELSE 0 END + r.dfje, 2) AS dfjeLJ,
       round(CASE WHEN ?3 = ?1 THEN r.dfslLJ ELSE 0 END + r.dfsl, 4) AS dfslLJ
FROM r LEFT JOIN fzkmGL f ON f.id = r.fzdm1
ORDER BY r.kjdm, r.fzdm1)"),
                           {beginYear, beginMonth, year, month}))
            return false;
    }
    for (q->First(); !q->Eof(); q->Next()) {
        const bool january = month == 1;
        steps << SqlStep{
            QStringLiteral("INSERT INTO yeGL(year, month, kjdm, fzdm1, kjsx, fzsx, ncJE, ncSL, JE, SL, jfjeLJ, jfslLJ, "
                           "dfjeLJ, dfslLJ) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {year, month, q->AsString("kjdm"), q->AsLargeInt("fzdm1"), q->AsInteger("kjsx"), q->AsInteger("fzsx"),
             q->AsFloat("ncJE"), q->AsFloat("ncSL"), january ? q->AsFloat("ncJE") : q->AsFloat("JE"),
             january ? q->AsFloat("ncSL") : q->AsFloat("SL"), january ? 0.0 : q->AsFloat("jfjeLJ"),
             january ? 0.0 : q->AsFloat("jfslLJ"), january ? 0.0 : q->AsFloat("dfjeLJ"),
             january ? 0.0 : q->AsFloat("dfslLJ")}};
    }
    return true;
}

namespace {

void DropWork(std::vector<NewZtFile>& files) {
    for (NewZtFile& f : files) f.work->Remove();
}

// Work copies of the report definition and generated reports of set oldId (in the folders given),
// named for the new set once it has its id; false when one could not be made.
bool ReportWorkCopies(const QString& fromSysData, const QString& fromReports, qint64 oldId,
                      std::vector<NewZtFile>& files) {
    for (const QString& def : ZtReportDefinitions(fromSysData, oldId)) {
        const QString ext = def.endsWith(QStringLiteral(".xls")) ? QStringLiteral(".xls") : QStringLiteral(".xlsx");
        NewZtFile f{std::make_unique<HeldZtFile>(), SysDataDir,
                    [ext](qint64 id) { return QStringLiteral("报表定义_帐套%1").arg(id) + ext; }};
        if (!f.work->CopyFrom(def, SysDataDir, ext)) return false;
        files.push_back(std::move(f));
        ZtWriteStep();
    }
    for (const QString& report : ZtGeneratedReports(fromReports, oldId)) {
        const QString name = QFileInfo(report).fileName();
        NewZtFile f{std::make_unique<HeldZtFile>(), ReportDir,
                    [name, oldId](qint64 id) { return RenamedForZt(name, oldId, id); }};
        if (!f.work->CopyFrom(report, ReportDir, QStringLiteral(".") + QFileInfo(name).suffix())) return false;
        files.push_back(std::move(f));
        ZtWriteStep();
    }
    return true;
}

// The work copy of a set's database, named "lg<id>.mdb" once the set has its id.
bool BooksWorkCopy(const QString& from, std::vector<NewZtFile>& files, QString& path) {
    NewZtFile f{std::make_unique<HeldZtFile>(), SysDataDir,
                [](qint64 id) { return QStringLiteral("lg%1.mdb").arg(id); }, true};
    if (!f.work->BackupFrom(from, SysDataDir)) return false;
    path = f.work->Path();
    files.push_back(std::move(f));
    ZtWriteStep();
    return true;
}

}  // namespace

// The new set is built completely under work names first (its database, cut down for a partial
// copy, and its reports); one registry transaction then registers it with its files.
bool CopyZt(const ZtCopyInput& in, qint64 sourceId, const std::function<void(int)>& progress, qint64* newId) {
    int done = 0;
    auto step = [&] {
        done = qMin(100, done + 10);
        if (progress) progress(done);
    };
    auto failed = [] {
        plat::ShowMessage(QStringLiteral("复制失败！"));
        return false;
    };
    Query src;
    if (!OpenQueryArgs(src, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL where id=?"), {sourceId}) ||
        src->IsEmpty())
        return failed();
    const plat::Dataset& s = *src;
    const bool withBase = in.full || in.base;
    const QString name = in.name.trimmed();
    const QVariant by = in.full ? s.Value("beginYear") : QVariant(in.year.trimmed().toInt());
    const QVariant bm = in.full ? s.Value("beginMonth") : QVariant(in.month.trimmed().toInt());
    std::vector<NewZtFile> files;
    QString books;
    const QString srcDb = NormalizeDbPath(s.AsString("dbname").trimmed());
    if (!BooksWorkCopy(srcDb, files, books)) return failed();
    step();
    if (!in.full) {
        // What a partial copy leaves out, and its opening balances, in one transaction.
        SqlSteps steps;
        if (!in.fzkm) steps << SqlStep{QStringLiteral("DELETE FROM fzkmGL"), {}};
        steps << SqlStep{QStringLiteral("DELETE FROM yeGL"), {}};
        bool ok = !in.csye || PartialCopyBalanceSteps(srcDb, s.AsInteger("beginYear"), s.AsInteger("beginMonth"),
                                                      by.toInt(), bm.toInt(), steps);
        if (in.fzkm && in.noYeNoCopy)
            steps << SqlStep{QStringLiteral("DELETE FROM fzkmGL WHERE id NOT IN (SELECT fzdm1 FROM yeGL)"), {}};
        if (!in.qmpz)
            steps << SqlStep{QStringLiteral("DELETE FROM pzAutoMcGL2"), {}}
                  << SqlStep{QStringLiteral("DELETE FROM pzAutoDyGL2"), {}};
        steps << SqlStep{QStringLiteral("DELETE FROM pzGL"), {}};
        step();
        if (!ok || !ShowTxError(RunSteps(books, steps))) {
            DropWork(files);
            return failed();
        }
        ZtWriteStep();
    }
    step();
    if ((in.full || in.bbsj) && !ReportWorkCopies(SysDataDir, ReportDir, sourceId, files)) {
        DropWork(files);
        return failed();
    }
    step();
    const NewZtResult r = RegisterNewZt(
        QStringLiteral(
            "INSERT INTO ztGL(dbname, mc, py, wb, dwmc, dwzg, dwkj, dwsh, dwjz, kjgs, bbMode, beginYear, beginMonth, "
            "jzYear, jzMonth, eMail) VALUES('tmp.mdb',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {name, GetPyCode(name, 1, 8), GetWbCode(name, 1, 8),
         withBase ? s.AsString("dwmc") : QStringLiteral("(单位名称)"), withBase ? s.AsString("dwzg") : QString(),
         withBase ? s.AsString("dwkj") : QString(), withBase ? s.AsString("dwsh") : QString(),
         withBase ? s.AsString("dwjz") : QString(), s.AsString("kjgs"), s.AsInteger("bbMode"), by, bm,
         in.full ? s.Value("jzYear") : by, in.full ? s.Value("jzMonth") : bm, s.AsString("eMail")},
        files);
    if (r.outcome == NewZtResult::NameTaken) {
        plat::ShowMessage(QStringLiteral("系统要产生的文件：") + r.taken +
                          QStringLiteral("已存在同名文件，无法创建！"));
        return false;
    }
    if (r.outcome != NewZtResult::Registered) {
        if (!r.error.isEmpty()) ShowDbError(r.error);
        return failed();
    }
    if (newId) *newId = r.id;
    if (progress) progress(100);
    plat::ShowMessage(QStringLiteral("复制完毕！"));
    return true;
}

// ---- Receive ------------------------------------------------------------------------------

QString CheckOtherInstallation(const QString& folder) {
    const QString root = WithSlash(folder);
    if (QDir(root).canonicalPath() == QDir(DataRootDir).canonicalPath()) {
        plat::ShowMessage(QStringLiteral("不能从当前的Tarnel系统中接收！"));
        return {};
    }
    if (!QFileInfo::exists(root + QStringLiteral("sysdata/lgSys.mdb"))) {
        plat::ShowMessage(QStringList{
            QStringLiteral("你所选择的另一Tarnel系统的文件夹：") + root, QString(),
            QStringLiteral("　不正确，无法接收！原因可能有："), QString(),
            QStringLiteral("●该文件夹里根本没有Tarnel财务软件；"), QString(),
            QStringLiteral("●该文件夹只是Tarnel财务软件的子文件夹，"), QString(),
            QStringLiteral("　注：必须选择最上层的那个文件夹，如：/home/me/Tarnel财务/　"),
            QStringLiteral("　　　类似　/home/me/Tarnel财务/sysdata/"),
            QStringLiteral("　　　　　　/home/me/Tarnel财务/报表/"),
            QStringLiteral("　　　　　　/home/me/Tarnel财务/其他/"), QStringLiteral("　　　　　　等等，都是无效的！"),
            QString(), QStringLiteral("●该文件夹里的Tarnel财务软件版本太旧"),
            QStringLiteral("　（必须先升级它，并至少运行一次[这样数据才能统一]，才能被接收）")}
                              .join('\n'));
        return {};
    }
    return root;
}

namespace {

// Receives the other registry's current row: the copies of its database, report definition and
// reports made under work names, then a new row here with its columns, registered with them. The
// failure's message, or empty.
QString ReceiveOneZt(const plat::Dataset& other, const QStringList& columns, const QString& otherRoot) {
    const QString name = other.AsString("mc");
    const QString from = otherRoot + QStringLiteral("sysdata/") + other.AsString("dbname").trimmed();
    // A set without its books is not registered here.
    if (other.AsString("dbname").trimmed().isEmpty() || !QFileInfo(from).isFile())
        return QStringLiteral("账套【") + name + QStringLiteral("】的数据库文件 ") + from +
               QStringLiteral(" 不存在，无法接收！");
    const QString failed = QStringLiteral("账套【") + name + QStringLiteral("】接收失败！");
    std::vector<NewZtFile> files;
    QString books;
    if (!BooksWorkCopy(from, files, books)) return failed;
    // The reports of an older flat installation lie in its root.
    const qint64 oldId = other.AsLargeInt("id");
    const QString reports = QFileInfo(otherRoot + QStringLiteral("报表")).isDir() &&
                                    !ZtGeneratedReports(otherRoot + QStringLiteral("报表/"), oldId).isEmpty()
                                ? otherRoot + QStringLiteral("报表/")
                                : otherRoot;
    if (!ReportWorkCopies(otherRoot + QStringLiteral("sysdata/"), reports, oldId, files)) {
        DropWork(files);
        return failed;
    }
    // The other installation's file names never stand in this registry, where they may name another
    // set's files; the row gets its own with its id.
    QStringList names{QStringLiteral("dbname")}, marks{QStringLiteral("'tmp.mdb'")};
    QVariantList values;
    for (const QString& c : columns) {
        if (c.compare(QStringLiteral("dbname"), Qt::CaseInsensitive) == 0 ||
            c.compare(QStringLiteral("bbXls"), Qt::CaseInsensitive) == 0)
            continue;
        names << c;
        marks << QStringLiteral("?");
        values << other.Value(c);
    }
    // Before the set exists here, the data format is marked for the upgrade, so that a start-up
    // after a program that died upgrades the set too.
    IniDeleteKey(DataFormatIniPath(), QStringLiteral("general"), QStringLiteral("upgrade"));
    IniWriteString(DataFormatIniPath(), QStringLiteral("general"), QStringLiteral("ver"), QStringLiteral("0"));
    ZtWriteStep();
    const NewZtResult r = RegisterNewZt(
        QStringLiteral("INSERT INTO ztGL(%1) VALUES(%2)").arg(names.join(','), marks.join(',')), values, files);
    if (r.outcome == NewZtResult::Registered) return {};
    if (r.outcome == NewZtResult::NameTaken)
        return failed + "\n\n" + QStringLiteral("系统要产生的文件：") + r.taken +
               QStringLiteral("已存在同名文件，无法创建！");
    return r.error.isEmpty() ? failed : failed + "\n\n" + r.error;
}

}  // namespace

bool ReceiveZts(const QString& otherRoot, const QList<qint64>& otherIds) {
    Query other, here;
    if (!OpenQuery(other, otherRoot + QStringLiteral("sysdata/lgSys.mdb"),
                   QStringLiteral("select * from ztGL order by mc,id")))
        return false;
    if (!OpenQuery(here, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL"))) return false;
    // Every chosen set goes by its id: two sets there whose names differ only in case are two
    // sets here too. A name that a set here has already is refused before anything is received.
    for (qint64 id : otherIds) {
        if (!other->Locate(QStringLiteral("id"), id)) continue;
        const QString lower = other->AsString("mc").trimmed().toLower();
        for (here->First(); !here->Eof(); here->Next()) {
            if (here->AsString("mc").trimmed().toLower() != lower) continue;
            plat::ShowMessage(QStringLiteral("所要接收的账套：【") + lower + QStringLiteral("】与目前系统中重名。") +
                              "\n\n" + QStringLiteral("请先更改其中一方的该账套名称。"));
            return false;
        }
    }
    QStringList columns;  // this registry's columns that the other's has too
    for (int i = 0; i < here->FieldCount(); ++i) {
        const QString c = here->FieldName(i);
        if (c.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0 && other->HasField(c)) columns << c;
    }
    CloseQuery(here);
    // Each set stands by itself: one that fails takes its row and files away again and ends the
    // receive, and the sets received before it stay and are upgraded.
    int received = 0;
    QString failure;
    for (qint64 oldId : otherIds) {
        if (!other->Locate(QStringLiteral("id"), oldId)) continue;
        failure = ReceiveOneZt(*other, columns, otherRoot);
        if (!failure.isEmpty()) break;
        ++received;
    }
    CloseQuery(other);
    if (received > 0) {
        for (const QString& name :
             QDir(otherRoot + QStringLiteral("快捷报表"))
                 .entryList({QStringLiteral("快捷表_*.xls"), QStringLiteral("快捷表_*.xlsx")}, QDir::Files))
            if (!QFileInfo::exists(QuickReportDir + name))
                if (plat::db::CopyPlainFile(otherRoot + QStringLiteral("快捷报表/") + name, QuickReportDir + name,
                                            false))
                    ZtWriteStep();
        UpgradeDataFormatIfNeeded();
    }
    if (!failure.isEmpty()) {
        plat::ShowMessage(failure);
        return false;
    }
    plat::ShowMessage(QStringLiteral("接收完毕！"));
    return true;
}

// ---- The window ---------------------------------------------------------------------------

TfrmZTCopy::TfrmZTCopy(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmZTCopy"));
    SetCaption(QStringLiteral("复制与接收账套"));
    PageControl1 = new QTabWidget(this);
    auto* copyPage = new QWidget;
    auto* receivePage = new QWidget;
    PageControl1->addTab(copyPage, QStringLiteral("复制账套"));
    PageControl1->addTab(receivePage, QStringLiteral("接收账套"));
    (new QVBoxLayout(this))->addWidget(PageControl1);

    rdoCopy1 = new QRadioButton(QStringLiteral("完全复制( 除账套名称外其它完全一样，含凭证等 )"));
    rdoCopy1->setObjectName(QStringLiteral("rdoCopy1"));
    rdoCopy2 = new QRadioButton(QStringLiteral("部分复制"));
    rdoCopy2->setObjectName(QStringLiteral("rdoCopy2"));
    rdoCopy2->setChecked(true);
    edtZtmc0 = plat::ByteEdit(this, QStringLiteral("edtZtmc0"), 20);
    cmbZT = new QComboBox;
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    lblBegin = new QLabel;
    lblJz = new QLabel;
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    edtBeginY0 = new QLineEdit;
    edtBeginY0->setObjectName(QStringLiteral("edtBeginY0"));
    edtBeginY0->setMaxLength(4);
    edtBeginM0 = new QLineEdit;
    edtBeginM0->setObjectName(QStringLiteral("edtBeginM0"));
    edtBeginM0->setMaxLength(2);
    for (QLineEdit* e : {edtBeginY0, edtBeginM0}) e->setValidator(digits);
    auto check = [](const char* name, const QString& text, bool on) {
        auto* c = new QCheckBox(text);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    chkBase =
        check("chkBase", QStringLiteral("基本信息( 如：单位名称、审核人等；可在 [ 修改帐套信息 ] 中更改 )"), false);
    chkKjkm = check("chkKjkm", QStringLiteral("会计科目( 必选 )"), true);
    chkFzkm = check("chkFzkm", QStringLiteral("辅助科目  →"), false);
    chkCsye = check("chkCsye", QStringLiteral("初始余额  →"), false);
    chkQmpz = check("chkQmpz", QStringLiteral("期末结转凭证设置"), true);
    chkBbsj = check("chkBbsj", QStringLiteral("报表设计  →　今后产生报表所必需的 ，建议选中它"), true);
    chkFzkm_NoYeNoCopy = check("chkFzkm_NoYeNoCopy", QStringLiteral("没有余额的辅助科目不复制"), false);
    ProgressBar1 = new QProgressBar;
    ProgressBar2 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    ProgressBar2->hide();
    btnCopy = plat::NamedButton(nullptr, QStringLiteral("btnCopy"), QStringLiteral("开始复制"));
    btnClose1 = plat::NamedButton(nullptr, QStringLiteral("btnClose1"), QStringLiteral("退出"));
    btnHelp = plat::NamedButton(nullptr, QStringLiteral("btnHelp"), QStringLiteral("操作说明"));
    {
        auto* v = new QVBoxLayout(copyPage);
        v->addWidget(new QLabel(QStringLiteral("从现有账套中复制出一个新账套")));
        v->addWidget(rdoCopy1);
        v->addWidget(rdoCopy2);
        auto* grid = new QGridLayout;
        plat::LabeledRow(grid, 0, QStringLiteral("新账套的名称："), edtZtmc0);
        plat::LabeledRow(grid, 1, QStringLiteral("从哪个账套来："), cmbZT);
        grid->addWidget(lblBegin, 1, 2);
        grid->addWidget(lblJz, 1, 3);
        auto* ym = new QHBoxLayout;
        ym->addWidget(edtBeginY0);
        ym->addWidget(new QLabel(QStringLiteral("年")));
        ym->addWidget(edtBeginM0);
        ym->addWidget(new QLabel(QStringLiteral("月")));
        auto* ymw = new QWidget;
        ymw->setLayout(ym);
        plat::LabeledRow(grid, 2, QStringLiteral("启用年月："), ymw);
        v->addLayout(grid);
        v->addWidget(new QLabel(QStringLiteral("勾选要复制的内容：")));
        for (QCheckBox* c : {chkBase, chkKjkm, chkFzkm, chkCsye, chkFzkm_NoYeNoCopy, chkQmpz, chkBbsj}) v->addWidget(c);
        v->addWidget(new QLabel(QStringLiteral("新账套初始数据取得规则，请查看本处的操作说明")));
        v->addWidget(ProgressBar1);
        v->addWidget(ProgressBar2);
        v->addStretch(1);
        v->addLayout(plat::ButtonRow({btnCopy, btnClose1, btnHelp}));
        connect(rdoCopy1, &QRadioButton::toggled, this, [this, ymw] {
            ShowKind();
            ymw->setVisible(rdoCopy2->isChecked());
        });
    }
    lstThis = new QListWidget;
    lstThis->setObjectName(QStringLiteral("lstThis"));
    chkOther = new QListWidget;
    chkOther->setObjectName(QStringLiteral("chkOther"));
    chkOther->hide();
    lblOther = new QLabel;
    btnFolder = plat::NamedButton(nullptr, QStringLiteral("btnFolder"), QStringLiteral("..."));
    btnReceive = plat::NamedButton(nullptr, QStringLiteral("btnReceive"), QStringLiteral("开始接收"));
    btnClose2 = plat::NamedButton(nullptr, QStringLiteral("btnClose2"), QStringLiteral("退出"));
    {
        auto* v = new QVBoxLayout(receivePage);
        v->addWidget(new QLabel(QStringLiteral("从另一Tarnel财务系统中接收帐套")));
        v->addWidget(new QLabel(QStringLiteral("当前Tarnel系统所在的文件夹：") + DataRootDir));
        v->addWidget(lstThis, 1);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("请选择要接收的另一Tarnel系统所在的文件夹：")));
        h->addWidget(btnFolder);
        v->addLayout(h);
        v->addWidget(lblOther);
        v->addWidget(new QLabel(QStringLiteral("请勾选要接收的帐套：")));
        v->addWidget(chkOther, 1);
        v->addLayout(plat::ButtonRow({btnReceive, btnClose2}));
    }
    connect(chkCsye, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkFzkm->setChecked(true);
    });
    connect(chkFzkm_NoYeNoCopy, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkCsye->setChecked(true);
    });
    connect(chkKjkm, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) chkKjkm->setChecked(true);
    });
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    // Leaving a start box checks it, and a refused value keeps the focus there.
    const int thisYear = plat::shell::Today().year();
    connect(edtBeginY0, &QLineEdit::editingFinished, this, [this, thisYear] {
        if (!edtBeginY0->text().isEmpty() &&
            !CheckFloatRange(QStringLiteral("新账套的启用年"), edtBeginY0->text(), thisYear - 100, thisYear + 100))
            edtBeginY0->setFocus();
    });
    connect(edtBeginM0, &QLineEdit::editingFinished, this, [this] {
        if (!edtBeginM0->text().isEmpty() &&
            !CheckFloatRange(QStringLiteral("新账套的启用月"), edtBeginM0->text(), 1, 12))
            edtBeginM0->setFocus();
    });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnFolder, &QPushButton::clicked, this, [this] { btnFolderClick(); });
    connect(btnReceive, &QPushButton::clicked, this, [this] { btnReceiveClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(0); });
    for (QPushButton* b : {btnClose1, btnClose2})
        connect(b, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    FillZtComboBox(dsZtZTCopy, cmbZT, true);
    cmbZT->setCurrentIndex(-1);
    for (int i = 0; i < cmbZT->count(); ++i) lstThis->addItem(cmbZT->itemText(i));
    ShowKind();
}

TfrmZTCopy::~TfrmZTCopy() {
    CloseQuery(dsZtZTCopy);
    CloseQuery(m_other);
}

void TfrmZTCopy::ShowKind() {
    for (QCheckBox* c : {chkBase, chkKjkm, chkFzkm, chkCsye, chkQmpz, chkBbsj, chkFzkm_NoYeNoCopy})
        c->setVisible(rdoCopy2->isChecked());
}

void TfrmZTCopy::cmbZTSelect() {
    m_sourceId = 0;
    const int row = cmbZT->currentIndex();
    if (row < 0 || !dsZtZTCopy || row >= dsZtZTCopy->RecordCount()) return;
    dsZtZTCopy->SetRecNo(row + 1);
    const plat::Dataset& z = *dsZtZTCopy;
    if (ZtDbFileExists(z.AsString("dbname").trimmed(), true)) m_sourceId = z.AsLargeInt("id");
    lblBegin->setText(QStringLiteral("启用年月：") + z.AsString("beginYear") + QStringLiteral("年") +
                      z.AsString("beginMonth") + QStringLiteral("月"));
    lblJz->setText(QStringLiteral("记账年月：") + z.AsString("jzYear") + QStringLiteral("年") + z.AsString("jzMonth") +
                   QStringLiteral("月"));
}

void TfrmZTCopy::btnCopyClick() {
    if (!HasRight(10, 13)) return;
    ZtCopyInput in;
    in.name = edtZtmc0->text();
    in.full = rdoCopy1->isChecked();
    in.year = edtBeginY0->text();
    in.month = edtBeginM0->text();
    in.base = chkBase->isChecked();
    in.fzkm = chkFzkm->isChecked();
    in.csye = chkCsye->isChecked();
    in.qmpz = chkQmpz->isChecked();
    in.bbsj = chkBbsj->isChecked();
    in.noYeNoCopy = chkFzkm_NoYeNoCopy->isChecked();
    // A missing source file was said when the source was chosen; the check says it again.
    qint64 source = m_sourceId;
    if (!source && cmbZT->currentIndex() >= 0 && dsZtZTCopy) {
        dsZtZTCopy->SetRecNo(cmbZT->currentIndex() + 1);
        source = dsZtZTCopy->AsLargeInt("id");
    }
    const Check valid = ValidateZtCopy(in, source);
    edtZtmc0->setText(in.name);
    chkFzkm->setChecked(in.fzkm);
    chkCsye->setChecked(in.csye);
    if (!valid) {
        if (!valid.message.isEmpty()) plat::ShowMessage(valid.message);
        if (valid.message.isEmpty() || valid.message.startsWith(QStringLiteral("已存在"))) edtZtmc0->setFocus();
        return;
    }
    ProgressBar1->show();
    ProgressBar2->show();
    if (CopyZt(in, source, [this](int p) {
            ProgressBar1->setValue(p);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }))
        SetModalResult(plat::mrOk);
}

void TfrmZTCopy::btnFolderClick() {
    const QString folder = plat::SelectFolder(QStringLiteral("请选择"), {});
    if (folder.isEmpty()) return;
    chkOther->clear();
    chkOther->hide();
    m_otherRoot = CheckOtherInstallation(folder);
    lblOther->setText(m_otherRoot);
    if (m_otherRoot.isEmpty()) return;
    if (!OpenQuery(m_other, m_otherRoot + QStringLiteral("sysdata/lgSys.mdb"),
                   QStringLiteral("select * from ztGL order by mc,id"))) {
        plat::ShowMessage(QStringLiteral("另一Tarnel系统的数据不正确，无法接收！"));
        SetModalResult(plat::mrCancel);
        return;
    }
    for (m_other->First(); !m_other->Eof(); m_other->Next()) {
        auto* it = new QListWidgetItem(m_other->AsString("mc"), chkOther);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        it->setData(Qt::UserRole, m_other->AsLargeInt("id"));
    }
    chkOther->show();
}

void TfrmZTCopy::btnReceiveClick() {
    if (!HasRight(10, 14)) return;
    if (chkOther->count() == 0) {
        plat::ShowMessage(QStringLiteral("另一Tarnel系统里没有账套，请重新选择！"));
        return;
    }
    QList<qint64> ids;
    for (int i = 0; i < chkOther->count(); ++i)
        if (chkOther->item(i)->checkState() == Qt::Checked) ids << chkOther->item(i)->data(Qt::UserRole).toLongLong();
    if (ids.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请勾选要接收的账套！"));
        return;
    }
    CloseQuery(m_other);
    if (ReceiveZts(m_otherRoot, ids)) SetModalResult(plat::mrOk);
}

void RunZTCopy() { RunItemWindow<TfrmZTCopy>(frmZTCopy); }

}  // namespace lg
