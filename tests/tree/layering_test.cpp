// Checks over the source tree: every dialog goes through the seam, and each folder includes only
// the folders beneath it in the layering.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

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
    folders << "platform/db" << "platform/sheet" << "platform/print" << "platform/shell" << "platform/text";
    for (const SourceLine& l : SourceLines(folders)) {
        if (l.text.trimmed().startsWith("//")) continue;
        if (banned.match(l.text).hasMatch()) hits << QString("%1:%2: %3").arg(l.file).arg(l.line).arg(l.text.trimmed());
    }
    EXPECT_TRUE(hits.isEmpty()) << hits.join("\n").toStdString();
}

TEST(Tree, IncludesFollowTheLayering) {
    // folder -> the top folders it may include besides itself
    const QMap<QString, QStringList> allowed = {
        {"platform", {"platform"}},
        {"core", {"core", "platform"}},
        {"setup", {"setup", "core", "platform"}},
        {"vouchers", {"vouchers", "setup", "core", "platform"}},
        {"period", {"period", "vouchers", "setup", "core", "platform"}},
        {"ledgers", {"ledgers", "vouchers", "setup", "core", "platform"}},
        {"analysis", {"analysis", "ledgers", "period", "vouchers", "setup", "core", "platform"}},
        {"demo", {"demo", "analysis", "ledgers", "period", "vouchers", "setup", "core", "platform"}},
    };
    static const QRegularExpression inc(R"(^\s*#\s*include\s+"([^/"]+)/)");
    QStringList hits;
    for (auto it = allowed.begin(); it != allowed.end(); ++it) {
        for (const SourceLine& l : SourceLines({it.key()})) {
            auto m = inc.match(l.text);
            if (!m.hasMatch()) continue;
            QString top = m.captured(1);
            if (!it.value().contains(top)) hits << QString("%1:%2: %3").arg(l.file).arg(l.line).arg(l.text.trimmed());
        }
    }
    EXPECT_TRUE(hits.isEmpty()) << hits.join("\n").toStdString();
}

}  // namespace
