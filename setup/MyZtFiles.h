#pragma once
// The files of an account set beside its database, named from its registry row: the report
// definition "报表定义_帐套<id>" in SysDataDir and the generated reports "报表_帐套<id>_*" in
// ReportDir. Workbooks the system writes are ".xlsx"; those of an older installation ".xls".
//
// Creating, copying, receiving and deleting a set change the registry and these files together,
// so that a program that dies half-way leaves either the set as it was or the set complete:
// - a new set's files are made complete under work names of their own, held with an exclusive
//   flock; one registry transaction then inserts the row, renames the files to their final names
//   with ".creating" behind, and commits; after the commit they are put in place;
// - a deletion holds the set's files and renames them with ".deleting" behind, then removes the
//   row; after the commit the files are removed.
// Start-up (FinishInterruptedZtWrites) finishes or undoes what such a write left, by what the
// registry holds: a file of a registered set is put (back) in place, any other goes.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace lg {

// The report-definition workbooks of set id in the folder that exist (either extension).
QStringList ZtReportDefinitions(const QString& folder, qint64 id);
// The generated reports of set id in the folder: "报表_帐套" + id + "_" + anything, so that the
// reports of set 12 are never those of set 1.
QStringList ZtGeneratedReports(const QString& folder, qint64 id);
// A generated report's name for another set: its prefix "报表_帐套" + oldId + "_" becomes that of
// newId; the rest of the name (the period, which may hold the same digits) stays.
QString RenamedForZt(const QString& name, qint64 oldId, qint64 newId);

// The suffixes of a set's files while a creation or a deletion is under way.
inline const QString kZtAddCreating = QStringLiteral(".creating");
inline const QString kZtDeleting = QStringLiteral(".deleting");

// Test hooks: during a file copy after each block written, with the file's present path and the
// bytes copied so far; after each write step of a copy, a receive or a deletion.
inline std::function<void(const QString& path, qint64 copied)> ZtAddAfterBlock;
inline std::function<void()> ZtWriteStepDone;
void ZtWriteStep();

// A file of a set being written, held with an exclusive flock until the write ends (renames
// included), so that another program's start-up leaves it alone. Renames are synced to disk.
class HeldZtFile {
public:
    HeldZtFile() = default;
    HeldZtFile(const HeldZtFile&) = delete;
    HeldZtFile& operator=(const HeldZtFile&) = delete;
    ~HeldZtFile() { Release(); }

    bool Made() const { return m_fd >= 0; }
    QString Path() const { return m_path; }

    // A new file in the folder named "ZtAdd_<process>_<n>" + suffix + ".creating", holding a byte
    // copy of source (CopyFrom) or the online backup of the database source (BackupFrom), written
    // through to the disk; false (nothing left) when that cannot be done.
    bool CopyFrom(const QString& source, const QString& folder, const QString& suffix);
    bool BackupFrom(const QString& source, const QString& folder);
    // Holds a file that is there; false when it cannot be opened or another write holds it.
    bool Hold(const QString& path);
    // Renames the file, keeping it held.
    bool MoveTo(const QString& path);
    // Removes the file under its present name, with what the database layer kept beside it.
    void Remove();
    void Release();

private:
    bool MakeIn(const QString& folder, const QString& suffix);
    QString m_path;
    int m_fd = -1;
};

// A file of a new set made under a work name, and its name once the set has its id.
struct NewZtFile {
    std::unique_ptr<HeldZtFile> work;
    QString folder;                       // SysDataDir or ReportDir
    std::function<QString(qint64)> name;  // "lg<id>.mdb" and so on
    bool books = false;                   // the set's database: a taken name refuses the set
};

// What RegisterNewZt came to.
struct NewZtResult {
    enum { Registered, NameTaken, Failed } outcome = Failed;
    qint64 id = 0;
    QString taken;  // NameTaken: the database name that is there already
    QString error;  // Failed: the database's message, when it gave one
};
// Registers a new set with its files: in one transaction of "lgSys.mdb" the row is inserted
// (insertSql with values, its dbname the placeholder "tmp.mdb"), given dbname "lg<id>.mdb" and
// bbXls "报表定义_帐套<id>.xlsx", and the files staged under their names; then the commit, and
// the files are put in place. A file other than the books whose name is taken is left out. When
// it fails before the commit, neither the row nor a file of the set is left.
// after, when given, hears of each step as it is done (with the file it concerns).
enum class NewZtStep { Registered, Staged, Committed, InPlace };
NewZtResult RegisterNewZt(const QString& insertSql, const QVariantList& values, std::vector<NewZtFile>& files,
                          const std::function<void(NewZtStep, const NewZtFile*)>& after = {});

// The registry's file names (dbname and bbXls of every row, trimmed) and its ids, read without a
// message; false when the registry cannot be read.
bool RegisteredZtFiles(QSet<QString>& names, QSet<qint64>& ids);
// Whether a file name in SysDataDir or ReportDir belongs to a registered set: a name the registry
// holds, or a report definition or generated report named with a registered id.
bool IsRegisteredZtFile(const QString& name, const QSet<QString>& names, const QSet<qint64>& ids);
// Puts a staged file ("<name>.creating") of a registered set in place; a file already in place
// stays and the staged one goes. False when the staged file is still there.
bool PutZtFileInPlace(const QString& staged);

// Start-up: what interrupted creations, copies, receives and deletions left in SysDataDir and
// ReportDir. A registry row that still names the placeholder "tmp.mdb" goes. The staged files of
// registered sets are put in place and those of deleted sets put back; every other file of such a
// write is removed. The files of a write that still runs (in another program) are left alone.
// Nothing happens when the registry cannot be read.
void FinishInterruptedZtWrites();

}  // namespace lg
