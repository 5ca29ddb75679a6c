// Writing and reading a large workbook: 100,000 rows of 10 cells (five texts, five amounts with
// "#,##0.00"). Writing is measured against libxlsxwriter in constant-memory mode writing the same
// cells, reading against openpyxl in read-only mode reading the same file. Each run happens in a
// child process, so that its peak memory is its own. Prints the ratios and the peaks.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/sheet/Workbook.h"

namespace {

constexpr int kRows = 100000;
constexpr int kTextCols = 5;
constexpr int kAmountCols = 5;

const char* const kAccounts[] = {"1001 库存现金",     "1002 银行存款", "1122 应收账款", "2202 应付账款",
                                 "6001 主营业务收入", "6602 管理费用", "2221 应交税费", "1405 库存商品"};
const char* const kNames[] = {"华北公司", "东方商贸", "王小明", "李强", "远大建材", "北京分部", "新星电子"};

std::string TextOf(int row, int col) {
    switch (col) {
    case 0: return "记-" + std::to_string(row % 2000 + 1);
    case 1: return kAccounts[row % 8];
    case 2: return "摘要：收到第" + std::to_string(row) + "笔货款";
    case 3: return kNames[row % 7];
    default: return "2024-" + std::to_string(row % 12 + 1) + "-" + std::to_string(row % 28 + 1);
    }
}
double AmountOf(int row, int col) { return (row * 37 + col * 101) % 1000000 / 100.0; }

// Peak resident memory of this process so far, in KiB.
long PeakKiB() {
    std::ifstream s("/proc/self/status");
    std::string line;
    while (std::getline(s, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Run {
    double seconds = 0;
    long peakKiB = 0;  // above the peak of a run that does nothing
    bool ok = false;
};

std::string g_self;
QString g_dir;

// Runs one job in a fresh process of this program, so that its peak memory is its own.
Run InChild(const char* job) {
    QProcess p;
    p.start(QString::fromStdString(g_self), {QStringLiteral("--job=") + job, g_dir});
    Run r;
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return r;
    QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 2) return r;
    r.seconds = f[0].toDouble();
    r.peakKiB = f[1].toLong();
    r.ok = true;
    return r;
}

QString OursFile() { return g_dir + "/ours.xlsx"; }
QString TheirsFile() { return g_dir + "/xlsxwriter.xlsx"; }

bool WriteOurs() {
    using namespace plat::sheet;
    Workbook wb;
    Sheet& s = wb.SheetAt(1);
    Style amount;
    amount.numberFormat = kAmountFormat;
    const StyleId a = wb.Intern(amount);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kTextCols; ++c) s.SetText(r + 1, c + 1, QString::fromStdString(TextOf(r, c)), 0);
        for (int c = 0; c < kAmountCols; ++c) s.SetNumber(r + 1, kTextCols + c + 1, AmountOf(r, c), a);
    }
    return wb.SaveAs(OursFile()).ok;
}

bool WriteXlsxwriter() {
    lxw_workbook_options opts = {};
    opts.constant_memory = LXW_TRUE;
    QByteArray path = QFile::encodeName(TheirsFile());
    lxw_workbook* wb = workbook_new_opt(path.constData(), &opts);
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* fmt = workbook_add_format(wb);
    format_set_num_format(fmt, "#,##0.00");
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kTextCols; ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), TextOf(r, c).c_str(), nullptr);
        for (int c = 0; c < kAmountCols; ++c)
            worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(kTextCols + c), AmountOf(r, c), fmt);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool ReadOurs() {
    using namespace plat::sheet;
    Workbook wb;
    if (!wb.Load(OursFile()).ok) return false;
    Sheet& s = wb.SheetAt(1);
    UsedRange u = s.Used();
    size_t chars = 0;
    double sum = 0;
    for (int r = u.firstRow; r <= u.lastRow; ++r)
        for (int c = u.firstCol; c <= u.lastCol; ++c) {
            Value v = s.CellValue(r, c);
            if (v.type == ValueType::Text) chars += size_t(v.text.size());
            else sum += v.number;
        }
    benchmark::DoNotOptimize(chars);
    benchmark::DoNotOptimize(sum);
    return u.RowCount() == kRows && u.ColCount() == kTextCols + kAmountCols;
}

// openpyxl times itself, so the interpreter's start-up is not counted against it.
Run ReadOpenpyxl() {
    QProcess p;
    p.start("/usr/bin/python3", {"-c", R"PY(
import sys, time, resource
import openpyxl
t0 = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
n = 0
for row in wb.active.iter_rows(values_only=True):
    for v in row:
        n += 1
secs = time.perf_counter() - t0
print(secs, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, n)
)PY",
                                 OursFile()});
    Run r;
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return r;
    QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 3) return r;
    r.seconds = f[0].toDouble();
    r.peakKiB = f[1].toLong();  // the whole interpreter's peak
    r.ok = f[2].toLong() == long(kRows) * (kTextCols + kAmountCols);
    return r;
}

std::map<std::string, std::vector<Run>> g_runs;

void Record(benchmark::State& state, const std::string& name, const Run& r) {
    if (!r.ok) {
        state.SkipWithError("run failed");
        return;
    }
    state.SetIterationTime(r.seconds);
    g_runs[name].push_back(r);
    state.counters["peak_MiB"] = double(r.peakKiB) / 1024;
}

long g_idleKiB = 0;

Run Above(Run r) {
    r.peakKiB -= g_idleKiB;
    return r;
}

void BM_WriteOurs(benchmark::State& state) {
    for (auto _ : state) Record(state, "write/ours", Above(InChild("write-ours")));
}
void BM_WriteXlsxwriter(benchmark::State& state) {
    for (auto _ : state) Record(state, "write/xlsxwriter", Above(InChild("write-xlsxwriter")));
}
void BM_ReadOurs(benchmark::State& state) {
    for (auto _ : state) Record(state, "read/ours", Above(InChild("read-ours")));
}
void BM_ReadOpenpyxl(benchmark::State& state) {
    for (auto _ : state) Record(state, "read/openpyxl", ReadOpenpyxl());
}

BENCHMARK(BM_WriteXlsxwriter)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOurs)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOurs)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOpenpyxl)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

Run Median(const std::vector<Run>& v) {
    if (v.empty()) return {};
    std::vector<Run> s = v;
    std::sort(s.begin(), s.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    Run m = s[s.size() / 2];
    for (const Run& r : v) m.peakKiB = std::max(m.peakKiB, r.peakKiB);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    g_self = argv[0];
    if (argc == 3 && std::string(argv[1]).rfind("--job=", 0) == 0) {
        // A child: one job on the file in the folder given, then its time and peak.
        const std::string job = std::string(argv[1]).substr(6);
        g_dir = QString::fromLocal8Bit(argv[2]);
        auto t0 = std::chrono::steady_clock::now();
        bool ok = job == "none"               ? true
                  : job == "write-ours"       ? WriteOurs()
                  : job == "write-xlsxwriter" ? WriteXlsxwriter()
                                              : ReadOurs();
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%.6f %ld\n", secs, PeakKiB());
        return ok ? 0 : 1;
    }
    QTemporaryDir dir;
    g_dir = dir.path();
    // The file openpyxl and our reader read is written first, outside the measurements.
    if (!InChild("write-ours").ok) {
        std::fprintf(stderr, "could not write the workbook\n");
        return 1;
    }
    g_idleKiB = InChild("none").peakKiB;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Run wo = Median(g_runs["write/ours"]), wx = Median(g_runs["write/xlsxwriter"]);
    Run ro = Median(g_runs["read/ours"]), rp = Median(g_runs["read/openpyxl"]);
    std::printf("\n%d rows x %d cells\n", kRows, kTextCols + kAmountCols);
    std::printf(
        "write: ours %.3f s, libxlsxwriter (constant memory) %.3f s: ours takes %.2f times as long (goal: at most 2)\n",
        wo.seconds, wx.seconds, wx.seconds > 0 ? wo.seconds / wx.seconds : 0.0);
    std::printf("read:  ours %.3f s, openpyxl (read-only) %.3f s: ours is %.1f times as fast (goal: at least 5)\n",
                ro.seconds, rp.seconds, ro.seconds > 0 ? rp.seconds / ro.seconds : 0.0);
    std::printf(
        "peak memory: write ours %.1f MiB, libxlsxwriter %.1f MiB; read ours %.1f MiB, openpyxl %.1f MiB (whole "
        "interpreter)\n",
        wo.peakKiB / 1024.0, wx.peakKiB / 1024.0, ro.peakKiB / 1024.0, rp.peakKiB / 1024.0);
    return 0;
}
