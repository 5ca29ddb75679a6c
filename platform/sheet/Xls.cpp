// Legacy .xls workbooks (BIFF, in an OLE compound file), read through FreeXL: sheet names and
// cell values. Such a workbook has no formatting here and is saved as .xlsx.
#include <freexl.h>

#include <QFile>

#include "platform/sheet/SheetData.h"

namespace plat::sheet {

namespace {

struct XlsHandle {
    const void* h = nullptr;
    ~XlsHandle() {
        if (h) freexl_close(h);
    }
};

QString XlsError(int code) {
    switch (code) {
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有工作簿");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足，无法读取 .xls 文件");
    default:
        return QStringLiteral(".xls 文件已损坏或不完整");
    }
}

}  // namespace

Result WorkbookData::LoadXls(const QString& file) {
    XlsHandle x;
    int rc = freexl_open(QFile::encodeName(file).constData(), &x.h);
    if (rc != FREEXL_OK) {
        x.h = nullptr;
        return Result::Fail(XlsError(rc) + "：" + file);
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        return Result::Fail(QStringLiteral(".xls 文件中没有工作表：") + file);
    InitNew();
    for (unsigned int i = 0; i < sheetCount; ++i) {
        auto data = std::make_unique<SheetData>();
        data->book = this;
        data->InitNew();
        const char* name = nullptr;
        if (freexl_get_worksheet_name(x.h, (unsigned short)i, &name) == FREEXL_OK && name && *name)
            data->name = QString::fromUtf8(name);
        else
            data->name = QStringLiteral("Sheet%1").arg(i + 1);
        if (freexl_select_active_worksheet(x.h, (unsigned short)i) != FREEXL_OK)
            return Result::Fail(XlsError(-1) + "：" + file);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK) return Result::Fail(XlsError(-1) + "：" + file);
        for (unsigned int r = 0; r < rows && r < unsigned(kMaxRows); ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK) continue;
                Value value;
                switch (v.type) {
                case FREEXL_CELL_INT: value = Value::Number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: value = Value::Number(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    value = Value::Text(QString::fromUtf8(v.value.text_value ? v.value.text_value : ""));
                    break;
                default: continue;
                }
                if (value.type == ValueType::Text && value.text.isEmpty()) continue;
                data->Assign(data->GetCell(int(r) + 1, int(c) + 1), value);
            }
        }
        sheets.push_back(std::unique_ptr<Sheet>(new Sheet(std::move(data))));
    }
    // Nothing is copied from a .xls file: every part is written anew when it is saved.
    for (auto& s : sheets) s->d->dirty = true;
    return Result::Ok();
}

}  // namespace plat::sheet
