#include "platform/db/DbFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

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
