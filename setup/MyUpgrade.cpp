#include "setup/MyUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSet>

#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "platform/db/DbFile.h"
#include "platform/db/LockFile.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyProgress.h"

namespace lg {

QString DataFormatIniPath() { return DataRootDir + QStringLiteral("lg.ini"); }

// ---- The folder move ----------------------------------------------------------------------

namespace {

struct FolderFiles {
    const char* folder;
    QStringList patterns;
};

// The files of each sub-folder, in the order of the move. "其他" comes last and takes only the
// known kinds that the earlier patterns left: the help file, the batch files and workbooks.
const QList<FolderFiles>& MoveTable() {
    static const QList<FolderFiles> table = {
        {"sysdata",
         {QStringLiteral("*.mdb"), QStringLiteral("*.ldb"), QStringLiteral("bbdy_zd*.xls"),
          QStringLiteral("bbdy_zd*.xlsx"), QStringLiteral("报表定义_*.xls"), QStringLiteral("报表定义_*.xlsx")}},
        {"报表", {QStringLiteral("报表_帐套*.xls"), QStringLiteral("报表_帐套*.xlsx")}},
        {"快捷报表", {QStringLiteral("快捷表_*.xls"), QStringLiteral("快捷表_*.xlsx")}},
        {"其他",
         {QStringLiteral("*.chm"), QStringLiteral("tnlg_*.bat"), QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}},
    };
    return table;
}

// A database that a running program has open, or the lock file that says so.
bool InUse(const QString& path) {
    if (path.endsWith(QStringLiteral(".ldb"), Qt::CaseInsensitive))
        return plat::IsDbFileInUse(path.left(path.size() - 4) + QStringLiteral(".mdb"));
    return path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) && plat::IsDbFileInUse(path);
}

// Moves the files into the new folder, all or none: a file is renamed (within one file system,
// whole or not at all), and when one is in use or will not move, the moved ones go back and the
// folder goes again, so that the next start tries once more. A folder that stayed with only part
// of its files would never be filled: an existing folder is left alone.
void MoveAllOrNone(const QString& folder, const QStringList& names) {
    for (const QString& name : names)
        if (InUse(DataRootDir + name)) return;
    if (!QDir(DataRootDir).mkpath(folder)) return;
    QStringList moved;
    for (const QString& name : names) {
        if (!QFile::rename(DataRootDir + name, DataRootDir + folder + QStringLiteral("/") + name)) {
            for (const QString& back : moved)
                QFile::rename(DataRootDir + folder + QStringLiteral("/") + back, DataRootDir + back);
            QDir(DataRootDir).rmdir(folder);
            return;
        }
        moved << name;
    }
}

}  // namespace

void MoveOldDataFilesIntoFolders() {
    const QDir root(DataRootDir);
    for (const FolderFiles& f : MoveTable()) {
        const QString folder = QString::fromUtf8(f.folder);
        if (QFileInfo(DataRootDir + folder).exists()) continue;
        QStringList names;
        for (const QString& pattern : f.patterns)
            for (const QString& name : root.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
                if (!names.contains(name)) names << name;
        MoveAllOrNone(folder, names);
    }
}

// ---- The passes ---------------------------------------------------------------------------

// The account-set tables that the rebuild carries over, in this order.
static const char* const kCarriedTables[] = {
    "kjkmGL",      "fzkmGL",      "yeGL", "pzGL",       "pzmodelMcGL", "pzmodelDyGL", "pzjzMcGL", "pzjzDyGL",
    "pzautoMcGL2", "pzautoDyGL2", "flGL", "pzautoMcGL", "pzautoDyGL",  "bbmcGL",      "bbdyGL",   "bbnrGL"};

bool DbHasStoredProcedure(const QString& file, const QString& name) {
    Connection c;
    if (!OpenConnection(c, file)) return false;
    return c->SavedQueries().contains(name.toLower());
}

namespace {

void Report(const StepProgress& progress, int position, int maximum) {
    if (progress) progress(position, maximum);
}

// Names of a schema's real tables, lower-cased.
QSet<QString> TablesOf(plat::Connection& c, const QString& schema) {
    QSet<QString> out;
    plat::Dataset q;
    if (q.Open(c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table'").arg(schema)))
        for (q.First(); !q.Eof(); q.Next()) out.insert(q.AsString(0).toLower());
    return out;
}

struct Column {
    QString name, type;
};
QList<Column> ColumnsOf(plat::Connection& c, const QString& schema, const QString& table) {
    QList<Column> out;
    plat::Dataset q;
    if (q.Open(c, QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {table, schema}))
        for (q.First(); !q.Eof(); q.Next()) out.append({q.AsString(0), q.AsString(1)});
    return out;
}

QString Ident(const QString& name) {
    return QStringLiteral("\"") + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QStringLiteral("\"");
}

// Fills the copy of "lgWrk.mdb", attached as "rebuilt", with the set's tables (main): a table
// the set lacks is dropped from the copy, as the set had none; a table both have keeps the
// current definition (its indexes and triggers, which fill what they keep as the rows arrive)
// with any column of the old one it lacks added; a table only the set has comes as it is.
plat::Result CarryTables(plat::Connection& c, const StepProgress& progress) {
    const QSet<QString> old = TablesOf(c, QStringLiteral("main")), fresh = TablesOf(c, QStringLiteral("rebuilt"));
    plat::Transaction tx(c);
    int step = 1;
    for (const char* t : kCarriedTables) {
        const QString table = QString::fromLatin1(t);
        const QString key = table.toLower();
        plat::Result r;
        if (!old.contains(key)) {
            if (fresh.contains(key)) r = c.Exec(QStringLiteral("DROP TABLE rebuilt.") + Ident(table));
        } else if (!fresh.contains(key)) {
            r = c.Exec(QStringLiteral("CREATE TABLE rebuilt.%1 AS SELECT * FROM main.%1").arg(Ident(table)));
        } else {
            QSet<QString> have;
            for (const Column& col : ColumnsOf(c, QStringLiteral("rebuilt"), table)) have.insert(col.name.toLower());
            QStringList names;
            for (const Column& col : ColumnsOf(c, QStringLiteral("main"), table)) {
                names.append(Ident(col.name));
                if (r && !have.contains(col.name.toLower()))
                    r = c.Exec(QStringLiteral("ALTER TABLE rebuilt.%1 ADD COLUMN %2 %3")
                                   .arg(Ident(table), Ident(col.name), col.type));
            }
            if (r && !names.isEmpty())
                r = c.Exec(QStringLiteral("INSERT INTO rebuilt.%1(%2) SELECT %2 FROM main.%1")
                               .arg(Ident(table), names.join(',')));
        }
        if (!r) return r;
        Report(progress, ++step, 17);
    }
    return tx.Commit();
}

// The statements that create a table as "lgWrk.mdb" has it, with its indexes.
bool TemplateTableSteps(const QString& table, SqlSteps& steps) {
    Query q;
    if (!OpenQueryArgs(
            q, QStringLiteral("lgWrk.mdb"),
            QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL "
                           "ORDER BY type = 'table' DESC"),
            {table}))
        return false;
    if (q->IsEmpty()) return false;
    for (q->First(); !q->Eof(); q->Next()) steps << SqlStep{q->AsString(1), {}};
    return true;
}

// A trimmed text as a number, 0 when it is not one.
int IntOf(const QString& text) { return text.trimmed().toInt(); }

}  // namespace

bool RebuildZtDb(const QString& dbName, const StepProgress& progress) {
    const QString path = NormalizeDbPath(dbName.trimmed());
    if (!QFileInfo::exists(path)) return true;
    const QString work = SysDataDir + QStringLiteral("lgTmp.mdb");
    plat::db::RemoveDbFile(work);
    Report(progress, 0, 17);
    bool ok = false;
    if (plat::db::CopyDbFile(SysDataDir + QStringLiteral("lgWrk.mdb"), work, true)) {
        // Nobody may use the file while its tables are read and its name goes to the new one.
        const int lock = plat::db::AcquireExclusiveDbLock(path);
        if (lock != -1) {
            plat::Connection c;
            plat::Result r = c.Open(path, DbPasswordFor(path), false);
            if (r) r = c.Exec(QStringLiteral("ATTACH DATABASE ? AS rebuilt"), {work});
            if (r) r = CarryTables(c, progress);
            c.Close();
            ok = r && plat::db::ReplaceDbFile(path, work);
        }
        plat::db::ReleaseExclusiveDbLock(path, lock);
    }
    plat::db::RemoveDbFile(work);
    Report(progress, 17, 17);
    return ok;
}

bool ConvertOldTransferDefinitions(const QString& dbPath, SqlSteps& steps) {
    Query mc, dy;
    if (!OpenQuery(mc, dbPath, QStringLiteral("select * from pzjzMcGL")) ||
        !OpenQuery(dy, dbPath, QStringLiteral("select * from pzjzDyGL")))
        return false;
    for (const char* f : {"xh", "bh", "zy", "bz", "toDM", "toFX"})
        if (!mc->HasField(QString::fromLatin1(f))) return false;
    for (const char* f : {"bh", "fromDM", "fromFX"})
        if (!dy->HasField(QString::fromLatin1(f))) return false;
    for (mc->First(); !mc->Eof(); mc->Next()) {
        steps << SqlStep{
            QStringLiteral(
                "INSERT INTO pzAutoMcGL2(xh,bh,LB,zy0,fjs,iWhere,iWhen,beginY,beginM,endY,endM,toKjdm,toKjfx,"
                "toFzdm1,toUseYe) VALUES(?,?,'2',?,0,0,?,0,0,0,0,?,?,0,0)"),
            {mc->AsInteger("xh"), mc->AsInteger("bh"), mc->AsString("zy"), IntOf(mc->AsString("bz")),
             mc->AsString("toDM"), IntOf(mc->AsString("toFX"))}};
    }
    for (dy->First(); !dy->Eof(); dy->Next()) {
        steps << SqlStep{QStringLiteral("INSERT INTO pzAutoDyGL2(bh,fromKjdm,fromKjfx,fromFzdm1) VALUES(?,?,?,0)"),
                         {dy->AsInteger("bh"), dy->AsString("fromDM"), IntOf(dy->AsString("fromFX"))}};
    }
    return true;
}

bool MigrateAutoVoucherTables(const QString& dbName, const StepProgress& progress) {
    const QString path = NormalizeDbPath(dbName.trimmed());
    if (!QFileInfo::exists(path)) return true;
    Report(progress, 0, 5);
    const bool mc2 = TableExists(path, QStringLiteral("pzautoMcGL2")),
               dy2 = TableExists(path, QStringLiteral("pzautoDyGL2"));
    const bool jzMc = TableExists(path, QStringLiteral("pzjzMcGL")),
               jzDy = TableExists(path, QStringLiteral("pzjzDyGL"));
    SqlSteps steps;
    for (const QString& t : {QStringLiteral("pzautoMcGL"), QStringLiteral("pzautoDyGL")})
        if (TableExists(path, t)) steps << SqlStep{QStringLiteral("DROP TABLE ") + t, {}};
    Report(progress, 1, 5);
    if (!mc2 && !TemplateTableSteps(QStringLiteral("pzAutoMcGL2"), steps)) return false;
    if (!dy2 && !TemplateTableSteps(QStringLiteral("pzAutoDyGL2"), steps)) return false;
    Report(progress, 2, 5);
    // The old definitions are converted only into new tables made here; the old tables go only
    // in the transaction that converted them (or beside new tables that were there already).
    if (!mc2 && !dy2 && jzMc && jzDy && !ConvertOldTransferDefinitions(path, steps)) return false;
    Report(progress, 3, 5);
    if (jzMc) steps << SqlStep{QStringLiteral("DROP TABLE pzjzMcGL"), {}};
    if (jzDy) steps << SqlStep{QStringLiteral("DROP TABLE pzjzDyGL"), {}};
    const bool ok = steps.isEmpty() || RunSteps(path, steps).ok;
    Report(progress, 5, 5);
    return ok;
}

namespace {

// The fixed-asset columns of fzkmGL in the order they are added; f_y1 last, so that its
// presence means the whole group is there.
struct NewColumn {
    const char* name;
    const char* type;
};
constexpr NewColumn kAssetColumns[] = {
    {"f_m1", "INTEGER DEFAULT 0"},
    {"f_y2", "INTEGER DEFAULT 0"},
    {"f_m2", "INTEGER DEFAULT 0"},
    {"f_per_per", "REAL DEFAULT 0"},
    {"f_kjdm", "TEXT COLLATE lg DEFAULT ''"},
    {"f_fzdm1", "INTEGER DEFAULT 0"},
    {"f_no", "TEXT COLLATE lg DEFAULT ''"},
    {"f_lb", "TEXT COLLATE lg DEFAULT ''"},
    {"f_firm", "TEXT COLLATE lg DEFAULT ''"},
    {"f_buy_y", "INTEGER DEFAULT 0"},
    {"f_buy_m", "INTEGER DEFAULT 0"},
    {"f_use_y", "INTEGER DEFAULT 0"},
    {"f_resi_v", "REAL DEFAULT 0"},
    {"f_fzdm0", "INTEGER DEFAULT 0"},
    {"f_depart", "TEXT COLLATE lg DEFAULT ''"},
    {"f_deprmode", "TEXT COLLATE lg DEFAULT ''"},
    {"f_addmode", "TEXT COLLATE lg DEFAULT ''"},
    {"f_status", "TEXT COLLATE lg DEFAULT ''"},
    {"f_tmp", "TEXT COLLATE lg DEFAULT ''"},
    {"f_y1", "INTEGER DEFAULT 0"},
};

}  // namespace

bool AlterZtDbColumns(const QString& dbName, const StepProgress& progress) {
    const QString path = NormalizeDbPath(dbName.trimmed());
    if (!QFileInfo::exists(path)) return true;
    // The widths that Jet files had to widen (account codes of 20 bytes) mean nothing to SQLite,
    // which keeps any text whole; only missing columns need adding.
    Report(progress, 0, 5);
    Connection c;
    if (!OpenConnection(c, path)) return false;
    SqlSteps steps;
    if (!FieldExists(c, path, QStringLiteral("fzkmGL"), QStringLiteral("wbMC")))
        steps << SqlStep{QStringLiteral("ALTER TABLE fzkmGL ADD COLUMN wbMC TEXT COLLATE lg DEFAULT ''"), {}};
    if (!FieldExists(c, path, QStringLiteral("fzkmGL"), QStringLiteral("f_y1"))) {
        for (const NewColumn& col : kAssetColumns)
            if (!FieldExists(c, path, QStringLiteral("fzkmGL"), QString::fromLatin1(col.name)))
                steps << SqlStep{QStringLiteral("ALTER TABLE fzkmGL ADD COLUMN %1 %2").arg(col.name, col.type), {}};
    }
    CloseConnection(c);
    Report(progress, 4, 5);
    const bool ok = steps.isEmpty() || RunSteps(path, steps).ok;
    Report(progress, 5, 5);
    return ok;
}

QString WidenedKjgs(const QString& kjgs) {
    if (kjgs == QStringLiteral("4222") || kjgs == QStringLiteral("42222")) return QStringLiteral("42222222");
    if (kjgs == QStringLiteral("4333")) return QStringLiteral("433333");
    if (kjgs == QStringLiteral("32222")) return QStringLiteral("32222222");
    if (kjgs == QStringLiteral("33333")) return QStringLiteral("333333");
    return kjgs;
}

// ---- The upgrade --------------------------------------------------------------------------

namespace {

using SetStep = bool (*)(const QString&, const StepProgress&);

struct Pass {
    bool treatAll = false;  // `upgrade` "9": every set, whatever its bbMode
    QSet<qint64> failed;    // sets for which a pass failed: they keep their bbMode
};

// One pass over the registry: the step on every set below the current format (or every set),
// a message for each that fails. The ids it treated successfully go to *done.
bool RunPass(Pass& state, SetStep step, QList<qint64>* done) {
    Query zt;
    if (!OpenQuery(zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select id,mc,dbname,bbMode from ztGL")))
        return false;
    TfrmProgress* w = ShowProgressWindow(QStringLiteral("正在完成升级的后续工作，请勿中断！"));
    w->SetBar(w->pBar1, 0, zt->RecordCount() + 1);
    bool ok = true;
    int n = 0;
    const StepProgress bar2 = [w](int position, int maximum) { w->SetBar(w->pBar2, position, maximum); };
    for (zt->First(); !zt->Eof(); zt->Next()) {
        w->SetBar(w->pBar1, ++n);
        if (!state.treatAll && zt->AsInteger("bbMode") >= kDataFormat) continue;
        const qint64 id = zt->AsLargeInt("id");
        if (step(zt->AsString("dbname"), bar2)) {
            if (done) done->append(id);
            continue;
        }
        plat::ShowMessage(QStringLiteral("账套【") + zt->AsString("mc") + QStringLiteral("】升级失败！"));
        state.failed.insert(id);
        ok = false;
    }
    w->SetBar(w->pBar1, w->pBar1->maximum());
    FreeProgressWindow();
    return ok;
}

const QString kWbGL2 = QStringLiteral(
    "CREATE TABLE wbGL2 (id INTEGER PRIMARY KEY, mc TEXT COLLATE lg DEFAULT '', year INTEGER DEFAULT 0, "
    "m1 REAL DEFAULT 0.0, m2 REAL DEFAULT 0.0, m3 REAL DEFAULT 0.0, m4 REAL DEFAULT 0.0, m5 REAL DEFAULT 0.0, "
    "m6 REAL DEFAULT 0.0, m7 REAL DEFAULT 0.0, m8 REAL DEFAULT 0.0, m9 REAL DEFAULT 0.0, m10 REAL DEFAULT 0.0, "
    "m11 REAL DEFAULT 0.0, m12 REAL DEFAULT 0.0, bz TEXT COLLATE lg DEFAULT '')");

// Pass 2's change of the system database: the currency table of the current format.
bool UpgradeSystemTables() {
    SqlSteps steps;
    if (TableExists(QStringLiteral("lgSys.mdb"), QStringLiteral("wbGL")))
        steps << SqlStep{QStringLiteral("DROP TABLE wbGL"), {}};
    if (!TableExists(QStringLiteral("lgSys.mdb"), QStringLiteral("wbGL2"))) steps << SqlStep{kWbGL2, {}};
    return steps.isEmpty() || ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"), steps));
}

// Pass 3's change of the registry: bbMode 86 for the sets that every pass treated, and the
// widened code structures, in one transaction.
bool MarkUpgraded(const QList<qint64>& done, const QSet<qint64>& failed) {
    SqlSteps steps;
    for (qint64 id : done)
        if (!failed.contains(id))
            steps << SqlStep{QStringLiteral("UPDATE ztGL SET bbMode=? WHERE id=?"), {kDataFormat, id}};
    Query zt;
    if (!OpenQuery(zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select id,kjgs from ztGL"))) return false;
    for (zt->First(); !zt->Eof(); zt->Next()) {
        const QString kjgs = zt->AsString("kjgs");
        if (WidenedKjgs(kjgs) != kjgs)
            steps << SqlStep{QStringLiteral("UPDATE ztGL SET kjgs=? WHERE id=?"),
                             {WidenedKjgs(kjgs), zt->AsLargeInt("id")}};
    }
    return steps.isEmpty() || ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"), steps));
}

}  // namespace

bool UpgradeDataFormatIfNeeded() {
    const QString ini = DataFormatIniPath();
    const QString upgrade =
        IniReadString(ini, QStringLiteral("general"), QStringLiteral("upgrade"), QStringLiteral("0")).trimmed();
    const QString ver =
        IniReadString(ini, QStringLiteral("general"), QStringLiteral("ver"), QStringLiteral("0")).trimmed();
    if (upgrade == QStringLiteral("0") && ver == kDataFormatVer) return true;
    if (!DbHasStoredProcedure(QStringLiteral("lgWrk.mdb"), QStringLiteral("kmj8"))) {
        plat::ShowMessage(QStringLiteral("您的系统数据[lgWrk.mdb]不正确（可能是由不正确的升级导致的），") + "\n\n" +
                          QStringLiteral("处理方法：") + "\n\n" +
                          QStringLiteral("先用新版本再次升级（将自动解决该问题）。") + "\n" +
                          QStringLiteral("然后再运行财务软件。"));
        return false;
    }
    if (GetRecordCount(QStringLiteral("lgSys.mdb"), QStringLiteral("select id from ztGL")) == 0) {
        IniDeleteKey(ini, QStringLiteral("general"), QStringLiteral("upgrade"));
        return true;
    }
    Pass state;
    state.treatAll = upgrade == QStringLiteral("9");
    const bool p1 = RunPass(state, RebuildZtDb, nullptr);
    bool p2 = RunPass(state, MigrateAutoVoucherTables, nullptr);
    p2 = UpgradeSystemTables() && p2;
    QList<qint64> done;
    bool p3 = RunPass(state, AlterZtDbColumns, &done);
    p3 = MarkUpgraded(done, state.failed) && p3;
    IniDeleteKey(ini, QStringLiteral("general"), QStringLiteral("upgrade"));
    const bool ok = p1 && p2 && p3;
    if (ok) IniWriteString(ini, QStringLiteral("general"), QStringLiteral("ver"), kDataFormatVer);
    return ok;
}

}  // namespace lg
