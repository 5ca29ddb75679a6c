#include "setup/MyZtFiles.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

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
    const QString base = u"报表定义_帐套%1"_s.arg(id);
    return Matching(folder, {base + u".xlsx"_s, base + u".xls"_s});
}

QStringList ZtGeneratedReports(const QString& folder, qint64 id) {
    const QString base = u"报表_帐套%1_*"_s.arg(id);
    return Matching(folder, {base + u".xlsx"_s, base + u".xls"_s});
}

QString RenamedForZt(const QString& name, qint64 oldId, qint64 newId) {
    const QString from = u"报表_帐套%1_"_s.arg(oldId);
    if (!name.startsWith(from)) return name;
    return u"报表_帐套%1_"_s.arg(newId) + name.mid(from.size());
}

}  // namespace lg
