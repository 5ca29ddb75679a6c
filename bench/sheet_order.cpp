// Loading a workbook costs the same whatever the order of its rows and cells and however its text
// is cut, in one run:
//  1. 200,000 rows in descending order against the same rows ascending;
//  2. 1,000 rows of 1,000 cells in descending column order against ascending;
//  3. one text of 48 MB in one cell against eight times one text of 6 MB (both beyond the caches).
// Each ratio must stay within 3 (a load that rescans or inserts at the front grows with the square
// of the size and is far beyond it: 8 for the text). Each side runs several times, alternating, and the fastest
// run counts. Prints the ratios.
#include <malloc.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/sheet/Workbook.h"
#include "tests/platform/sheet/ZipParts.h"

namespace {

double Seconds(const std::function<void()>& f) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}

// A workbook of the layer's with its one worksheet's rows replaced by `rows`.
bool Make(const QString& path, const QByteArray& rows) {
    const QString seed = path + ".seed.xlsx";
    plat::sheet::Workbook wb;
    wb.SheetAt(1).SetText(1, 1, "x");
    if (!wb.SaveAs(seed).ok) return false;
    lgtest::ZipParts parts = lgtest::ReadZipParts(seed);
    QByteArray* sheet = lgtest::FindPart(parts, "xl/worksheets/sheet1.xml");
    if (!sheet) return false;
    const int a = sheet->indexOf("<sheetData>") + 11, b = sheet->indexOf("</sheetData>");
    sheet->replace(a, b - a, rows);
    return lgtest::WriteZipParts(path, parts);
}

QByteArray Cell(int row, int col, const QByteArray& inner) {
    return "<c r=\"" + plat::sheet::CellName(row, col).toUtf8() + "\"" + inner + "</c>";
}

QByteArray Rows(int rows, int cols, bool rowsDown, bool colsDown) {
    QByteArray out;
    for (int i = 0; i < rows; ++i) {
        const int r = rowsDown ? rows - i : i + 1;
        out += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int j = 0; j < cols; ++j) {
            const int c = colsDown ? cols - j : j + 1;
            out += Cell(r, c, "><v>" + QByteArray::number(r * 7 + c) + "</v>");
        }
        out += "</row>";
    }
    return out;
}

QByteArray Texts(int cells, int bytes) {
    QByteArray out;
    for (int i = 0; i < cells; ++i)
        out += "<row r=\"" + QByteArray::number(i + 1) + "\">" +
               Cell(i + 1, 1, " t=\"inlineStr\"><is><t>" + QByteArray(bytes, 'a') + "</t></is>") + "</row>";
    return out;
}

// The fastest of several alternating loads of each file; the baseline counts `times` over.
double Ratio(const QString& file, const QString& baseline, int times = 1) {
    auto load = [](const QString& f) {
        return [f] {
            plat::sheet::Workbook wb;
            if (!wb.Load(f).ok) std::abort();
        };
    };
    double t = 1e30, tb = 1e30;
    for (int i = 0; i < 3; ++i) {
        t = std::min(t, Seconds(load(file)));
        tb = std::min(tb, Seconds(load(baseline)));
    }
    return t / (tb * times);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Large blocks from the heap and kept there: otherwise every block above the allocator's
    // mapping threshold comes as fresh pages from the kernel, a cost of the size of the block
    // that only the large side pays and that says nothing of the reader.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    if (!Make(d + "down.xlsx", Rows(200000, 1, true, false)) || !Make(d + "up.xlsx", Rows(200000, 1, false, false)) ||
        !Make(d + "left.xlsx", Rows(1000, 1000, false, true)) ||
        !Make(d + "right.xlsx", Rows(1000, 1000, false, false)) || !Make(d + "long.xlsx", Texts(1, 48 << 20)) ||
        !Make(d + "short.xlsx", Texts(1, 6 << 20))) {
        std::fprintf(stderr, "sheet_order: cannot make the workbooks\n");
        return 1;
    }
    struct {
        const char* what;
        double ratio;
    } results[] = {
        {"200,000 rows descending / ascending", Ratio(d + "down.xlsx", d + "up.xlsx")},
        {"1,000 x 1,000 cells, columns descending / ascending", Ratio(d + "left.xlsx", d + "right.xlsx")},
        {"one 48 MB text / 8 x one 6 MB text", Ratio(d + "long.xlsx", d + "short.xlsx", 8)},
    };
    bool ok = true;
    for (const auto& r : results) {
        std::printf("%s: ratio %.2f (limit 3.00) %s\n", r.what, r.ratio, r.ratio <= 3.0 ? "ok" : "TOO SLOW");
        ok = ok && r.ratio <= 3.0;
    }
    return ok ? 0 : 2;
}
