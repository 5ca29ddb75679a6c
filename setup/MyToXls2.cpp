#include "setup/MyToXls2.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MyBounds.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "core/MyToXls.h"
#include "core/ui/MyRights.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "platform/text/Gbk.h"
#include "setup/MyJcFz2S_set_zj.h"
#include "setup/MyJcYe2.h"

namespace lg {

using namespace plat::sheet;

// ---- Import state ---------------------------------------------------------------------------

void SetXlsLevels(const QString& kjgs) {
    std::fill(std::begin(XlsLevelLengths), std::end(XlsLevelLengths), 0);
    int sum = 0;
    const QString digits = kjgs.trimmed();
    for (int i = 0; i < digits.size() && i < 8; ++i) {
        sum += digits[i].digitValue() > 0 ? digits[i].digitValue() : 0;
        XlsLevelLengths[i] = sum;
    }
    XlsMaxKjdmLength = sum;
}

bool KjdmLengthValid(const QString& code) {
    const int length = int(code.size());
    if (length == 0 || length > XlsMaxKjdmLength) return false;
    return std::find(std::begin(XlsLevelLengths), std::end(XlsLevelLengths), length) != std::end(XlsLevelLengths);
}

// ---- Progress -------------------------------------------------------------------------------

namespace {

QElapsedTimer& PumpClock() {
    static QElapsedTimer t;
    return t;
}

// Lets the dialog repaint about twenty times a second, whatever the number of rows; input is
// held back until the import ends.
void Pump() {
    if (!XlsProgressTarget) return;
    QElapsedTimer& t = PumpClock();
    if (t.isValid() && t.elapsed() < 50) return;
    t.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void XlsPass(int stage, int rows) {
    if (!XlsProgressTarget) return;
    XlsProgressTarget->Stage(stage);
    XlsProgressTarget->Rows(rows);
    Pump();
}

void XlsTick(int row) {
    if (!XlsProgressTarget) return;
    XlsProgressTarget->Row(row);
    Pump();
}

// ---- The frame ------------------------------------------------------------------------------

double XlsDecimal(const QString& text, bool* isNumber) {
    double v = 0;
    const bool ok = TryStrToFloat(text.trimmed(), v);
    if (isNumber) *isNumber = ok;
    return ok ? v : 0;
}

XlsImportSheet::XlsImportSheet() : m_app(std::make_unique<SpreadsheetApp>()) {}

XlsImportSheet::~XlsImportSheet() { QuitSpreadsheetApp(*m_app); }

bool XlsImportSheet::Open(const QString& given, int minRows, const QString& rowMessage) {
    const QString path = given.trimmed();
    const QString lower = path.toLower();
    // Legacy .xls files are read as well as .xlsx; the content decides how.
    if (!lower.endsWith(QStringLiteral(".xls")) && !lower.endsWith(QStringLiteral(".xlsx"))) {
        plat::ShowMessage(path + QStringLiteral("不是 Excel 文件，无法接收！"));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        plat::ShowMessage(QStringLiteral("该 Excel 文件：") + path + QStringLiteral("不存在，无法接收！"));
        return false;
    }
    CreateSpreadsheetApp(*m_app, true, false);
    QString error;
    Workbook* book = m_app->Open(path, &error);
    if (!book || book->SheetCount() == 0) {
        plat::ShowMessage(QStringLiteral("无法读取该 Excel 文件：") + path + QStringLiteral("\r\r") + error);
        QuitSpreadsheetApp(*m_app);
        return false;
    }
    m_sheet = &book->SheetAt(1);
    // Row 1 holds the names whatever the first used row is, so the rows count from row 1.
    const UsedRange used = m_sheet->Used();
    m_rows = used.empty ? 0 : used.lastRow;
    m_cols = used.empty ? 0 : used.lastCol + 2;
    if (m_rows < minRows) {
        plat::ShowMessage(rowMessage);
        QuitSpreadsheetApp(*m_app);
        return false;
    }
    XlsPass(1, m_cols);
    for (int c = 1; c <= m_cols; ++c) {
        const QString name = Text(1, c).remove(QChar(0x3000)).trimmed();
        if (!name.isEmpty()) m_names.insert(name, c);  // the one further right wins
        XlsTick(c);
    }
    return true;
}

bool XlsImportSheet::Require(const QStringList& names, const QString& message) const {
    for (const QString& n : names)
        if (!Has(n)) {
            plat::ShowMessage(message);
            return false;
        }
    return true;
}

int XlsImportSheet::ColOfAny(const QStringList& names) const {
    for (const QString& n : names)
        if (Has(n)) return Col(n);
    return 0;
}

QString XlsImportSheet::Text(int row, int col) const {
    if (!m_sheet || col <= 0) return {};
    return m_sheet->Text(row, col).trimmed();
}

double XlsImportSheet::Number(int row, int col, bool* isNumber) const {
    if (m_sheet && col > 0) {
        const Value v = m_sheet->CellValue(row, col);
        if (v.type == ValueType::Number && v.formula.isEmpty()) {
            if (isNumber) *isNumber = true;
            return v.number;
        }
    }
    return XlsDecimal(Text(row, col), isNumber);
}

Check XlsImportSheet::CheckNumbers(int row, const QStringList& names) const {
    for (const QString& n : names) {
        bool number = false;
        Number(row, Col(n), &number);
        if (number) continue;
        const QString t = Text(row, n);
        if (!t.isEmpty())
            return Check::Refuse(QStringLiteral("【") + n + QStringLiteral("】列的内容必须是数字：") + t +
                                 QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行"));
    }
    return Check::Ok();
}

Check XlsRangeRefusal(int row, const QString& column, const QString& text, qint64 lo, qint64 hi) {
    return Check::Refuse(QStringLiteral("【") + column + QStringLiteral("】列的内容必须是 ") + QString::number(lo) +
                         QStringLiteral(" 到 ") + QString::number(hi) + QStringLiteral(" 之间的整数：") + text +
                         QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行"));
}

Check XlsImportSheet::WholeCell(int row, const QString& name, qint64 lo, qint64 hi, qint64 empty, qint64& out) const {
    const QString t = Text(row, name);
    if (t.isEmpty()) {
        out = empty;
        return Check::Ok();
    }
    bool number = false;
    const double v = Number(row, Col(name), &number);
    if (!number || v != std::floor(v))
        return Check::Refuse(QStringLiteral("【") + name + QStringLiteral("】列的内容必须是整数：") + t +
                             QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行"));
    // Compared as doubles first: a value far beyond 64 bits must not be converted.
    if (v < double(lo) || v > double(hi)) return XlsRangeRefusal(row, name, t, lo, hi);
    out = qint64(v);
    return Check::Ok();
}

namespace {

Check AtSheetRow(Check c, int row) {
    if (!c.ok) c.message += QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行");
    return c;
}

}  // namespace

Check XlsImportSheet::AmountCell(int row, const QString& name, double value) const {
    return AtSheetRow(CheckAmountBound(name, value), row);
}

Check XlsImportSheet::QuantityCell(int row, const QString& name, double value) const {
    return AtSheetRow(CheckQuantityBound(name, value), row);
}

void ShowImportWriteFailure(const TxResult& r, const QList<int>& stepRows) {
    if (r.ok || !r.opened) return;  // a file that did not open has shown its own message
    QString where;
    if (r.failedStep >= 0 && r.failedStep < stepRows.size())
        where = QStringLiteral("第 ") + QString::number(stepRows[r.failedStep]) + QStringLiteral(" 行无法写入，");
    plat::ShowMessage(QStringLiteral("导入失败！") + where + QStringLiteral("原因如下：\r\r") + r.error +
                      QStringLiteral("\r\r本次导入的内容都没有写入，账套保持导入前的样子。"));
}

Check CheckFieldWidth(int row, const QString& column, const QString& text, int bytes) {
    if (plat::GbkLength(text) <= bytes) return Check::Ok();
    return Check::Refuse(QStringLiteral("【") + column + QStringLiteral("】列的内容太长，不能超过 ") +
                         QString::number(bytes) + QStringLiteral(" 个字节(一个汉字占 2 个字节)：") + text +
                         QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行"));
}

Check CheckNameCharacters(int row, const QString& column, const QString& name) {
    if (!name.contains('*') && !name.contains('%')) return Check::Ok();
    return Check::Refuse(column + QStringLiteral("不能含有以下字符：*  % \r\r请检查：第 ") + QString::number(row) +
                         QStringLiteral(" 行"));
}

// ---- Auxiliary subjects named by imported rows -------------------------------------------

bool XlsFzkmList::Load(const QString& db) {
    Query q;
    if (!OpenQuery(q, db, QStringLiteral("select id,bh,mc,sx from fzkmGL"))) return false;
    m_known.clear();
    m_fresh.clear();
    m_nextId = 1;
    for (q->First(); !q->Eof(); q->Next()) {
        const qint64 id = q->AsLargeInt("id");
        const QString key = Key(q->AsInteger("bh"), q->AsString("mc").trimmed());
        if (!m_known.contains(key)) m_known.insert(key, {id, q->AsInteger("sx"), false});
        m_nextId = std::max(m_nextId, id + 1);
    }
    return true;
}

XlsFzkmList::Found XlsFzkmList::Resolve(int kind, const QString& name, int row) {
    const QString key = Key(kind, name);
    auto it = m_known.constFind(key);
    if (it != m_known.constEnd()) return *it;
    // A new subject gets its id now, so that the rows naming it can be written in the same
    // transaction; another writer taking that id meanwhile makes the whole import fail.
    const Found f{m_nextId++, 0, true};
    m_known.insert(key, f);
    m_fresh.append({f.id, kind, name, row});
    return f;
}

void XlsFzkmList::AddSteps(SqlSteps& steps, QList<int>& rows) const {
    for (const Fresh& f : m_fresh) {
        steps << SqlStep{QStringLiteral("INSERT INTO fzkmGL (id, bh, mc, sx, py, wb) VALUES (?, ?, ?, 0, ?, ?)"),
                         {f.id, f.kind, f.name, GetPyCode(f.name, 1, 8), GetWbCode(f.name, 1, 8)}};
        rows << f.row;
    }
}

QString XlsFzkmList::Key(int kind, const QString& name) { return QString::number(kind) + QChar(0x1F) + name; }

// ---- Leaf accounts ---------------------------------------------------------------------------

bool LoadXlsLeafAccounts(const QString& db, QHash<QString, XlsLeaf>& leaves) {
    Query q;
    if (!OpenQuery(q, db, QStringLiteral("select id,dm,mj,sx,fx from kjkmGL where mj <> 0"))) return false;
    leaves.clear();
    for (q->First(); !q->Eof(); q->Next())
        leaves.insert(q->AsString("dm").trimmed(), {q->AsInteger("sx"), q->AsInteger("fx")});
    return true;
}

QString XlsLeafMissingText(int row, const QString& code) {
    return QStringLiteral("请检查电子表中的：第 ") + QString::number(row) + QStringLiteral(" 行：\r\r会计科目代码 [") +
           code +
           QStringLiteral(
               "]\r\r账套中不存在末级为该代码的会计科目，故无法导入。\r请先确保账套中存在末级为该代码的会计科目，      "
               "\r不能直接导入不存在的或非末级的会计科目。");
}

QString XlsLengthText(int row, const QString& code) {
    return QStringLiteral("会计科目代码[") + code + QStringLiteral("]不符合编码规则(长度不对)！\r\r请检查：第 ") +
           QString::number(row) + QStringLiteral(" 行");
}

Check CheckXlsAttribute(int row, const QString& code, int sx, const QString& name) {
    const QString at = QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行\r\r");
    if (sx == 0 && !name.isEmpty())
        return Check::Refuse(
            QStringLiteral("代码为：") + code +
            QStringLiteral("的会计科目并没有设置属性，\r那么 Excel文件中的【辅助科目名称】就应该为空！") + at +
            QStringLiteral("　　　　并清除该行【辅助科目名称】的内容。"));
    if (sx != 0 && name.isEmpty())
        return Check::Refuse(QStringLiteral("代码为：") + code +
                             QStringLiteral("的会计科目设置了属性，\r那么 Excel文件中的【辅助科目名称】就不能为空！") +
                             at + QStringLiteral("　　　　并补充该行【辅助科目名称】的内容。"));
    return Check::Ok();
}

QString XlsEmptyRowsNote(int rowCount) {
    return QStringLiteral(
               "\r\r请注意：如果该行确实无数据，可将其整行删除，再导入！ \r\r对于导入 Excel "
               "文件的格式要求请看右侧的说明。"
               "\r\r注：系统检测出总行数＝") +
           QString::number(rowCount);
}

namespace {

bool Refused(const Check& c) {
    if (c.ok) return false;
    plat::ShowMessage(c.message);
    return true;
}

QString RowText(int row) { return QStringLiteral("第") + QString::number(row) + QStringLiteral("行："); }

const QString kTwoRows = QStringLiteral("要导入的 Excel 文件的第一张 sheet 的行数[少于2行]太少，不予导入！");

}  // namespace

// ---- Opening balances -----------------------------------------------------------------------

namespace {

const QStringList kYeMonthColumns = {QStringLiteral("月初借方累计"),     QStringLiteral("月初贷方累计"),
                                     QStringLiteral("月初余额"),         QStringLiteral("月初借方数量累计"),
                                     QStringLiteral("月初贷方数量累计"), QStringLiteral("月初数量余额")};

struct YePlan {
    int row = 0;
    YeKey key;
    YeEntry entry;
};

}  // namespace

bool ImportYeFromXls(const QString& path, const QString& db) {
    XlsImportDone = false;
    if (!HasRight(30, 39)) return false;
    XlsImportSheet x;
    if (!x.Open(path, 2, kTwoRows)) return false;
    const QString cCode = QStringLiteral("会计科目代码"), cName = QStringLiteral("辅助科目名称");
    const QString cNcJe = QStringLiteral("年初余额"), cNcSl = QStringLiteral("年初数量余额");
    if (!x.Require(
            {cCode, cName, cNcJe, cNcSl},
            QStringLiteral("要导入的 Excel "
                           "文件的第一行必须存在以下列名：\r\r会计科目代码、辅助科目名称、年初余额、年初数量余额\r\r"
                           "列名要完全一致，如：【科目代码】与【会计科目代码】是不同的列名！\r\r此外，1)"
                           "即使每行都没有内容，这些列名"
                           "也必须存在；\r　　　2)允许有其他名称的多余的列名。")))
        return false;
    const bool january = XlsBeginMonth == 1;
    if (!january &&
        !x.Require(
            kYeMonthColumns,
            QStringLiteral(
                "账套的启用月份不是 1 月份时，\r要导入的 Excel 文件的第一行还必须存在以下列名： \r\r月初借方累计　　、"
                "月初贷方累计　　、月初余额、  "
                "\r月初借方数量累计、月初贷方数量累计、月初数量余额\r\r即使每行都没有内容，"
                "这些列名也必须存在；\r此外，允许有其他名称的多余的列。")))
        return false;
    QHash<QString, XlsLeaf> leaves;
    XlsFzkmList fz;
    if (!LoadXlsLeafAccounts(db, leaves) || !fz.Load(db)) return false;
    const int last = x.RowCount();
    auto pass = [&](int stage, const QString& title, const std::function<bool(int)>& row) {
        XlsPass(stage, last);
        for (int r = 2; r <= last; ++r) {
            if (XlsProgressTarget) XlsProgressTarget->Labels(title, RowText(r) + x.Text(r, cCode));
            if (!row(r)) return false;
            XlsTick(r);
        }
        return true;
    };
    if (!pass(2, QStringLiteral("检查本行是否有空列："), [&](int r) {
            if (!x.Text(r, cCode).isEmpty()) return true;
            plat::ShowMessage(QStringLiteral("以下列的内容不能为空：会计科目代码\r\r请检查：第 ") + QString::number(r) +
                              QStringLiteral(" 行") + XlsEmptyRowsNote(last));
            return false;
        }))
        return false;
    if (!pass(3, QStringLiteral("检查辅助科目名称不能含有：*、%："), [&](int r) {
            return !Refused(CheckNameCharacters(r, cName, x.Text(r, cName))) &&
                   !Refused(CheckFieldWidth(r, cName, x.Text(r, cName), 50));
        }))
        return false;
    if (!pass(4, QStringLiteral("检测本行会计代码是否符合编码规则："), [&](int r) {
            if (KjdmLengthValid(x.Text(r, cCode))) return true;
            plat::ShowMessage(XlsLengthText(r, x.Text(r, cCode)));
            return false;
        }))
        return false;
    if (!pass(5, QStringLiteral("检测本行会计代码是否存在："), [&](int r) {
            if (leaves.contains(x.Text(r, cCode))) return true;
            plat::ShowMessage(XlsLeafMissingText(r, x.Text(r, cCode)));
            return false;
        }))
        return false;

    // The values of each row, checked as the opening-balance window checks an entry.
    QList<YePlan> plans;
    const QStringList numbers = QStringList{cNcJe, cNcSl} + (january ? QStringList() : kYeMonthColumns);
    if (!pass(6, QStringLiteral("检测会计科目与辅助科目是否匹配："), [&](int r) {
            const QString code = x.Text(r, cCode), name = x.Text(r, cName);
            const XlsLeaf leaf = leaves.value(code);
            if (Refused(CheckXlsAttribute(r, code, leaf.sx, name)) || Refused(x.CheckNumbers(r, numbers))) return false;
            YePlan p;
            p.row = r;
            p.key.kjdm = code;
            p.key.kjsx = leaf.sx;
            if (leaf.sx != 0) {
                const XlsFzkmList::Found f = fz.Resolve(FzKindOfKjsx(leaf.sx), name, r);
                p.key.fzdm1 = f.id;
                p.key.fzsx = f.sx;
            }
            auto value = [&](const QString& column, int places) {
                return RoundTo(XlsDecimal(x.Text(r, column)), places);
            };
            YeEntry e;
            e.je = {value(cNcJe, kAmountPlaces), value(kYeMonthColumns[0], kAmountPlaces),
                    value(kYeMonthColumns[1], kAmountPlaces), value(kYeMonthColumns[2], kAmountPlaces)};
            e.sl = {value(cNcSl, kQuantityPlaces), value(kYeMonthColumns[3], kQuantityPlaces),
                    value(kYeMonthColumns[4], kQuantityPlaces), value(kYeMonthColumns[5], kQuantityPlaces)};
            const QString amountColumns[] = {cNcJe, kYeMonthColumns[0], kYeMonthColumns[1], kYeMonthColumns[2]};
            const QString quantityColumns[] = {cNcSl, kYeMonthColumns[3], kYeMonthColumns[4], kYeMonthColumns[5]};
            const double amounts[] = {e.je.nc, e.je.jf, e.je.df, e.je.yc};
            const double quantities[] = {e.sl.nc, e.sl.jf, e.sl.df, e.sl.yc};
            for (int i = 0; i < 4; ++i)
                if (Refused(x.AmountCell(r, amountColumns[i], amounts[i])) ||
                    Refused(x.QuantityCell(r, quantityColumns[i], quantities[i])))
                    return false;
            // Quantities belong to quantity accounts and foreign-currency subjects only.
            if (leaf.sx != 4 && leaf.sx != 14 && p.key.fzsx != 1) e.sl = {};
            p.entry = YeEntryOfStartMonth(e, XlsBeginMonth);
            if (YeRelationClass(p.entry, leaf.fx, XlsBeginMonth) != 3) {
                plat::ShowMessage(
                    QStringLiteral("会计科目代码 [") + code + QStringLiteral("] 的数据不满足借贷余关系！\r\r") +
                    QStringLiteral("对正常余额为借方的科目，应满足：\r年初余额＋月初借方累计－月初贷方累计＝月初余额\r"
                                   "对正常余额为贷方的科目，应满足：\r年初余额－月初借方累计＋月初贷方累计＝月初余额"
                                   "\r\r请检查：第 ") +
                    QString::number(r) + QStringLiteral(" 行"));
                return false;
            }
            plans.append(p);
            return true;
        }))
        return false;

    // Writing: existing balances of the start year are kept, and of two rows of one entry the
    // first is taken.
    QSet<QString> present;
    {
        Query q;
        if (!OpenQueryArgs(q, db, QStringLiteral("select kjdm, fzdm1 from yeGL where year = ?"), {XlsBeginYear}))
            return false;
        for (q->First(); !q->Eof(); q->Next())
            present.insert(q->AsString("kjdm").trimmed() + QChar(0x1F) + QString::number(q->AsLargeInt("fzdm1")));
    }
    SqlSteps steps;
    QList<int> stepRows;
    fz.AddSteps(steps, stepRows);
    int count = 0;
    XlsPass(7, int(plans.size()));
    for (const YePlan& p : plans) {
        if (XlsProgressTarget) XlsProgressTarget->Labels(QStringLiteral("导入余额："), RowText(p.row) + p.key.kjdm);
        const QString key = p.key.kjdm + QChar(0x1F) + QString::number(p.key.fzdm1);
        if (present.contains(key) || YeZeroClass(p.entry) == 0) continue;
        present.insert(key);
        steps << InsertYeEntryStep(XlsBeginYear, XlsBeginMonth, p.key, p.entry);
        stepRows << p.row;
        ++count;
        XlsTick(p.row);
    }
    const TxResult r = RunSteps(db, steps);
    if (!r.ok) {
        ShowImportWriteFailure(r, stepRows);
        return false;
    }
    if (XlsProgressTarget) {
        XlsProgressTarget->Labels({}, {});
        XlsProgressTarget->Done();
    }
    XlsImportDone = true;
    plat::ShowMessage(
        QStringLiteral("导入完毕！共导入【") + QString::number(count) +
        QStringLiteral("】条记录。\r\r请马上去运行上一界面的【全面检测】，以及\r　　　　　【日常业务－－凭证检查】，"
                       "以保证数据的正确性。"));
    return true;
}

// ---- Auxiliary subjects and fixed-asset cards ---------------------------------------------

namespace {

enum class FieldType { Text, Whole, Month, Decimal };

// An optional column and the field it fills; `kinds` lists the 类别 texts it is written for
// (empty: all).
struct FzColumn {
    QStringList names;
    const char* field;
    FieldType type;
    int bytes;
    QStringList kinds;
};

struct SubjectImport {
    QString noColumnsMessage;
    // The kind of a 类别 text, 0 when the text is refused (with the message of kindMessage).
    std::function<int(const QString&)> kindOf;
    QString kindMessage;
    QString repeatMessage;
    QList<FzColumn> columns;
    bool withAttribute = false;  // 核算属性 and 外币名称
};

int FzkmKindOf(const QString& t) {
    if (t == QStringLiteral("户头") || t == QStringLiteral("日记账") || t == QStringLiteral("日记帐")) return 1;
    if (t == QStringLiteral("实物") || t == QStringLiteral("实物加数量")) return 3;
    if (t == QStringLiteral("项目")) return 5;
    if (t == QStringLiteral("部门")) return 6;
    if (t == QStringLiteral("单位")) return 7;
    return 0;
}

const QString kAt = QStringLiteral("\r\r问题出现在：第 ");

struct Known {
    qint64 id = 0;
    int sx = 0;
    bool used = false;
};

bool ImportSubjects(const SubjectImport& how, const QString& path, const QString& db, QString* done) {
    if (!HasRight(30, 35)) return false;
    XlsImportSheet x;
    if (!x.Open(path, 2, kTwoRows)) return false;
    const QString cKind = QStringLiteral("类别"), cName = QStringLiteral("名称");
    const QString cAttr = QStringLiteral("核算属性"), cCurrency = QStringLiteral("外币名称");
    if (!x.Require({cKind, cName}, how.noColumnsMessage)) return false;
    const int last = x.RowCount();
    // Empty cells, the two columns in their order in the sheet.
    QList<int> firstTwo = {x.Col(cKind), x.Col(cName)};
    std::sort(firstTwo.begin(), firstTwo.end());
    for (int col : firstTwo)
        for (int r = 2; r <= last; ++r)
            if (x.Text(r, col).isEmpty()) {
                plat::ShowMessage(QStringLiteral("以下２列的内容不能为空：类别、名称") + kAt + QString::number(r) +
                                  QStringLiteral(" 行\r\r注：系统检测出总行数＝") + QString::number(last));
                return false;
            }

    QHash<QString, Known> known;
    QSet<qint64> used;
    qint64 nextId = 1;
    {
        Query q;
        if (!OpenQuery(q, db, QStringLiteral("select id,bh,mc,sx from fzkmGL"))) return false;
        Query u;
        if (!OpenQuery(u, db, QStringLiteral("select fzdm1 from pzGL union select fzdm1 from yeGL"))) return false;
        for (u->First(); !u->Eof(); u->Next()) used.insert(u->AsLargeInt(0));
        for (q->First(); !q->Eof(); q->Next()) {
            const qint64 id = q->AsLargeInt("id");
            const QString key = QString::number(q->AsInteger("bh")) + QChar(0x1F) + q->AsString("mc").trimmed();
            if (!known.contains(key)) known.insert(key, {id, q->AsInteger("sx"), used.contains(id)});
            nextId = std::max(nextId, id + 1);
        }
    }

    SqlSteps steps;
    QList<int> stepRows;
    // The kinds over all rows, then the repetitions, then each row's own checks and its write.
    for (int r = 2; r <= last; ++r)
        if (how.kindOf(x.Text(r, cKind)) == 0) {
            plat::ShowMessage(how.kindMessage + kAt + QString::number(r) + QStringLiteral(" 行"));
            return false;
        }
    for (int r = 3; r <= last; ++r)
        if (x.Text(r, cKind) == x.Text(r - 1, cKind) && x.Text(r, cName) == x.Text(r - 1, cName)) {
            plat::ShowMessage(how.repeatMessage + kAt + QString::number(r - 1) + QStringLiteral(" 行 和 第 ") +
                              QString::number(r) + QStringLiteral(" 行"));
            return false;
        }
    XlsPass(2, last);
    for (int r = 2; r <= last; ++r) {
        const QString kindText = x.Text(r, cKind), name = x.Text(r, cName);
        const int kind = how.kindOf(kindText);
        if (Refused(CheckNameCharacters(r, cName, name)) || Refused(CheckFieldWidth(r, cName, name, 50))) return false;

        // Only the cells that hold something are written: an existing subject keeps the rest.
        QHash<QString, int> plan;  // the row's years and months of the depreciation plan
        QStringList fields;
        QVariantList values;
        for (const FzColumn& c : how.columns) {
            const int col = x.ColOfAny(c.names);
            const QString t = x.Text(r, col);
            if (col == 0 || t.isEmpty() || (!c.kinds.isEmpty() && !c.kinds.contains(kindText))) continue;
            const QString column = x.Text(1, col).remove(QChar(0x3000)).trimmed();
            QVariant v = t;
            const QString field = QString::fromLatin1(c.field);
            if (c.type == FieldType::Text) {
                if (Refused(CheckFieldWidth(r, column, t, c.bytes))) return false;
            } else {
                if (Refused(x.CheckNumbers(r, {column}))) return false;
                // A number is written only when its field holds it as written, never cut.
                if (c.type == FieldType::Decimal) {
                    const double d = XlsDecimal(t);
                    if (Refused(AtSheetRow(CheckGdzcDecimal(field, column, d), r))) return false;
                    v = d;
                } else {
                    constexpr qint64 kWide = qint64(1) << 53;
                    qint64 n = 0;
                    if (Refused(x.WholeCell(r, column, -kWide, kWide, 0, n)) ||
                        Refused(AtSheetRow(CheckGdzcWhole(field, column, n), r)))
                        return false;
                    v = n;
                    plan[field] = int(n);
                }
            }
            fields << field;
            values << v;
        }
        if (Refused(AtSheetRow(
                CheckGdzcPlanOrder({plan.value("f_y1"), plan.value("f_m1"), plan.value("f_y2"), plan.value("f_m2")}),
                r)))
            return false;
        const QString key = QString::number(kind) + QChar(0x1F) + name;
        Known k = known.value(key);
        const bool exists = known.contains(key);
        if (how.withAttribute && kindText != QStringLiteral("实物") && !x.Text(r, cAttr).isEmpty()) {
            const bool foreign = x.Text(r, cAttr) == QStringLiteral("外币");
            const QString currency = x.Text(r, cCurrency);
            if (foreign && currency.isEmpty()) {
                plat::ShowMessage(QStringLiteral("核算属性为“外币”时，【外币名称】列就必须输入外币名称！") + kAt +
                                  QString::number(r) + QStringLiteral(" 行"));
                return false;
            }
            if (Refused(CheckFieldWidth(r, cCurrency, currency, 20))) return false;
            if (exists && k.used && k.sx != (foreign ? 1 : 0)) {
                plat::ShowMessage(QStringLiteral("辅助科目【") + name +
                                  QStringLiteral("】已经使用过，导入不能改变它是否按外币核算！") + kAt +
                                  QString::number(r) + QStringLiteral(" 行"));
                return false;
            }
            fields << QStringLiteral("sx") << QStringLiteral("wbMC");
            values << (foreign ? 1 : 0) << (foreign ? currency : QString());
            k.sx = foreign ? 1 : 0;
        }
        if (exists) {
            if (!fields.isEmpty()) {
                steps << SqlStep{QStringLiteral("UPDATE fzkmGL SET ") + fields.join(QStringLiteral(" = ?, ")) +
                                     QStringLiteral(" = ? WHERE id = ?"),
                                 values << k.id};
                stepRows << r;
            }
        } else {
            k = {nextId++, k.sx, false};
            fields = QStringList{QStringLiteral("id"), QStringLiteral("bh"), QStringLiteral("mc"), QStringLiteral("py"),
                                 QStringLiteral("wb")} +
                     fields;
            values = QVariantList{k.id, kind, name, GetPyCode(name, 1, 8), GetWbCode(name, 1, 8)} + values;
            steps << SqlStep{QStringLiteral("INSERT INTO fzkmGL (") + fields.join(QStringLiteral(", ")) +
                                 QStringLiteral(") VALUES (") +
                                 QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                 QStringLiteral(")"),
                             values};
            stepRows << r;
        }
        known.insert(key, k);
        XlsTick(r);
    }
    const TxResult result = RunSteps(db, steps);
    if (!result.ok) {
        ShowImportWriteFailure(result, stepRows);
        return false;
    }
    if (XlsProgressTarget) XlsProgressTarget->Done();
    plat::ShowMessage(*done + QStringLiteral("\r\r共导入【") + QString::number(last - 1) + QStringLiteral("】行。"));
    return true;
}

const QString kTwoColumns = QStringLiteral("要导入的 Excel 文件的第一行必须存在以下２列：类别、名称");
const QString kSubjectsDone = QStringLiteral("导入完毕！可以点击界面上的各个类别查看数据。");

}  // namespace

bool ImportFzkmFromXls(const QString& path, const QString& db) {
    const QStringList unit = {QStringLiteral("单位")}, bank = {QStringLiteral("单位"), QStringLiteral("户头")},
                      contact = {QStringLiteral("单位"), QStringLiteral("项目")};
    SubjectImport how;
    how.noColumnsMessage = kTwoColumns;
    how.kindOf = FzkmKindOf;
    how.kindMessage = QStringLiteral("【类别】的内容只能是以下之一：户头、实物、项目、部门、单位");
    how.repeatMessage = QStringLiteral("类别、名称　不能有重复的多行！");
    how.withAttribute = true;
    how.columns = {{{QStringLiteral("计量单位")}, "dwmc", FieldType::Text, 20, {QStringLiteral("实物")}},
                   {{QStringLiteral("地址")}, "address", FieldType::Text, 50, unit},
                   {{QStringLiteral("开户行")}, "bankDetail", FieldType::Text, 30, bank},
                   {{QStringLiteral("账号"), QStringLiteral("帐号")}, "bankNO", FieldType::Text, 30, bank},
                   {{QStringLiteral("联系人")}, "ren", FieldType::Text, 8, contact},
                   {{QStringLiteral("电话")}, "tel", FieldType::Text, 20, contact},
                   {{QStringLiteral("传真")}, "fax", FieldType::Text, 20, contact},
                   {{QStringLiteral("Email"), QStringLiteral("EMail"), QStringLiteral("电子邮件")},
                    "eMail",
                    FieldType::Text,
                    20,
                    contact},
                   {{QStringLiteral("备注")}, "bz", FieldType::Text, 40, {}}};
    QString done = kSubjectsDone;
    return ImportSubjects(how, path, db, &done);
}

bool ImportGdzcFromXls(const QString& path, const QString& db) {
    SubjectImport how;
    how.noColumnsMessage = kTwoColumns;
    how.kindOf = [](const QString& t) { return t == QStringLiteral("固定资产") ? 13 : 0; };
    how.kindMessage = QStringLiteral("【类别】的内容只能是：固定资产");
    how.repeatMessage = QStringLiteral("名称　不能有重复的多行！");
    how.columns = {{{QStringLiteral("计量单位")}, "dwmc", FieldType::Text, 20, {}},
                   {{QStringLiteral("开始折旧年")}, "f_y1", FieldType::Whole, 0, {}},
                   {{QStringLiteral("开始折旧月")}, "f_m1", FieldType::Month, 0, {}},
                   {{QStringLiteral("最后折旧年")}, "f_y2", FieldType::Whole, 0, {}},
                   {{QStringLiteral("最后折旧月")}, "f_m2", FieldType::Month, 0, {}},
                   {{QStringLiteral("月折旧额")}, "f_per_per", FieldType::Decimal, 0, {}},
                   {{QStringLiteral("资产编号")}, "f_no", FieldType::Text, 20, {}},
                   {{QStringLiteral("资产类别")}, "f_lb", FieldType::Text, 20, {}},
                   {{QStringLiteral("生产厂家")}, "f_firm", FieldType::Text, 40, {}},
                   {{QStringLiteral("购买年")}, "f_buy_y", FieldType::Whole, 0, {}},
                   {{QStringLiteral("购买月")}, "f_buy_m", FieldType::Month, 0, {}},
                   {{QStringLiteral("预计使用年限")}, "f_use_y", FieldType::Whole, 0, {}},
                   {{QStringLiteral("预计残值")}, "f_resi_v", FieldType::Decimal, 0, {}},
                   {{QStringLiteral("备注")}, "bz", FieldType::Text, 40, {}}};
    QString done = kSubjectsDone;
    return ImportSubjects(how, path, db, &done);
}

// ---- Sample workbooks -------------------------------------------------------------------------

QString ImportTemplateFileName(int kind) {
    switch (kind) {
    case 11: return QStringLiteral("导入格式（辅助科目）.xlsx");
    case 12: return QStringLiteral("导入格式（固定资产）.xlsx");
    case 21: return QStringLiteral("导入格式（初始余额，启用月是1月份）.xlsx");
    case 22: return QStringLiteral("导入格式（初始余额，启用月不是1月份）.xlsx");
    case 31: return QStringLiteral("导入格式（凭证）.xlsx");
    default: return {};
    }
}

namespace {

struct TemplateColumn {
    const char* name;
    QString row2, row3, row5;
};

QList<TemplateColumn> TemplateColumns(int kind) {
    const QDate today = plat::shell::Today();
    const QString y = QString::number(today.year()), m = QString::number(today.month()),
                  y10 = QString::number(today.year() + 10);
    const QString balanceNote = QStringLiteral("↑ 这一列有或没有都可以！");
    switch (kind) {
    case 11:
        return {{"类别", QStringLiteral("单位"), QStringLiteral("实物"),
                 QStringLiteral("只要：类别、名称　这两列就行，其他的列可要可不要！")},
                {"名称", QStringLiteral("甲公司"), QStringLiteral("电视机"), {}},
                {"核算属性", {}, {}, {}},
                {"外币名称", {}, {}, {}},
                {"计量单位", {}, QStringLiteral("台"), {}},
                {"地址", {}, {}, {}},
                {"开户行", {}, {}, {}},
                {"账号", {}, {}, {}},
                {"联系人", {}, {}, {}},
                {"电话", {}, {}, {}},
                {"传真", {}, {}, {}},
                {"Email", {}, {}, {}},
                {"备注", QStringLiteral("客户"), {}, {}}};
    case 12:
        return {{"类别", QStringLiteral("固定资产"), QStringLiteral("固定资产"), {}},
                {"名称", QStringLiteral("机床一型"), QStringLiteral("机床二型"), {}},
                {"计量单位", QStringLiteral("台"), QStringLiteral("台"), {}},
                {"开始折旧年", y, y, {}},
                {"开始折旧月", m, m, {}},
                {"最后折旧年", y10, y10, {}},
                {"最后折旧月", m, m, {}},
                {"月折旧额", QStringLiteral("5000"), QStringLiteral("8000"), {}},
                {"资产编号", {}, {}, QStringLiteral("本列及右侧的列都可以不必存在或不必输入！")},
                {"资产类别", {}, {}, {}},
                {"生产厂家", {}, {}, {}},
                {"购买年", {}, {}, {}},
                {"购买月", {}, {}, {}},
                {"预计使用年限", {}, {}, {}},
                {"预计残值", {}, {}, {}},
                {"备注", {}, {}, {}}};
    case 21:
    case 22: {
        QList<TemplateColumn> c = {{"会计科目代码", QStringLiteral("1001"), QStringLiteral("1002"), {}},
                                   {"会计科目名称", QStringLiteral("现金"), QStringLiteral("银行存款"), balanceNote},
                                   {"辅助科目名称", {}, QStringLiteral("流动户"), {}},
                                   {"年初余额", QStringLiteral("5000"), QStringLiteral("56000.58"), {}},
                                   {"年初数量余额", {}, {}, {}}};
        if (kind == 22) {
            c[3].row3 = QStringLiteral("850000");
            c << TemplateColumn{"月初借方累计", QStringLiteral("300"), QStringLiteral("60000"), {}}
              << TemplateColumn{"月初贷方累计", QStringLiteral("100"), QStringLiteral("20000"), {}}
              << TemplateColumn{"月初余额", QStringLiteral("5200"), QStringLiteral("890000"), {}}
              << TemplateColumn{"月初借方数量累计", {}, {}, {}} << TemplateColumn{"月初贷方数量累计", {}, {}, {}}
              << TemplateColumn{"月初数量余额", {}, {}, {}};
        }
        return c;
    }
    case 31: {
        const QString y14 = QStringLiteral("2014"), m5 = QStringLiteral("5"), d27 = QStringLiteral("27"),
                      n19 = QStringLiteral("19"), one = QStringLiteral("1"), zy = QStringLiteral("提现"),
                      ren = QStringLiteral("张会计");
        return {{"年", y14, y14, {}},
                {"月", m5, m5, {}},
                {"日", d27, d27, {}},
                {"凭证号", n19, n19, {}},
                {"附件数", one, one, {}},
                {"摘要", zy, zy, {}},
                {"会计科目代码", QStringLiteral("1001"), QStringLiteral("1002"), {}},
                {"会计科目名称", QStringLiteral("现金"), QStringLiteral("银行存款"), {}},
                {"辅助科目名称", {}, QStringLiteral("流动户"), {}},
                {"借方数量", {}, {}, {}},
                {"借方单价", {}, {}, {}},
                {"借方金额", QStringLiteral("50.00"), {}, {}},
                {"贷方数量", {}, {}, {}},
                {"贷方单价", {}, {}, {}},
                {"贷方金额", {}, QStringLiteral("50.00"), {}},
                {"制单人", ren, ren, {}}};
    }
    default: return {};
    }
}

}  // namespace

plat::Result WriteImportTemplate(int kind, const QString& path) {
    const QList<TemplateColumn> columns = TemplateColumns(kind);
    if (columns.isEmpty()) return plat::Result::Fail(QStringLiteral("没有这种导入格式"));
    Workbook book;
    Sheet& s = book.SheetAt(1);
    for (int c = 0; c < columns.size(); ++c) {
        const TemplateColumn& t = columns[c];
        s.SetText(1, c + 1, QString::fromUtf8(t.name));
        s.SetText(2, c + 1, t.row2);
        s.SetText(3, c + 1, t.row3);
        s.SetText(5, c + 1, t.row5);
    }
    s.SetText(7, 2, QStringLiteral("可以随意选择一个 Excel文件导入，软件会自动判断，没有错误才会真正导入"));
    if (kind == 11)
        s.SetText(9, 2, QStringLiteral("可以多次重复导入一个 Excel文件，软件会自动判断内容，不会真正导入重复的内容"));
    s.SetText(11, 2, QStringLiteral("可以利用 Excel 菜单上的“另存为...”把本表存到外部去，以便随时查看"));
    s.SetText(13, 2, QStringLiteral("实际导入的时候，要记得把这些说明性的行都删除！"));
    const Color blue = Color::Rgb(0, 0, 255), red = Color::Rgb(255, 0, 0);
    for (int row : {1, 7, 9, 11}) s.ModifyRowStyle(row, [&](Style& st) { st.font.color = blue; });
    for (int row : {5, 13}) s.ModifyRowStyle(row, [&](Style& st) { st.font.color = red; });
    s.SetColumnWidths(1, 5, kind == 31 ? 5 : 15);
    s.SetColumnWidths(6, 20, 15);
    return book.SaveAs(path);
}

bool ShowImportTemplate(int kind) {
    const QString path = ReportDir + ImportTemplateFileName(kind);
    if (!WriteImportTemplate(kind, path)) {
        plat::ShowMessage(QStringLiteral("创建导入格式表失败！"));
        return false;
    }
    SpreadsheetApp app;
    CreateSpreadsheetApp(app, false, false);
    return app.ShowFile(path);
}

}  // namespace lg
