#include "platform/db/DbFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/Dataset.h"
#include "platform/db/LockFile.h"

namespace plat::db {
namespace {

bool FsyncPath(const QString& path, bool directory) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The compacted copy of the file in workPath, checked; the engine's text when there is none.
Result CompactedCopy(const QString& path, const QString& password, const QString& workPath) {
    Connection src;
    if (Result r = src.Open(path, password, false); !r) return r;
    if (Result r = src.Exec(QStringLiteral("VACUUM INTO ?"), {workPath}); !r) return r;
    src.Close();
    // The copy must open with the same password and pass the engine's own check.
    Connection copy;
    Dataset check;
    if (Result r = copy.Open(workPath, password, false); !r) return r;
    if (Result r = check.Open(copy, QStringLiteral("PRAGMA integrity_check")); !r) return r;
    if (check.AsString(0) != QStringLiteral("ok"))
        return Result::Fail(QStringLiteral("无法识别的数据库格式 '%1'。").arg(workPath));
    return Result::Ok();
}

// Puts the work file in the file's place, keeping the file's permissions, durably.
bool ReplaceFile(const QString& path, const QString& workPath) {
    const QByteArray from = QFile::encodeName(workPath), to = QFile::encodeName(path);
    struct stat st {};
    if (::stat(to.constData(), &st) != 0 || ::chmod(from.constData(), st.st_mode & 07777) != 0) return false;
    if (!FsyncPath(workPath, false) || ::rename(from.constData(), to.constData()) != 0) return false;
    FsyncPath(QFileInfo(path).absolutePath(), true);
    return true;
}

// The work file of a copy: beside its target, so that the rename into place stays on one file
// system, and named so that no pattern of the system's files matches it.
QString WorkName(const QString& to) { return to + QStringLiteral(".copying"); }

// Puts a finished copy at its target: replacing, or refusing a target that exists (link fails
// then, and the test and the placing are one step).
Result PlaceCopy(const QString& work, const QString& to, bool replace, mode_t mode) {
    const QByteArray w = QFile::encodeName(work), t = QFile::encodeName(to);
    Result r;
    if (::chmod(w.constData(), mode & 07777) != 0 || !FsyncPath(work, false)) {
        r = Result::Fail(QStringLiteral("不能写入文件 '%1'。").arg(to));
    } else if (replace ? ::rename(w.constData(), t.constData()) != 0 : ::link(w.constData(), t.constData()) != 0) {
        r = Result::Fail(errno == EEXIST ? QStringLiteral("文件 '%1' 已经存在。").arg(to)
                                         : QStringLiteral("不能写入文件 '%1'。").arg(to));
    }
    ::unlink(w.constData());
    if (r) FsyncPath(QFileInfo(to).absolutePath(), true);
    return r;
}

Result SourceMode(const QString& from, mode_t& mode) {
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return Result::Fail(QStringLiteral("找不到文件 '%1'。").arg(from));
    mode = st.st_mode | S_IRUSR | S_IWUSR;
    return Result::Ok();
}

// The online backup of from into the new file work, in one step: the source is read under one
// read lock, so the copy holds exactly one committed state.
Result BackupInto(const QString& from, const QString& work) {
    sqlite3 *src = nullptr, *dst = nullptr;
    int rc = sqlite3_open_v2(
        QFile::encodeName(from).constData(), &src,
        (IsDbFileReadOnly(from) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(src, BusyTimeout());
        rc = sqlite3_open_v2(QFile::encodeName(work).constData(), &dst,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    QString error;
    if (rc == SQLITE_OK) {
        sqlite3_exec(dst, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            rc = sqlite3_backup_step(b, -1);
            const int finished = sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE) rc = finished;
        } else {
            rc = sqlite3_errcode(dst);
        }
    }
    if (rc != SQLITE_OK) {
        error = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED
                    ? QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(from)
                    : QString::fromUtf8(sqlite3_errstr(rc)) + QStringLiteral(" '%1'").arg(from);
    }
    sqlite3_close_v2(dst);
    sqlite3_close_v2(src);
    return error.isEmpty() ? Result::Ok() : Result::Fail(error);
}

}  // namespace

Result CopyDbFile(const QString& from, const QString& to, bool replace) {
    mode_t mode = 0;
    if (Result r = SourceMode(from, mode); !r) return r;
    if (!replace && QFileInfo::exists(to)) return Result::Fail(QStringLiteral("文件 '%1' 已经存在。").arg(to));
    const QString work = WorkName(to);
    RemoveDbFile(work);
    // A reference on the source's lock file keeps compaction from replacing it meanwhile.
    const LockResult lock = AcquireDbLock(from);
    if (lock == LockResult::InUse) return Result::Fail(QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(from));
    Result r = BackupInto(from, work);
    if (lock == LockResult::Held) ReleaseDbLock(from);
    if (r) r = PlaceCopy(work, to, replace, mode);
    RemoveDbFile(work);
    return r;
}

Result BackupDbInto(const QString& from, const QString& to) {
    mode_t mode = 0;
    if (Result r = SourceMode(from, mode); !r) return r;
    const LockResult lock = AcquireDbLock(from);
    if (lock == LockResult::InUse) return Result::Fail(QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(from));
    Result r = BackupInto(from, to);
    if (lock == LockResult::Held) ReleaseDbLock(from);
    if (r && (::chmod(QFile::encodeName(to).constData(), mode & 07777) != 0 || !FsyncPath(to, false)))
        r = Result::Fail(QStringLiteral("不能写入文件 '%1'。").arg(to));
    // What the engine kept beside the copy while writing it goes with it.
    QFile::remove(to + QStringLiteral("-journal"));
    return r;
}

Result CopyPlainFile(const QString& from, const QString& to, bool replace) {
    mode_t mode = 0;
    if (Result r = SourceMode(from, mode); !r) return r;
    if (!replace && QFileInfo::exists(to)) return Result::Fail(QStringLiteral("文件 '%1' 已经存在。").arg(to));
    const QString work = WorkName(to);
    QFile::remove(work);
    if (!QFile::copy(from, work)) {
        QFile::remove(work);
        return Result::Fail(QStringLiteral("不能写入文件 '%1'。").arg(to));
    }
    // The owner's own mode, not the writable one that a database copy needs.
    struct stat st {};
    ::stat(QFile::encodeName(from).constData(), &st);
    return PlaceCopy(work, to, replace, st.st_mode);
}

bool IsDbFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

Result ReplaceDbFile(const QString& path, const QString& workPath) {
    if (!ReplaceFile(path, workPath)) return Result::Fail(QStringLiteral("不能用重建的文件替换 '%1'。").arg(path));
    return Result::Ok();
}

void RemoveDbFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!IsDbFileInUse(path)) QFile::remove(LockFilePath(path));
}

Result CompactDbFile(const QString& path, const QString& password, const QString& workPath) {
    QFile::remove(workPath);
    // Nobody may have the file open while it is replaced; the exclusive lock keeps others out
    // until the compacted copy is in place.
    const int lock = AcquireExclusiveDbLock(path);
    Result r;
    if (lock == -1) {
        r = Result::Fail(QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(path));
    } else if (IsDbFileReadOnly(path)) {
        r = Result::Fail(QStringLiteral("不能更新。数据库或对象为只读。"));
    } else {
        r = CompactedCopy(path, password, workPath);
        if (r && !ReplaceFile(path, workPath))
            r = Result::Fail(QStringLiteral("不能把压缩后的文件替换原文件 '%1'。").arg(path));
    }
    ReleaseExclusiveDbLock(path, lock);
    if (!r) QFile::remove(workPath);
    return r;
}

}  // namespace plat::db
