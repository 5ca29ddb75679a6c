// A workbook the layer wrote, mutated a few thousand times with a fixed seed: each mutant gives a
// workbook or a message, never a crash, within the limits; what loads can be read through every
// accessor, written to, saved, and the saved file reads again.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/WriteSeam.h"
#include "tests/platform/sheet/Outcome.h"
#include "tests/platform/sheet/Showcase.h"
#include "tests/platform/sheet/ZipParts.h"

using namespace plat::sheet;

namespace {

constexpr int kMutants = 3000;

// The showcase with more rows on its first sheet, a sheet whose name holds "%2" and an empty one.
void Fill(Workbook& wb) {
    lgtest::FillShowcase(wb);
    Sheet& s = wb.SheetAt(1);
    for (int r = 13; r <= 40; ++r) {
        s.SetText(r, 1, QStringLiteral("摘要%1").arg(r % 7));
        s.SetNumber(r, 2, r * 12.5);
        s.SetFormula(r, 4, QStringLiteral("=B%1*2").arg(r));
    }
    s.SetPageSetup([&] {
        PageSetup p = s.GetPageSetup();
        p.titleColFirst = p.titleColLast = 1;
        return p;
    }());
    wb.AddSheet(QStringLiteral("费用%2明细")).SetText(1, 1, QStringLiteral("第二"));
    wb.AddSheet(QStringLiteral("空"));
}

// One change of a part's bytes.
void Mutate(QByteArray& b, std::mt19937& random) {
    static const char kSignificant[] = "<>&\"'=/ :;#x0129-_";
    static const char* const kNumbers[] = {
        "0",     "-1",    "2147483647", "2147483648",           "4294967296",  "1048576", "1048577",
        "16384", "16385", "1e308",      "99999999999999999999", "-2147483649", "NaN",     "0.5"};
    auto pick = [&](size_t n) { return n ? size_t(random() % n) : 0; };
    if (b.isEmpty()) {
        b.append(kSignificant[pick(sizeof kSignificant - 1)]);
        return;
    }
    const int at = int(pick(size_t(b.size())));
    switch (random() % 7) {
    case 0: b[at] = char(random() % 256); break;
    case 1: b[at] = kSignificant[pick(sizeof kSignificant - 1)]; break;
    case 2: b.remove(at, 1 + int(pick(16))); break;
    case 3: {
        const int len = 1 + int(pick(64));
        b.insert(at, b.mid(at, len));
        break;
    }
    case 4: {
        // A number of the part replaced by one at an edge.
        int s = at;
        while (s < b.size() && !(b[s] >= '0' && b[s] <= '9')) ++s;
        int e = s;
        while (e < b.size() && b[e] >= '0' && b[e] <= '9') ++e;
        if (s < b.size()) b.replace(s, e - s, kNumbers[pick(sizeof kNumbers / sizeof kNumbers[0])]);
        break;
    }
    case 5: b.truncate(at); break;
    default: {
        // A tag or attribute copied elsewhere.
        int lt = b.indexOf('<', at);
        int gt = lt < 0 ? -1 : b.indexOf('>', lt);
        if (gt > lt) b.insert(int(pick(size_t(b.size()))), b.mid(lt, gt - lt + 1));
        break;
    }
    }
}

// Reads everything a caller can read of a sheet.
void ReadAll(Sheet& s) {
    UsedRange u = s.Used();
    const int lastRow = u.empty ? 3 : std::min(u.lastRow, u.firstRow + 40);
    const int lastCol = u.empty ? 3 : std::min(u.lastCol, u.firstCol + 10);
    for (int r = u.empty ? 1 : u.firstRow; r <= lastRow; ++r) {
        s.RowHeight(r);
        s.RowFontColor(r);
        for (int c = u.empty ? 1 : u.firstCol; c <= lastCol; ++c) {
            s.CellValue(r, c).ToText();
            s.Formula(r, c);
            s.CellStyle(r, c);
            s.ColumnWidth(c);
        }
    }
    s.Merges();
    s.PageBreaks();
    s.GetPageSetup();
    s.Name();
}

TEST(WorkbookFuzz, EveryMutantGivesAWorkbookOrAMessage) {
    QTemporaryDir dir;
    const QString original = dir.path() + "/original.xlsx", mutant = dir.path() + "/mutant.xlsx",
                  saved = dir.path() + "/saved.xlsx";
    {
        Workbook wb;
        Fill(wb);
        ASSERT_TRUE(wb.SaveAs(original).ok);
    }
    const lgtest::ZipParts parts = lgtest::ReadZipParts(original);
    ASSERT_GE(parts.size(), 7u);
    // Limits well above what the original needs and well below what would hurt the machine.
    seam::ScopedLimits limits(16 << 20, 64 << 20, 200, 128 << 20, 4 << 20);
    std::mt19937 random(13);
    lgtest::Outcomes outcome;
    for (int i = 0; i < kMutants; ++i) {
        SCOPED_TRACE(i);
        lgtest::ZipParts m = parts;
        const int changes = 1 + int(random() % 3);
        for (int k = 0; k < changes; ++k) {
            auto& part = m[random() % m.size()];
            if (random() % 40 == 0) part.first += "x";  // a part under another name: missing
            else Mutate(part.second, random);
        }
        ASSERT_TRUE(lgtest::WriteZipParts(mutant, m));
        if (random() % 20 == 0) {
            // Damage in the archive itself.
            QFile f(mutant);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray raw = f.readAll();
            raw[int(random() % uint32_t(raw.size()))] = char(random() % 256);
            f.seek(0);
            f.write(raw);
        }
        Workbook wb;
        if (!outcome.Load(wb, mutant)) continue;
        for (int s = 1; s <= wb.SheetCount(); ++s) ReadAll(wb.SheetAt(s));
        for (int s = 1; s <= wb.SheetCount(); ++s) {
            Sheet& sheet = wb.SheetAt(s);
            if (!sheet.Writable()) continue;
            sheet.SetText(2, 1, QStringLiteral("改"));
            sheet.SetNumber(40, 3, 1.5);
            sheet.SetFontColor(Range{2, 1, 2, 2}, Color::Rgb(0, 0, 255));
            sheet.AddPageBreakBefore(15);
        }
        wb.AddSheet(QStringLiteral("新"));
        lgtest::SavesAndReadsAgain(wb, saved, [](Workbook& back) {
            for (int s = 1; s <= back.SheetCount(); ++s) ReadAll(back.SheetAt(s));
        });
    }
    // Both outcomes are common, or the mutants would not reach the reader.
    EXPECT_GT(outcome.loaded, kMutants / 10);
    EXPECT_GT(outcome.refused, kMutants / 10);
}

}  // namespace
