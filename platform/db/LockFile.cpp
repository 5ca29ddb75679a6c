#include "platform/db/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <cerrno>

#include "platform/db/Dataset.h"

namespace plat {

QString LockFilePath(const QString& dbPath) {
    const qsizetype slash = dbPath.lastIndexOf('/');
    const qsizetype dot = dbPath.lastIndexOf('.');
    if (dot > slash + 1) return dbPath.left(dot) + QStringLiteral(".ldb");
    return dbPath + QStringLiteral(".ldb");
}

namespace db {
namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

QHash<QString, Held>& Registry() {
    static QHash<QString, Held> r;
    return r;
}

QString Key(const QString& dbPath) {
    const QString canonical = QFileInfo(dbPath).canonicalFilePath();
    return canonical.isEmpty() ? dbPath : canonical;
}

// Opens (creating) the lock file and takes the lock; retries when the file it locked was
// removed or replaced meanwhile, so the lock always sits on the file that the path names.
// -1 with errno EWOULDBLOCK when the lock is taken, other errno when no file can be made.
int LockOpen(const QByteArray& path, int op) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        if (::flock(fd, op | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            errno = e;
            return -1;
        }
        struct stat a {
        }, b{};
        if (::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

LockResult AcquireDbLock(const QString& dbPath) {
    const QString key = Key(dbPath);
    auto it = Registry().find(key);
    if (it != Registry().end()) {
        ++it->count;
        return LockResult::Held;
    }
    const QByteArray path = QFile::encodeName(LockFilePath(key));
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int fd = LockOpen(path, LOCK_SH);
        if (fd >= 0) {
            Registry().insert(key, Held{fd, 1});
            return LockResult::Held;
        }
        if (errno != EWOULDBLOCK && errno != EAGAIN) return LockResult::NoLockFile;
        if (t.elapsed() > BusyTimeout()) return LockResult::InUse;
        QThread::msleep(20);
    }
}

void ReleaseDbLock(const QString& dbPath) {
    const QString key = Key(dbPath);
    auto it = Registry().find(key);
    if (it == Registry().end()) return;
    if (--it->count > 0) return;
    const int fd = it->fd;
    Registry().erase(it);
    // Remove the file only when nobody else holds it; holding it exclusively while removing
    // makes a process that opened it meanwhile retry on a fresh file.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(QFile::encodeName(LockFilePath(key)).constData());
    ::close(fd);
}

int AcquireExclusiveDbLock(const QString& dbPath) {
    const QString key = Key(dbPath);
    if (Registry().contains(key)) return -1;
    const int fd = LockOpen(QFile::encodeName(LockFilePath(key)), LOCK_EX);
    if (fd >= 0) return fd;
    // No lock file can be made (read-only folder): nobody can be using the file through us.
    return errno == EWOULDBLOCK || errno == EAGAIN ? -1 : -2;
}

void ReleaseExclusiveDbLock(const QString& dbPath, int handle) {
    if (handle < 0) return;
    ::unlink(QFile::encodeName(LockFilePath(Key(dbPath))).constData());
    ::close(handle);
}

}  // namespace db

bool IsDbFileInUse(const QString& dbPath) {
    const QString key = db::Key(dbPath);
    if (db::Registry().contains(key)) return true;
    const int fd = ::open(QFile::encodeName(LockFilePath(key)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

}  // namespace plat
