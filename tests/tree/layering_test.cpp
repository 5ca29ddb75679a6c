// Checks over the source tree: every dialog goes through the seam, and each folder, the tests'
// folders too, includes only the folders beneath it in the layering.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "tests/support/Fixtures.h"

namespace {

struct SourceLine {
    QString file;  // relative to the tree
    int line;
    QString text;
};

QList<SourceLine> SourceLines(const QStringList& folders) {
    QList<SourceLine> out;
    const QString root = lgtest::SourcePath("");
    for (const QString& folder : folders) {
        QDirIterator it(root + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) continue;
            int n = 0;
            while (!f.atEnd()) {
                ++n;
                out.append({path.mid(root.size()), n, QString::fromUtf8(f.readLine())});
            }
        }
    }
    return out;
}

const QStringList kSystemFolders = {"core", "setup", "vouchers", "period", "ledgers", "analysis", "demo", "app"};

TEST(Tree, DialogsGoThroughTheSeam) {
    static const QRegularExpression banned(R"(\b(QMessageBox|QInputDialog|QFileDialog)\b|\.exec\(\))");
    QStringList hits;
    QStringList folders = kSystemFolders;
    folders << "platform/db"
            << "platform/sheet"
            << "platform/print"
            << "platform/shell"
            << "platform/text";
    for (const SourceLine& l : SourceLines(folders)) {
        if (l.text.trimmed().startsWith("//")) continue;
        // The machine's printer set-up dialog: a backend that every test replaces (Printer.h).
        if (l.file == "platform/print/SystemPrinters.cpp") continue;
        if (banned.match(l.text).hasMatch())
            hits << QStringLiteral("%1:%2: %3").arg(l.file).arg(l.line).arg(l.text.trimmed());
    }
    EXPECT_TRUE(hits.isEmpty()) << hits.join("\n").toStdString();
}

// Each folder of the product and the folders it builds on, as their libraries link them. A folder
// includes itself and what lies beneath it, never a folder beside or above it.
const QMap<QString, QStringList> kBuildsOn = {
    {"platform/text", {}},
    {"platform/forms", {"platform/text"}},
    {"platform/db", {"platform/text"}},
    {"platform/sheet", {"platform/text"}},
    {"platform/sheet/xlsread", {}},  // the legacy .xls reader, a program of its own over FreeXL
    {"platform/print", {"platform/forms"}},
    {"platform/shell", {"platform/forms"}},
    {"core", {"platform/forms", "platform/db", "platform/sheet", "platform/print", "platform/shell"}},
    {"core/ui", {"core"}},
    {"setup", {"core/ui"}},
    {"vouchers", {"setup"}},
    {"period/formula", {"core"}},
    {"period", {"vouchers", "period/formula"}},
    {"ledgers/books", {"vouchers"}},
    {"ledgers/print", {"ledgers/books"}},
    {"ledgers", {"ledgers/print"}},
    {"analysis", {"ledgers", "period"}},
    {"demo", {"analysis"}},
    {"app", {"demo"}},
};

// The folder itself and everything beneath it.
QSet<QString> Beneath(const QString& folder) {
    QSet<QString> out{folder};
    for (const QString& below : kBuildsOn.value(folder)) out.unite(Beneath(below));
    return out;
}

// The folders that a file of `folder` may include from. The tests mirror the product: tests/<f>
// includes what <f> may include and the tests' fixtures of those folders, all over tests/support,
// the base of every test program, which itself is over the platform layer only.
QSet<QString> MayInclude(const QString& folder) {
    const QString kTests = "tests/";
    if (kBuildsOn.contains(folder)) return Beneath(folder);
    if (folder == "tests/support") {
        QSet<QString> out{folder};
        for (auto it = kBuildsOn.begin(); it != kBuildsOn.end(); ++it)
            if (it.key().startsWith("platform/")) out << it.key();
        return out;
    }
    QString mirrored = folder.mid(kTests.size());
    if (mirrored == "resources") mirrored = "core/ui";  // the built databases, read through core and the login
    if (mirrored == "tree") return {folder, "tests/support"};
    if (!folder.startsWith(kTests) || !kBuildsOn.contains(mirrored)) return {};
    QSet<QString> out = MayInclude("tests/support");
    out << folder;
    for (const QString& f : Beneath(mirrored)) out << f << kTests + f;
    return out;
}

TEST(Tree, IncludesFollowTheLayering) {
    static const QRegularExpression inc(R"(^\s*#\s*include\s+"(.+)/[^/"]+")");
    QStringList folders = kSystemFolders;
    folders << "platform"
            << "tests";
    QStringList hits;
    QMap<QString, QSet<QString>> allowed;
    for (const SourceLine& l : SourceLines(folders)) {
        const QString folder = QFileInfo(l.file).path();
        if (!allowed.contains(folder)) {
            allowed[folder] = MayInclude(folder);
            if (allowed[folder].isEmpty())
                hits << QStringLiteral("%1: its folder has no place in the layering").arg(l.file);
        }
        auto m = inc.match(l.text);
        if (m.hasMatch() && !allowed[folder].isEmpty() && !allowed[folder].contains(m.captured(1)))
            hits << QStringLiteral("%1:%2: %3").arg(l.file).arg(l.line).arg(l.text.trimmed());
    }
    hits.removeDuplicates();
    EXPECT_TRUE(hits.isEmpty()) << hits.join("\n").toStdString();
}

}  // namespace
