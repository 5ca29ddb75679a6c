#pragma once
// A workbook with every kind of content the layer writes, for the tests that write and read one.
#include <gtest/gtest.h>

#include "platform/sheet/Workbook.h"

namespace lgtest {

inline void FillShowcase(plat::sheet::Workbook& wb) {
    using namespace plat::sheet;
    Sheet& s = wb.SheetAt(1);
    ASSERT_TRUE(s.SetName(QStringLiteral("凭证一览表")).ok);
    s.SetText(1, 1, QStringLiteral("凭证一览表"));
    s.SetText(2, 1, QStringLiteral("摘要 <&> \"引号\""));
    s.SetText(2, 2, QStringLiteral("  前后空格  "));
    s.SetText(2, 3, QStringLiteral("两行\n文字"));
    s.SetNumber(3, 2, 1234.5);
    s.SetNumber(4, 2, -0.25);
    s.SetNumber(5, 2, 1e-10);
    s.SetBool(6, 2, true);
    s.SetFormula(7, 2, QStringLiteral("=SUM(B3:B5)"));
    s.SetFormula(8, 2, QStringLiteral("=IF(B3>1000,\"大\",\"小\")"));
    s.SetValue(u"D9", Value::Text(QStringLiteral("按名字")));
    s.SetText(12, 6, QStringLiteral("清掉"));
    s.SetText(12, 6, QString());  // an empty text empties the cell

    Style title;
    title.font.name = QStringLiteral("黑体");
    title.font.size = 16;
    title.font.bold = true;
    title.font.color = Color::Rgb(255, 0, 0);
    title.halign = HAlign::Center;
    title.valign = VAlign::Center;
    s.SetCellStyle(1, 1, title);
    ASSERT_TRUE(s.Merge(Range{1, 1, 1, 4}).ok);

    s.SetNumberFormat(Range{3, 2, 5, 2}, kAmountFormat);
    s.SetNumberFormat(Range{7, 2, 7, 2}, QStringLiteral("0.0000"));
    s.SetBorders(Range{3, 2, 5, 3}, LineStyle::Thin);
    s.ModifyStyle(Range{2, 3, 2, 3}, [](Style& st) {
        st.wrap = true;
        st.fill = Color::Rgb(192, 220, 192);
        st.font.italic = true;
    });
    s.SetFontColor(Range{6, 2, 6, 2}, Color::FromBgr(32768));

    s.SetColumnWidth(1, 15);
    s.SetColumnWidth(5, 0);
    s.SetRowHeight(2, 30);
    s.SetRowHeight(10, 0);

    PageSetup p;
    p.paperSize = 9;
    p.orientation = Orientation::Landscape;
    p.leftMargin = 36;
    p.rightMargin = 15;
    p.centerHorizontally = true;
    p.zoom = 80;
    p.titleRowFirst = 1;
    p.titleRowLast = 4;
    s.SetPageSetup(p);
    s.AddPageBreakBefore(20);
    s.AddPageBreakBefore(40);

    Sheet& second = wb.AddSheet(QStringLiteral("数量"));
    second.SetText(1, 1, QStringLiteral("第二张"));
    PageSetup fit;
    fit.fitToPage = true;
    fit.fitWidth = 1;
    fit.fitHeight = 0;
    fit.centerVertically = true;
    fit.titleRowFirst = 1;
    fit.titleRowLast = 5;
    second.SetPageSetup(fit);
    wb.SetActiveSheet(2);
}

}  // namespace lgtest
