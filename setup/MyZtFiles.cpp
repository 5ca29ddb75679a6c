/*
 * Creates, moves and removes the files of account sets so that an interrupted write can be
 * finished or undone later. A file on its way in or out carries a suffix (kZtAddCreating or
 * kZtDeleting), and a lock on it distinguishes a running write from one that died. The registry
 * decides: RegisterNewZt stages the files, commits the row and then drops the suffix, and
 * FinishInterruptedZtWrites compares leftovers with the rows of ztGL. Folders are joined to names
 * without a separator, so they must end in one.
 */
#include "setup/MyZtFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbFile.h"

namespace lg {

namespace {

QStringList Matching(const QString& folder, const QStringList& patterns) {
    QStringList out;
    for (const QString& name : QDir(folder).entryList(patterns, QDir::Files | QDir::CaseSensitive, QDir::Name))
        out.append(folder + name);
    return out;
}

// Makes the renames in the file's folder durable.
void SyncFolderOf(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// rename replaces an existing target without asking, so callers that must keep such a file look
// for it first, as PutZtFileInPlace does.
bool Rename(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The folders in which sets keep their files.
QStringList ZtFolders() {
    QStringList folders{SysDataDir};
    // When both settings name the same folder it is listed once, so start-up does not scan it
    // twice.
    if (!ReportDir.isEmpty() && ReportDir != SysDataDir) folders << ReportDir;
    return folders;
}

}  // namespace

// The names are exact, without wildcard, so id 1 does not pick up the definition of set 12.
QStringList ZtReportDefinitions(const QString& folder, qint64 id) {
    const QString base = QStringLiteral("报表定义_帐套%1").arg(id);
    return Matching(folder, {base + QStringLiteral(".xlsx"), base + QStringLiteral(".xls")});
}

// The underscore behind the id ends the number: the pattern for set 1 does not match the reports
// of set 12.
QStringList ZtGeneratedReports(const QString& folder, qint64 id) {
    const QString base = QStringLiteral("报表_帐套%1_*").arg(id);
    return Matching(folder, {base + QStringLiteral(".xlsx"), base + QStringLiteral(".xls")});
}

// With 3 and 8, "报表_帐套3_a.xlsx" becomes "报表_帐套8_a.xlsx"; a name without the old set's prefix comes
// back unchanged.
QString RenamedForZt(const QString& name, qint64 oldId, qint64 newId) {
    const QString from = QStringLiteral("报表_帐套%1_").arg(oldId);
    if (!name.startsWith(from)) return name;
    return QStringLiteral("报表_帐套%1_").arg(newId) + name.mid(from.size());
}

void ZtWriteStep() {
    if (ZtWriteStepDone) ZtWriteStepDone();
}

// ---- Held files ---------------------------------------------------------------------------

bool HeldZtFile::MakeIn(const QString& folder, const QString& suffix) {
    // Tries up to 1000 numbers behind the process id until a name is free.
    for (int n = 1; n <= 1000 && m_fd < 0; ++n) {
        m_path = folder + QStringLiteral("ZtAdd_%1_%2").arg(::getpid()).arg(n) + suffix + kZtAddCreating;
        // O_EXCL makes the open fail when the name exists, so no existing file is ever taken over
        // or truncated.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (m_fd < 0) {
        // An empty path marks that there is no file, which turns a later Remove into a no-op.
        m_path.clear();
        return false;
    }
    ::flock(m_fd, LOCK_EX);
    return true;
}

bool HeldZtFile::CopyFrom(const QString& source, const QString& folder, const QString& suffix) {
    if (!MakeIn(folder, suffix)) return false;
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0;
    qint64 copied = 0;
    char block[16384];
    while (ok) {
        const ssize_t n = ::read(in, block, sizeof block);
        // Zero is the end of the source and leaves ok true; a negative count is a read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may accept less than it is given: if it takes 10000 of 16384 bytes, the next round
        // writes the remaining 6384 from offset 10000.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(m_fd, block + done, size_t(n - done));
            ok = w > 0;
            done += qMax<ssize_t>(w, 0);
        }
        copied += n;
        if (ok && ZtAddAfterBlock) ZtAddAfterBlock(m_path, copied);
    }
    if (in >= 0) ::close(in);
    // The contents must be on disk before the file is renamed to a final name, or a crash could
    // leave that name on incomplete data.
    ok = ok && ::fsync(m_fd) == 0;
    if (!ok) Remove();
    return ok;
}

bool HeldZtFile::BackupFrom(const QString& source, const QString& folder) {
    // MakeIn reserves and locks the name first; the backup then goes into that path.
    if (!MakeIn(folder, QStringLiteral(".mdb"))) return false;
    if (plat::db::BackupDbInto(source, m_path)) return true;
    Remove();
    return false;
}

bool HeldZtFile::Hold(const QString& path) {
    // Drops any file held before, so the object never leaks a descriptor.
    Release();
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
    // LOCK_NB returns at once instead of waiting; a failure means that another holder is still
    // working on the file.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        Release();
        return false;
    }
    m_path = path;
    return true;
}

bool HeldZtFile::MoveTo(const QString& path) {
    // On failure the path stays as it was, so a later Remove still finds the file.
    if (!Rename(m_path, path)) return false;
    m_path = path;
    SyncFolderOf(path);
    return true;
}

void HeldZtFile::Remove() {
    if (m_path.isEmpty()) return;
    // The file is deleted while its lock is still held; the descriptor is closed last.
    plat::db::RemoveDbFile(m_path);
    SyncFolderOf(m_path);
    m_path.clear();
    Release();
}

// Closing the descriptor gives up the lock; the file and the remembered path stay.
void HeldZtFile::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

// ---- Registering a new set ----------------------------------------------------------------

NewZtResult RegisterNewZt(const QString& insertSql, const QVariantList& values, std::vector<NewZtFile>& files,
                          const std::function<void(NewZtStep, const NewZtFile*)>& after) {
    NewZtResult out;
    auto done = [&](NewZtStep at, const NewZtFile* file) {
        if (after) after(at, file);
        ZtWriteStep();
    };
    // Works at any stage before the commit, since each file knows its current path and removing it
    // twice does nothing.
    auto dropFiles = [&] {
        for (NewZtFile& f : files) f.work->Remove();
    };
    Connection sys;
    if (!OpenConnection(sys, QStringLiteral("lgSys.mdb"))) {
        dropFiles();
        return out;
    }
    plat::Transaction tx(*sys);
    // Without an active transaction nothing is inserted, and Commit is called only for its result.
    plat::Result r = tx.Active() ? sys->Exec(insertSql, values) : tx.Commit();
    const qint64 id = r ? sys->LastInsertId() : 0;
    // The id exists only after the insert, so a second statement in the same transaction writes
    // the names: id 12 gives "lg12.mdb" and "报表定义_帐套12.xlsx".
    if (r)
        r = sys->Exec(QStringLiteral("UPDATE ztGL SET dbname=?, bbXls=? WHERE id=?"),
                      {QStringLiteral("lg%1.mdb").arg(id), QStringLiteral("报表定义_帐套%1.xlsx").arg(id), id});
    if (!r) {
        out.error = r.error;
        dropFiles();
        return out;
    }
    done(NewZtStep::Registered, nullptr);
    for (NewZtFile& f : files) {
        if (!f.work->Made()) continue;
        const QString target = f.folder + f.name(id);
        // A staged file of the same name counts as taken too, because the rename would overwrite
        // it.
        if (QFileInfo::exists(target) || QFileInfo::exists(target + kZtAddCreating)) {
            // Books that are already there stop the registration, while for other files the
            // existing one is kept and the new one dropped.
            if (f.books) {
                out.outcome = NewZtResult::NameTaken;
                out.taken = f.name(id);
                dropFiles();
                return out;
            }
            f.work->Remove();  // what is there already stays
            continue;
        }
        // Staging comes before the commit: once the row is there, only a rename within the folder
        // remains, which start-up can do as well.
        if (!f.work->MoveTo(target + kZtAddCreating)) {
            dropFiles();
            return out;
        }
        done(NewZtStep::Staged, &f);
    }
    // Up to here every return leaves the transaction uncommitted and removes the new files.
    if (r = tx.Commit(); !r) {
        out.error = r.error;
        dropFiles();
        return out;
    }
    out.id = id;
    done(NewZtStep::Committed, nullptr);
    // From here on the set exists; a file that cannot be put in place now is put there at the next
    // start-up.
    bool placed = true;
    for (NewZtFile& f : files) {
        if (!f.work->Made()) continue;
        const bool here = PutZtFileInPlace(f.work->Path());
        // Release and not Remove: the file now belongs to the set, or waits under its staged name
        // for start-up.
        f.work->Release();
        if (!here) {
            placed = false;
            continue;
        }
        done(NewZtStep::InPlace, &f);
    }
    // Failed can come with out.id set, which means that the set is registered but a file still
    // waits to be put in place.
    out.outcome = placed ? NewZtResult::Registered : NewZtResult::Failed;
    return out;
}

// ---- Start-up -----------------------------------------------------------------------------

bool RegisteredZtFiles(QSet<QString>& names, QSet<qint64>& ids) {
    plat::Connection c;
    const QString path = NormalizeDbPath(QStringLiteral("lgSys.mdb"));
    // False means the registry could not be read, which the caller must not mistake for a registry
    // without sets.
    if (!c.Open(path, DbPasswordFor(path))) return false;
    plat::Dataset rows;
    if (!rows.Open(c, QStringLiteral("select id, dbname, bbXls from ztGL"))) return false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString db = rows.AsString("dbname").trimmed();
        names.insert(db);
        // The placeholder's name is recorded but not its id, so files carrying that id do not
        // count as registered.
        if (db == QStringLiteral("tmp.mdb")) continue;  // a row that never got its files
        names.insert(rows.AsString("bbXls").trimmed());
        ids.insert(rows.AsLargeInt("id"));
    }
    // A row with a blank field must not make the empty name count as registered.
    names.remove(QString());
    return true;
}

bool IsRegisteredZtFile(const QString& name, const QSet<QString>& names, const QSet<qint64>& ids) {
    if (names.contains(name)) return true;
    // Generated reports are not named in the registry, so they are recognised by the id in their
    // name: "报表_帐套12_a.xlsx" yields 12 in the second group, a report definition in the first.
    static const QRegularExpression byId(QStringLiteral("^(?:报表定义_帐套(\\d+)\\.|报表_帐套(\\d+)_)"));
    const QRegularExpressionMatch m = byId.match(name);
    if (!m.hasMatch()) return false;
    const QString id = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return ids.contains(id.toLongLong());
}

bool PutZtFileInPlace(const QString& staged) {
    const QString target = staged.chopped(kZtAddCreating.size());
    // A file already under the final name wins and the staged one is discarded.
    if (QFile::exists(target)) plat::db::RemoveDbFile(staged);
    else if (!Rename(staged, target)) return false;
    SyncFolderOf(target);
    return !QFile::exists(staged);
}

void FinishInterruptedZtWrites() {
    if (SysDataDir.isEmpty()) return;
    QSet<QString> names;
    QSet<qint64> ids;
    // Going on without the registry would make every leftover look unregistered and delete it.
    if (!RegisteredZtFiles(names, ids)) return;
    // A registry row still naming the placeholder was never given its files.
    if (names.contains(QStringLiteral("tmp.mdb")))
        ExecCommand(QStringLiteral("lgSys.mdb"), QStringLiteral("DELETE FROM ztGL WHERE trim(dbname) = 'tmp.mdb'"));
    for (const QString& folder : ZtFolders()) {
        const QStringList left =
            QDir(folder).entryList({QStringLiteral("*") + kZtAddCreating, QStringLiteral("*") + kZtDeleting},
                                   QDir::Files | QDir::Hidden | QDir::CaseSensitive);
        for (const QString& name : left) {
            HeldZtFile file;
            // A write that still runs holds its files.
            if (!file.Hold(folder + name)) continue;
            const bool creating = name.endsWith(kZtAddCreating);
            const QString original = name.chopped((creating ? kZtAddCreating : kZtDeleting).size());
            // The suffix is cut off first, so the test asks about the final name. Registered files
            // are put in place or moved back; the rest are removed.
            const bool registered = IsRegisteredZtFile(original, names, ids);
            if (creating && registered) {
                PutZtFileInPlace(folder + name);
            } else if (!creating && registered) {
                // The deletion never committed: the set keeps its file.
                if (!QFileInfo::exists(folder + original)) file.MoveTo(folder + original);
            } else {
                file.Remove();
                // Finishes a deletion that got past its row: the original is gone, and what lay
                // beside the database goes too, as at the end of DeleteZt.
                if (!creating && !QFileInfo::exists(folder + original)) plat::db::RemoveDbFile(folder + original);
            }
        }
    }
}

}  // namespace lg
