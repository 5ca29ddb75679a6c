// Legacy .xls workbooks (BIFF, in an OLE compound file): sheet names and cell values. FreeXL,
// which reads them, cannot be mended here and crashes or reads out of bounds on damaged files,
// so it runs in a child process (lgxlsread, staged beside the program) with limits on time and
// memory; the values come back through a pipe. Such a workbook has no formatting here and is
// saved as .xlsx.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "platform/sheet/SheetData.h"
#include "platform/sheet/WriteSeam.h"

namespace plat::sheet {

namespace seam {
namespace {
QString g_reader;
}
ScopedXlsReader::ScopedXlsReader(const QString& program) : m_previous(g_reader) { g_reader = program; }
ScopedXlsReader::~ScopedXlsReader() { g_reader = m_previous; }
}  // namespace seam

namespace {

// FreeXL's error codes (freexl.h), as the reader hands them back; the program itself does not
// link FreeXL.
constexpr int kXlsNotFound = -17;  // FREEXL_BIFF_WORKBOOK_NOT_FOUND
constexpr int kXlsNoMemory = -4;   // FREEXL_INSUFFICIENT_MEMORY

QString Damaged(const QString& file) { return QStringLiteral(".xls 文件已损坏或不完整：") + file; }

QString XlsError(int code, const QString& file) {
    switch (code) {
    case kXlsNotFound: return QStringLiteral("文件中没有工作簿：") + file;
    case kXlsNoMemory: return QStringLiteral("内存不足，无法读取 .xls 文件：") + file;
    default: return Damaged(file);
    }
}

// The reader beside the program's own executable (not looked up in PATH).
QString ReaderProgram() {
    if (!seam::g_reader.isEmpty()) return seam::g_reader;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return QFileInfo(QFile::decodeName(QByteArray(buf, int(n)))).absolutePath() + QStringLiteral("/lgxlsread");
}

// Runs the reader on `file` and collects what it writes; false when it did not end on its own
// with success inside the limits (a crash, a hang, a limit reached, output beyond the limit).
bool RunReader(const QString& program, const QString& file, const Limits& limits, std::string& out) {
    QByteArray exe = QFile::encodeName(program), arg = QFile::encodeName(file);
    char* argv[] = {exe.data(), arg.data(), nullptr};
    char* envp[] = {nullptr};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const rlim_t memory = rlim_t(limits.memory), seconds = rlim_t(limits.seconds);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || dup2(null, 0) < 0 || dup2(fds[1], 1) < 0 || dup2(null, 2) < 0) _exit(127);
        struct rlimit as = {memory, memory}, cpu = {seconds, seconds}, core = {0, 0};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &core);
        execve(exe.constData(), argv, envp);
        _exit(127);
    }
    close(fds[1]);
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = qint64(limits.seconds) * 1000;
    bool ok = true;
    char buf[65536];
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) {
            ok = false;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, int(std::min<qint64>(left, 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) continue;
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (out.size() + size_t(n) > limits.memory) {
            ok = false;
            break;
        }
        out.append(buf, size_t(n));
    }
    close(fds[0]);
    if (!ok) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the reader's records.
class Records {
public:
    explicit Records(std::string_view data) : m_d(data) {}
    bool AtEnd() const { return m_at >= m_d.size(); }
    bool Byte(char& c) { return Take(1) && (c = m_d[m_at - 1], true); }
    bool U16(uint32_t& v) { return Le(2, v); }
    bool U32(uint32_t& v) { return Le(4, v); }
    bool F64(double& v) {
        if (!Take(8)) return false;
        std::memcpy(&v, m_d.data() + m_at - 8, 8);
        return true;
    }
    bool Text(std::string_view& s) {
        uint32_t n;
        if (!U32(n) || !Take(n)) return false;
        s = m_d.substr(m_at - n, n);
        return true;
    }
    bool Expect(std::string_view magic) { return Take(magic.size()) && m_d.substr(0, magic.size()) == magic; }

private:
    bool Take(size_t n) {
        if (m_d.size() - m_at < n) return false;
        m_at += n;
        return true;
    }
    bool Le(int bytes, uint32_t& v) {
        if (!Take(size_t(bytes))) return false;
        v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(m_d[m_at - size_t(bytes) + size_t(i)]);
        return true;
    }
    std::string_view m_d;
    size_t m_at = 0;
};

}  // namespace

Result WorkbookData::LoadXls(const QString& file) {
    budget = LoadBudget();
    const QString program = ReaderProgram();
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return Result::Fail(QStringLiteral("找不到读取 .xls 文件的程序：") + program);
    std::string out;
    if (!RunReader(program, file, budget.limits(), out)) return Result::Fail(Damaged(file));
    Records rec(out);
    if (!rec.Expect("LGXLS1")) return Result::Fail(Damaged(file));
    InitNew();
    SheetData* data = nullptr;
    for (;;) {
        char kind;
        if (!rec.Byte(kind)) return Result::Fail(Damaged(file));
        if (kind == 'E') break;
        if (kind == 'X') {
            uint32_t code;
            return Result::Fail(rec.U32(code) ? XlsError(int32_t(code), file) : Damaged(file));
        }
        if (kind == 'S') {
            std::string_view name;
            if (!rec.Text(name) || !budget.Hold(16 << 10)) return Result::Fail(Damaged(file));
            auto d = std::make_unique<SheetData>();
            d->book = this;
            d->InitNew();
            d->name = name.empty() ? QStringLiteral("Sheet%1").arg(sheets.size() + 1) : FromUtf8(name);
            data = d.get();
            sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(d))));
            continue;
        }
        uint32_t row, col;
        if (!data || (kind != 'N' && kind != 'T') || !rec.U32(row) || !rec.U16(col)) return Result::Fail(Damaged(file));
        Value value;
        uint64_t cost = sizeof(CellData);
        if (kind == 'N') {
            double v;
            if (!rec.F64(v)) return Result::Fail(Damaged(file));
            value = Value::Number(v);
        } else {
            std::string_view text;
            if (!rec.Text(text)) return Result::Fail(Damaged(file));
            value = Value::Text(FromUtf8(text));
            cost += StringTable::Cost(text.size(), 0);
        }
        if (row >= uint32_t(kMaxRows) || col >= uint32_t(kMaxCols)) continue;
        if (!budget.Hold(cost)) return Result::Fail(budget.Error() + "：" + file);
        data->Assign(data->GetCell(int(row) + 1, int(col) + 1), value);
    }
    if (!rec.AtEnd()) return Result::Fail(Damaged(file));
    if (sheets.empty()) return Result::Fail(QStringLiteral(".xls 文件中没有工作表：") + file);
    // Nothing is copied from a .xls file: every part is written anew when it is saved.
    for (auto& s : sheets) s->d->dirty = true;
    return Result::Ok();
}

}  // namespace plat::sheet
