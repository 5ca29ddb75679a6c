#include "core/MyToXls.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <optional>

#include "core/MyNumbers.h"
#include "core/MyPubStatus.h"
#include "core/RunParams.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

using namespace plat::sheet;

namespace {

const QString kExportFailed = QStringLiteral("导出失败！");
const QString kExportDone =
    QStringLiteral("导出完毕！\n\n按格式导出“凭证帐簿报表”请见【输出：基本】-【导出全套证账表到 Excel】");
const QString kNoSysData = QStringLiteral("请不要将数据导到系统所在文件夹！");
const QString kChooseFolder = QStringLiteral("请选择数据要导出的文件夹");

class WaitCursor {
public:
    WaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_on = true;
        }
    }
    ~WaitCursor() {
        if (m_on) QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_on = false;
};

// One export: the folder and its check, the file name, the application and the workbook the
// cells go into (steps 2 to 6), then saving and the closing message.
class Export {
public:
    // False when the export ends here (cancelled, refused or failed; its message is shown).
    bool Begin(const QString& fileName) {
        m_target = ChooseExportPath(fileName);
        if (m_target.isEmpty()) return false;
        m_wait.emplace();
        if (!CreateSpreadsheetApp(m_app, true, true)) return false;
        // The existing workbook of that name, or a new one; the cells go into its active sheet.
        m_book = QFileInfo::exists(m_target) ? m_app.Open(m_target) : &m_app.Add();
        if (!m_book) {
            QuitSpreadsheetApp(m_app);
            plat::ShowMessage(kExportFailed);
            return false;
        }
        return true;
    }
    Workbook& Book() { return *m_book; }
    Sheet& Target() { return m_book->ActiveSheet(); }
    // Saving goes through a temporary file beside the target, so a failure leaves no
    // half-written file and an existing workbook as it was.
    bool Finish() {
        const bool ok = m_book->SaveAs(m_target).ok;
        QuitSpreadsheetApp(m_app);
        m_wait.reset();
        plat::ShowMessage(ok ? kExportDone : kExportFailed);
        return ok;
    }

private:
    SpreadsheetApp m_app;
    QString m_target;
    Workbook* m_book = nullptr;
    std::optional<WaitCursor> m_wait;
};

// A grid text in the form the grids show amounts and quantities in ("1,234.50", "-0.25",
// "12.3456"): such a text goes into the workbook as a number that shows as the grid showed it.
// A number of four or more whole digits without separators ("2008.05", a year and month) is no
// amount of the grids and gets no separators either.
bool AsAmount(const QString& text, double& value, QString& format) {
    static const QRegularExpression re(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)\\.(\\d+)$"));
    const QString t = text.trimmed();
    auto m = re.match(t);
    if (!m.hasMatch()) return false;
    bool ok = false;
    value = QString(t).remove(',').toDouble(&ok);
    if (!ok) return false;
    const int decimals = int(m.capturedLength(3));
    const bool ungrouped = m.capturedLength(2) == 0 && m.capturedLength(1) > 3;
    format = ungrouped       ? QStringLiteral("0.") + QString(decimals, '0')
             : decimals == 2 ? kAmountFormat
                             : QStringLiteral("#,##0.") + QString(decimals, '0');
    return true;
}

void PutText(Sheet& s, int row, int col, const QString& text) {
    double v;
    QString format;
    if (AsAmount(text, v, format)) {
        s.SetNumber(row, col, v);
        s.SetNumberFormat(Range::Cell(row, col), format);
    } else if (!text.isEmpty()) {
        s.SetText(row, col, text);
    } else {
        s.ClearValue(row, col);
    }
}

}  // namespace

// ---------------------------------------------------------------- the application

Workbook& SpreadsheetApp::Add() {
    m_books.push_back(std::make_unique<Workbook>());
    m_active = m_books.back().get();
    return *m_active;
}

Workbook* SpreadsheetApp::Open(const QString& path, QString* error) {
    auto book = std::make_unique<Workbook>();
    Result r = book->Load(path);
    if (!r) {
        if (error) *error = r.error;
        return nullptr;
    }
    m_books.push_back(std::move(book));
    m_active = m_books.back().get();
    return m_active;
}

Workbook& SpreadsheetApp::Item(int index) {
    if (m_books.empty()) return Add();
    if (index < 1 || index > int(m_books.size())) index = 1;
    return *m_books[size_t(index - 1)];
}

Workbook* SpreadsheetApp::ActiveWorkBook() { return m_active; }

void SpreadsheetApp::CloseAll() {
    m_books.clear();
    m_active = nullptr;
}

bool SpreadsheetApp::ShowFile(const QString& path, bool showHint) {
    if (!m_program.Found()) m_program = plat::FindSpreadsheetProgram(SpreadsheetWpsFirst());
    if (!m_program.Found()) {
        if (showHint) OfferWorkbookFolder(path);
        return false;
    }
    return plat::OpenWithSpreadsheet(m_program, path);
}

QString WorkbookFolderQuestion(const QString& path, const QString& lead) {
    return (lead.isEmpty() ? QString() : lead + QStringLiteral("\n\n")) + SpreadsheetInstallHint() +
           QStringLiteral("\n\n该工作簿已保存在：\n") + path + QStringLiteral("\n\n是否打开它所在的文件夹？");
}

void OfferWorkbookFolder(const QString& path, const QString& lead) {
    if (!plat::Ask(WorkbookFolderQuestion(path, lead))) return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!plat::OpenWithDesktop(folder)) plat::ShowMessage(QStringLiteral("无法打开文件夹：") + folder);
}

QString SpreadsheetInstallHint() {
    return QStringLiteral(
        "你的机器里未安装 LibreOffice Calc、或 WPS 表格。\n"
        "　（或虽有安装但因某种原因无法检测出来）\n\n"
        "请至少安装其中一个，具体方法[以下二选一即可]：\n"
        "　1)安装 LibreOffice（内含：Calc），如：sudo apt install libreoffice-calc；\n"
        "　2)可上 https://www.wps.cn/product/wpslinux 下载并安装 WPS Office for Linux 个人版即可。");
}

bool CheckSpreadsheetApp(bool showHint, bool withDetails) {
    QString why;
    if (plat::FindSpreadsheetProgram(SpreadsheetWpsFirst(), &why).Found()) return true;
    if (withDetails) plat::ShowMessage(SpreadsheetInstallHint() + QStringLiteral("\n\n详细信息：\n") + why);
    else if (showHint) plat::ShowMessage(SpreadsheetInstallHint());
    return true;
}

bool CreateSpreadsheetApp(SpreadsheetApp& app, bool quitFirst, bool showHint) {
    (void)showHint;  // the workbook layer cannot be missing; the hint belongs to showing a file
    if (quitFirst) QuitSpreadsheetApp(app);
    app.m_program = plat::FindSpreadsheetProgram(SpreadsheetWpsFirst());
    app.m_created = true;
    return true;
}

void QuitSpreadsheetApp(SpreadsheetApp& app) {
    if (app.Empty()) return;
    app.CloseAll();
    app.m_program = {};
    app.m_created = false;
}

// ---------------------------------------------------------------- exports

bool ExportDBGridToXls(const DbGridView& grid, const QString& fileName) {
    plat::Dataset* ds = grid.dataset;
    if (!ds || !ds->Active() || ds->RecordCount() < 1) return false;
    Export e;
    if (!e.Begin(fileName)) return false;
    Sheet& s = e.Target();
    auto formatted = [&](const QString& format) {
        Style st;
        st.numberFormat = format;
        return e.Book().Intern(st);
    };
    const StyleId amount = formatted(kAmountFormat);
    const StyleId fourPlaces = formatted(QStringLiteral("#,##0.0000"));
    for (size_t i = 0; i < grid.columns.size(); ++i) {
        const int col = int(i) + 1;
        if (grid.columns[i].visible) s.SetText(1, col, grid.columns[i].title);
        else s.SetColumnWidth(col, 0);
    }
    ds->First();
    int row = 2;
    for (; !ds->Eof(); ds->Next(), ++row) {
        for (size_t i = 0; i < grid.columns.size(); ++i) {
            const DbGridColumn& c = grid.columns[i];
            if (!c.visible || c.field.isEmpty() || !ds->HasField(c.field)) continue;
            const int col = int(i) + 1;
            // Numbers stay numbers (amounts in the amount format), as the spreadsheet made of
            // the values it was given; everything else goes in as its text.
            const QVariant v = ds->Value(c.field);
            switch (v.typeId()) {
            case QMetaType::Double: {
                // Amounts in the amount format; quantities, prices and rates keep their four
                // places, and a finer value shows as a plain number: never fewer decimals than
                // the value has.
                const double d = v.toDouble();
                if (d == RoundTo(d, kAmountPlaces)) s.SetNumber(row, col, d, amount);
                else if (d == RoundTo(d, kQuantityPlaces)) s.SetNumber(row, col, d, fourPlaces);
                else s.SetNumber(row, col, d);
                break;
            }
            case QMetaType::Int:
            case QMetaType::LongLong: s.SetNumber(row, col, v.toDouble()); break;
            default: {
                const QString t = ds->AsString(c.field);
                if (t.isEmpty()) s.ClearValue(row, col);
                else s.SetText(row, col, t);
            }
            }
        }
    }
    return e.Finish();
}

bool ExportStringGridToXls(plat::StringGrid* grid, const QString& fileName, const QString& title) {
    if (!grid || grid->RowCount() <= 2) {
        plat::ShowMessage(QStringLiteral("没有数据或数据太少，不予导出（请先查询出数据再导出！"));
        return false;
    }
    Export e;
    if (!e.Begin(fileName)) return false;
    Sheet& s = e.Target();
    const int cols = grid->ColCount();
    const bool withTitle = !title.trimmed().isEmpty();
    if (withTitle) {
        int visible = 0;
        for (int c = 0; c < cols; ++c)
            if (grid->ColWidths(c) > 0) ++visible;
        int at = std::max(visible / 2, 2);
        while (at - 2 < cols && grid->ColWidths(at - 2) <= 0) ++at;
        s.SetText(1, at, title);
        s.ModifyStyle(Range::Cell(1, at), [](Style& st) {
            st.font.bold = true;
            st.font.size = 16;
        });
    }
    const int rowOffset = withTitle ? 3 : 1;
    int narrow = 0;
    for (int c = 0; c < cols; ++c) {
        if (grid->ColWidths(c) <= 10) {
            ++narrow;
            continue;
        }
        const int col = c + 2 - narrow;
        for (int r = 0; r < grid->RowCount(); ++r) PutText(s, r + rowOffset, col, grid->Cells(c, r));
    }
    return e.Finish();
}

QString ColumnLetters(int n) {
    QString name = ColumnName(n);
    return name.isEmpty() ? QStringLiteral("A") : name;
}

QString WithXlsxSuffix(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".xlsx"))) return fileName;
    if (fileName.endsWith(QStringLiteral(".xls"))) return fileName + 'x';
    return fileName + QStringLiteral(".xlsx");
}

QString CleanExportFileName(const QString& fileName) {
    QString out = fileName;
    out.remove(QLatin1Char('/')).remove(QLatin1Char('\\')).remove(QLatin1Char(':'));
    return out;
}

QString ChooseExportPath(const QString& fileName) {
    QString folder = plat::SelectFolder(kChooseFolder, QString());
    if (folder.isEmpty()) return {};
    folder = WithSlash(folder);
    if (IsSysDataFolder(folder)) {
        plat::ShowMessage(kNoSysData);
        return {};
    }
    const QString name = WithXlsxSuffix(CleanExportFileName(fileName));
    const QString target = folder + name;
    if (QFileInfo::exists(target) && !plat::Ask(ExportOverQuestion(name))) return {};
    return target;
}

QString ExportOverQuestion(const QString& name) {
    return QStringLiteral("文件“%1”已存在，导出的数据将写入其中（同位置的原有内容被覆盖）。\n\n要继续吗？").arg(name);
}

bool IsSysDataFolder(const QString& folder) {
    if (SysDataDir.isEmpty()) return false;
    auto norm = [](const QString& p) {
        QFileInfo fi(p);
        QString c = fi.canonicalFilePath();
        return WithSlash(c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c);
    };
    return norm(folder) == norm(SysDataDir);
}

}  // namespace lg
