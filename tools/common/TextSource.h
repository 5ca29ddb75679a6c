#pragma once
// What the build tools that make files from text sources share: reading the source's lines and
// taking the --in and --out arguments.
#include <QFile>
#include <QStringList>
#include <QVector>
#include <cstdio>
#include <optional>

namespace lgtool {

struct SourceLine {
    int line = 0;  // from 1, for the messages
    QStringList cells;
};

// The lines of a UTF-8 text that are neither blank nor comments ("#" first), cut at tabs, with
// their numbers; nullopt when the file cannot be read.
inline std::optional<QVector<SourceLine>> ReadSourceLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QVector<SourceLine> lines;
    int n = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        ++n;
        QString text = QString::fromUtf8(raw);
        if (text.endsWith('\r')) text.chop(1);
        if (text.trimmed().isEmpty() || text.startsWith('#')) continue;
        lines.append({n, text.split('\t')});
    }
    return lines;
}

// "--in FILE --out FILE"; false, with the usage line written, when one of them is missing.
inline bool InOutArguments(const QStringList& args, const char* usage, QString& in, QString& out) {
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--in") in = args[i + 1];
        else if (args[i] == "--out") out = args[i + 1];
    }
    if (!in.isEmpty() && !out.isEmpty()) return true;
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
}

}  // namespace lgtool
