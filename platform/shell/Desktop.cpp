#include "platform/shell/Desktop.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/shell/Outside.h"

namespace plat {

namespace {

const char* kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// LibreOffice installs "localc"; without it "libreoffice" or "soffice" with --calc.
SpreadsheetProgram FindCalc(QString& whyNot) {
    struct Try {
        const char* name;
        QStringList args;
    } tries[] = {{"localc", {}}, {"libreoffice", {"--calc"}}, {"soffice", {"--calc"}}};
    for (const Try& t : tries) {
        QString path = shell::FindProgram(QString::fromLatin1(t.name));
        if (!path.isEmpty()) return {SpreadsheetKind::Calc, path, t.args, QStringLiteral("LibreOffice Calc")};
    }
    whyNot = QStringLiteral("未找到 LibreOffice Calc（localc、libreoffice、soffice）");
    return {};
}

// WPS Office for Linux installs its spreadsheet program as "et".
SpreadsheetProgram FindWps(QString& whyNot) {
    for (const char* name : {"et", "wps-et"}) {
        QString path = shell::FindProgram(QString::fromLatin1(name));
        if (!path.isEmpty()) return {SpreadsheetKind::Wps, path, {}, QStringLiteral("WPS 表格")};
    }
    whyNot = QStringLiteral("未找到 WPS 表格（et）");
    return {};
}

SpreadsheetProgram FindRegistered(QString& whyNot) {
    QString mime = shell::FindProgram(QStringLiteral("xdg-mime"));
    QString open = shell::FindProgram(QStringLiteral("xdg-open"));
    if (!mime.isEmpty() && !open.isEmpty()) {
        shell::ToolOutput o =
            shell::RunTool(mime, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kXlsxType)});
        QString desktop = QString::fromUtf8(o.out).trimmed();
        if (o.exitCode == 0 && !desktop.isEmpty()) {
            if (desktop.endsWith(QStringLiteral(".desktop"))) desktop.chop(8);
            return {SpreadsheetKind::Registered, open, {}, desktop};
        }
    }
    whyNot = QStringLiteral("桌面也没有登记打开 .xlsx 文件的程序");
    return {};
}

}  // namespace

SpreadsheetProgram FindSpreadsheetProgram(bool wpsFirst, QString* whyNot) {
    QString why;
    SpreadsheetProgram p = wpsFirst ? FindWps(why) : FindCalc(why);
    if (!p.Found()) p = wpsFirst ? FindCalc(why) : FindWps(why);
    if (!p.Found()) p = FindRegistered(why);
    if (whyNot) *whyNot = p.Found() ? QString() : why;
    return p;
}

bool OpenWithSpreadsheet(const SpreadsheetProgram& p, const QString& file) {
    if (!p.Found()) return false;
    return shell::StartDetached(p.program, QStringList(p.args) << file);
}

bool OpenWithDesktop(const QString& fileOrUrl) {
    if (const auto& h = shell::HookInForce<shell::OpenWithDesktopHook>()) return h(fileOrUrl);
    QString open = shell::FindProgram(QStringLiteral("xdg-open"));
    if (!open.isEmpty()) return shell::StartDetached(open, {fileOrUrl});
    QString gio = shell::FindProgram(QStringLiteral("gio"));
    if (!gio.isEmpty()) return shell::StartDetached(gio, {QStringLiteral("open"), fileOrUrl});
    return false;
}

void SetClipboardText(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}

QString ClipboardText() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

}  // namespace plat
