#pragma once
// Reads a workbook with an independent reader (openpyxl, run by Debian's own interpreter) and
// gives what it saw as JSON: per sheet its cells with values and styles, merges, column widths,
// row heights, page setup, print titles, print area and page breaks. Used by every test that writes a
// workbook, so that a file only our own reader understands cannot pass.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace lgtest {

inline const char* kOpenpyxlDump = R"PY(
import json, sys, warnings
warnings.simplefilter("ignore")
import openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": [], "active": wb.index(wb.active)}
def color(c):
    if c is None: return None
    if c.type == "rgb" and isinstance(c.rgb, str): return c.rgb[-6:]
    return None
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and c.style_id == 0: continue
            f = c.font; b = c.border; a = c.alignment
            fill = None
            if c.fill is not None and c.fill.fill_type == "solid": fill = color(c.fill.fgColor)
            v = c.value
            if not isinstance(v, (str, int, float, bool)) and v is not None: v = str(v)
            cells[c.coordinate] = {
                "value": v, "type": c.data_type, "format": c.number_format,
                "font": f.name, "size": f.sz, "bold": bool(f.b), "italic": bool(f.i), "color": color(f.color),
                "fill": fill,
                "left": b.left.style, "right": b.right.style, "top": b.top.style, "bottom": b.bottom.style,
                "halign": a.horizontal, "valign": a.vertical, "wrap": bool(a.wrap_text)}
    widths = {}
    for k, d in ws.column_dimensions.items():
        if d.customWidth or d.hidden:
            for i in range(d.min or 0, (d.max or 0) + 1):
                widths[get_column_letter(i)] = {"width": d.width, "hidden": bool(d.hidden)}
    heights = {}
    for k, d in ws.row_dimensions.items():
        if d.ht is not None or d.hidden:
            heights[str(k)] = {"height": d.ht, "hidden": bool(d.hidden)}
    ps = ws.page_setup; pm = ws.page_margins; po = ws.print_options
    out["sheets"].append({
        "name": ws.title, "cells": cells,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": widths, "heights": heights,
        "paper": ps.paperSize, "orientation": ps.orientation, "scale": ps.scale,
        "fitToWidth": ps.fitToWidth, "fitToHeight": ps.fitToHeight,
        "fitToPage": bool(ws.sheet_properties.pageSetUpPr.fitToPage) if ws.sheet_properties.pageSetUpPr else False,
        "centerH": bool(po.horizontalCentered), "centerV": bool(po.verticalCentered),
        "margins": [pm.left, pm.right, pm.top, pm.bottom, pm.header, pm.footer],
        "titleRows": ws.print_title_rows, "titleCols": ws.print_title_cols,
        "printArea": ",".join(ws.print_area) if isinstance(ws.print_area, (list, tuple)) else ws.print_area,
        "breaks": [b.id for b in ws.row_breaks.brk],
        "dimension": ws.calculate_dimension()})
print(json.dumps(out, ensure_ascii=False))
)PY";

// Empty object (and `error` set) when the reader failed.
inline QJsonObject ReadWithOpenpyxl(const QString& path, QString* error = nullptr) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kOpenpyxlDump), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &pe);
    if (error && !doc.isObject()) *error = pe.errorString();
    return doc.object();
}

// Runs a Python snippet with openpyxl available; false with its error output when it fails.
inline bool RunPython(const QString& code, const QStringList& args, QString* error = nullptr) {
    QProcess p;
    QStringList all{QStringLiteral("-c"), code};
    all << args;
    p.start(QStringLiteral("/usr/bin/python3"), all);
    bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error) *error = QString::fromUtf8(p.readAllStandardError());
    return ok;
}

}  // namespace lgtest
