#include "setup/MyZtFiles.h"

#include <QDir>

namespace lg {

namespace {

QStringList Matching(const QString& folder, const QStringList& patterns) {
    QStringList out;
    for (const QString& name : QDir(folder).entryList(patterns, QDir::Files | QDir::CaseSensitive, QDir::Name))
        out.append(folder + name);
    return out;
}

}  // namespace

QStringList ZtReportDefinitions(const QString& folder, qint64 id) {
    const QString base = QStringLiteral("报表定义_帐套%1").arg(id);
    return Matching(folder, {base + QStringLiteral(".xlsx"), base + QStringLiteral(".xls")});
}

QStringList ZtGeneratedReports(const QString& folder, qint64 id) {
    const QString base = QStringLiteral("报表_帐套%1_*").arg(id);
    return Matching(folder, {base + QStringLiteral(".xlsx"), base + QStringLiteral(".xls")});
}

QString RenamedForZt(const QString& name, qint64 oldId, qint64 newId) {
    const QString from = QStringLiteral("报表_帐套%1_").arg(oldId);
    if (!name.startsWith(from)) return name;
    return QStringLiteral("报表_帐套%1_").arg(newId) + name.mid(from.size());
}

}  // namespace lg
