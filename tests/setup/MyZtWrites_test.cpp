// Copying, receiving and deleting account sets killed after each of their write steps: once
// start-up has run, the registry and the files agree, and each set is either as it was or whole.
//
// A copy committed its registry row before its database was copied; a receive registered the other
// installation's file name as it was and renamed it afterwards (naming, in between, another set's
// file); a deletion removed the row before the files. A program that died in between left a row
// without its books, a row naming another set's books, or books and reports without a row that
// a later set with the same id took for its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <memory>

#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Seam.h"
#include "setup/MyUpgrade.h"
#include "setup/MyZTCopy.h"
#include "setup/MyZtDel.h"
#include "setup/MyZtFiles.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"

namespace {

using lgtest::Value;
using plat::seam::Script;

const char* const kOp = "LG_TEST_ZTWRITE_OP";
const char* const kKillAt = "LG_TEST_ZTWRITE_KILL_AT";
const char* const kRoot = "LG_TEST_ZTWRITE_ROOT";
const char* const kOther = "LG_TEST_ZTWRITE_OTHER";
const QString kCopyName = QStringLiteral("副本账套");

void Exec(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, file));
    const plat::Result r = c->Exec(sql, binds);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
}

void MakeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A set with a chart, an opening balance and vouchers, its report definition and two reports.
void SetWithFiles(qint64 id, const QString& name, int bbMode) {
    const QString db = QStringLiteral("lg%1.mdb").arg(id);
    ASSERT_TRUE(QFile::copy(lg::SysDataDir + "lgWrk.mdb", lg::SysDataDir + db));
    Exec(db,
         "INSERT INTO kjkmGL(dm, mc, fx, mj) VALUES ('1001', '库存现金', 0, 1), ('5001', '主营业务收入', 1, 1);"
         "INSERT INTO yeGL(year, month, kjdm, fzdm1, ncJE, JE) VALUES (2016, 1, '1001', 0, 1000, 1000);"
         "INSERT INTO pzGL(year, month, pzh, kjdm, fzdm1, jfje, dfje) VALUES "
         "(2016, 2, 1, '1001', 0, 100, 0), (2016, 2, 1, '5001', 0, 0, 100);");
    Exec("lgSys.mdb",
         "INSERT INTO ztGL(id, mc, dbname, bbXls, beginYear, beginMonth, jzYear, jzMonth, kjgs, bbMode, dwmc) "
         "VALUES(?, ?, ?, ?, 2016, 1, 2016, 3, '4222', ?, '某某公司')",
         {id, name, db, QStringLiteral("报表定义_帐套%1.xlsx").arg(id), bbMode});
    MakeFile(lg::SysDataDir + QStringLiteral("报表定义_帐套%1.xlsx").arg(id), "definition of " + name.toUtf8());
    for (const char* ym : {"2016_01", "2016_02"})
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套%1_%2.xlsx").arg(id).arg(ym), "report " + QByteArray(ym));
}

// An installation here with the set to copy (3) and the one to delete (4), and another one with
// two sets to receive, one of them of an older data format.
struct Installations {
    Installations() {
        other = std::make_unique<lgtest::TempInstall>();
        SetWithFiles(1, QStringLiteral("外来账套"), 82);
        SetWithFiles(2, QStringLiteral("外来二号"), 86);
        here = std::make_unique<lgtest::TempInstall>();
        lg::IniWriteString(lg::DataFormatIniPath(), "general", "ver", "86");
        SetWithFiles(3, QStringLiteral("源账套"), 86);
        SetWithFiles(4, QStringLiteral("待删账套"), 86);
    }
    ~Installations() {
        here.reset();
        other.reset();
    }
    std::unique_ptr<lgtest::TempInstall> other, here;
};

// The child: runs the write in the parent's installations and kills itself after step n.
TEST(ZtWritesKilledChild, RunsTheWriteAndDiesWhereTold) {
    const QString op = qEnvironmentVariable(kOp);
    if (op.isEmpty()) return;  // only as the child of the crash tests
    lgtest::TempInstall::Use(qEnvironmentVariable(kRoot));
    lg::ZtWriteStepDone = [n = qEnvironmentVariable(kKillAt).toInt(), done = 0]() mutable {
        if (++done == n) ::raise(SIGKILL);
    };
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    if (op == "copy") {
        lg::ZtCopyInput in;
        in.name = kCopyName;
        in.year = "2016";
        in.month = "3";
        in.csye = true;
        ASSERT_TRUE(lg::ValidateZtCopy(in, 3).ok);
        EXPECT_TRUE(lg::CopyZt(in, 3));
    } else if (op == "receive") {
        EXPECT_TRUE(lg::ReceiveZts(qEnvironmentVariable(kOther), {1, 2}));
    } else {
        EXPECT_TRUE(lg::DeleteZt(4, "lg4.mdb").ok);
    }
}

// The files of the sets in SysDataDir and ReportDir, with what they hold (databases by their chart
// and vouchers); the engine may keep the journal of a registry transaction that died: never synced,
// it holds nothing to play back.
QMap<QString, QString> SetFiles() {
    QMap<QString, QString> files;
    for (const QString& folder : {lg::SysDataDir, lg::ReportDir}) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (name == "lgSys.mdb-journal" || name.endsWith(".ldb")) continue;
            const QString path = folder + name;
            files.insert(folder == lg::ReportDir ? "报表/" + name : name,
                         QRegularExpression(QStringLiteral("^lg\\d+\\.mdb$")).match(name).hasMatch()
                             ? Value(path, "select group_concat(dm) from kjkmGL") + " " +
                                   Value(path, "select count(*) from pzGL")
                             : QString::fromUtf8(ReadFile(path)));
        }
    }
    return files;
}

// The invariants every write keeps: nothing of a write is left, every registered set has its
// books under its own name, and every file named for a set belongs to a registered one.
void ExpectConsistent() {
    const auto files = SetFiles();
    QSet<qint64> ids;
    lg::Query zt;
    ASSERT_TRUE(lg::OpenQuery(zt, "lgSys.mdb", "select id, dbname from ztGL"));
    for (zt->First(); !zt->Eof(); zt->Next()) {
        ids.insert(zt->AsLargeInt("id"));
        EXPECT_EQ(zt->AsString("dbname"), QStringLiteral("lg%1.mdb").arg(zt->AsLargeInt("id")));
        EXPECT_EQ(Value(zt->AsString("dbname"), "PRAGMA integrity_check"), "ok")
            << zt->AsString("dbname").toStdString();
    }
    static const QRegularExpression byId(
        QStringLiteral("^(?:lg(\\d+)\\.mdb$|报表定义_帐套(\\d+)\\.|报表/报表_帐套(\\d+)_)"));
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString& name = it.key();
        EXPECT_FALSE(name.endsWith(lg::kZtAddCreating) || name.endsWith(lg::kZtDeleting) || name.contains("ZtAdd_") ||
                     name.contains("-journal") || name.endsWith(".copying"))
            << name.toStdString();
        const QRegularExpressionMatch m = byId.match(name);
        if (!m.hasMatch()) continue;
        const QString id = m.captured(1) + m.captured(2) + m.captured(3);
        EXPECT_TRUE(ids.contains(id.toLongLong())) << name.toStdString() << " belongs to no set";
    }
}

// The files a set of that id has, by the contents its source's files had.
QMap<QString, QString> FilesOf(const QMap<QString, QString>& all, qint64 id) {
    QMap<QString, QString> mine;
    const QString db = QStringLiteral("lg%1.mdb").arg(id), def = QStringLiteral("报表定义_帐套%1.").arg(id),
                  rep = QStringLiteral("报表/报表_帐套%1_").arg(id);
    for (auto it = all.begin(); it != all.end(); ++it) {
        QString key = it.key();
        if (key == db) key = "books";
        else if (key.startsWith(def)) key = "definition";
        else if (key.startsWith(rep)) key = "report " + key.mid(rep.size());
        else continue;
        mine.insert(key, it.value());
    }
    return mine;
}

// Runs the write in a child killed after step n; false when the child ran to its end.
bool RunKilledAt(const QString& op, int n, const Installations& inst) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kOp, op);
    env.insert(kKillAt, QString::number(n));
    env.insert(kRoot, inst.here->Root());
    env.insert(kOther, inst.other->Root());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ZtWritesKilledChild.*"});
    EXPECT_TRUE(child.waitForFinished(120000));
    const QByteArray out = child.readAll();
    if (child.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    }
    return child.exitStatus() == QProcess::CrashExit;
}

// The files of a whole set made by SetWithFiles, by FilesOf, with that many vouchers' lines.
QMap<QString, QString> WholeSet(const QString& name, const QString& lines) {
    return {{"books", "1001,5001 " + lines},
            {"definition", "definition of " + name},
            {"report 2016_01.xlsx", "report 2016_01"},
            {"report 2016_02.xlsx", "report 2016_02"}};
}

// Kills the write after each of its steps in turn, then after none, and checks each outcome: every
// set named is either absent or whole with its files. Returns the number of steps.
int KillAfterEachStep(const QString& op, const std::function<void(bool finished)>& check) {
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n));
        Installations inst;
        Script quiet;
        quiet.AllowAny(plat::seam::Kind::Message);
        const bool killed = RunKilledAt(op, n, inst);
        lg::FinishInterruptedZtWrites();
        ExpectConsistent();
        check(!killed);
        if (!killed || n > 60 || ::testing::Test::HasFatalFailure()) break;
    }
    return n - 1;
}

QString IdOf(const QString& name) { return Value("lgSys.mdb", "select id from ztGL where mc=?", {name}); }

TEST(ZtWritesKilled, CopyLeavesNoTraceOrAWholeSet) {
    const int steps = KillAfterEachStep("copy", [](bool finished) {
        const QString id = IdOf(kCopyName);
        const auto files = SetFiles();
        if (id == "<none>") {
            EXPECT_FALSE(finished);
            EXPECT_EQ(Value("lgSys.mdb", "select group_concat(id) from ztGL"), "3,4");
            return;
        }
        // The partial copy: the chart without vouchers, the balances at the start of March, the
        // source's report definition and reports.
        QMap<QString, QString> whole = WholeSet(QStringLiteral("源账套"), "0");
        EXPECT_EQ(FilesOf(files, id.toLongLong()), whole);
        EXPECT_EQ(Value("lg" + id + ".mdb",
                        "select printf('%.2f', JE) from yeGL where year=2016 and month=3 and "
                        "kjdm='1001'"),
                  "1100.00");
    });
    // The books, the cut, the definition, two reports; the row; four staged; the commit; four placed.
    EXPECT_EQ(steps, 15);
}

TEST(ZtWritesKilled, ReceiveLeavesEachSetAbsentOrWholeAndMarkedForTheUpgrade) {
    int rows = 0;
    const int steps = KillAfterEachStep("receive", [&](bool finished) {
        const auto files = SetFiles();
        QStringList received;
        for (const QString& name : {QStringLiteral("外来账套"), QStringLiteral("外来二号")}) {
            const QString id = IdOf(name);
            if (id == "<none>") continue;
            received << name;
            EXPECT_EQ(FilesOf(files, id.toLongLong()), WholeSet(name, "2")) << name.toStdString();
        }
        // A set of the older format that came stands to be upgraded by the next start-up.
        if (Value("lgSys.mdb", "select count(*) from ztGL where bbMode < 86") != "0") {
            EXPECT_NE(lg::IniReadString(lg::DataFormatIniPath(), "general", "ver", "0"), "86");
        }
        if (finished) {
            EXPECT_EQ(received.size(), 2);
            EXPECT_EQ(Value("lgSys.mdb", "select min(bbMode) from ztGL"), "86");
        }
        rows = qMax(rows, int(received.size()));
    });
    EXPECT_EQ(rows, 2);
    // Per set: the books, the definition, two reports, the format mark; the row; four staged; the
    // commit; four placed.
    EXPECT_EQ(steps, 2 * 15);
}

TEST(ZtWritesKilled, DeletionLeavesTheSetWholeOrGone) {
    const int steps = KillAfterEachStep("delete", [](bool finished) {
        const auto files = SetFiles();
        const auto mine = FilesOf(files, 4);
        if (IdOf(QStringLiteral("待删账套")) == "<none>") {
            EXPECT_TRUE(mine.isEmpty()) << mine.firstKey().toStdString();
            EXPECT_FALSE(QFileInfo::exists(lg::SysDataDir + "lg4.ldb"));
            return;
        }
        EXPECT_FALSE(finished);
        EXPECT_EQ(mine, WholeSet(QStringLiteral("待删账套"), "2"));
    });
    // Four files aside, the row, four removed.
    EXPECT_EQ(steps, 9);
}

}  // namespace
