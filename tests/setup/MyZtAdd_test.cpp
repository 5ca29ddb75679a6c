// Account-set creation: the refusals of the wizard, creation from every shipped accounting system
// and without one, the rows a new set receives, and creation that fails half-way leaving nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <csignal>
#include <random>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "setup/MyZtAdd.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

using lg::NewZtInput;
using lg::ZtAddField;
using plat::seam::Script;

// The two closing messages of a creation. A test queues the one it expects in a Script before the
// creation runs, because the creation shows its message before it returns.
const QString kDone = QStringLiteral("创建完成！请按照系统的说明进行后续的建账工作。");
const QString kFailed = QStringLiteral("创建失败！请检查。");

// Rows of a query as column -> text.
QVector<QMap<QString, QString>> Rows(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    QVector<QMap<QString, QString>> rows;
    lg::Query q;
    EXPECT_TRUE(lg::OpenQueryArgs(q, file, sql, binds)) << sql.toStdString();
    // A query that did not open is already recorded as a failure above; the empty result lets
    // callers go on with value(0), which then yields an empty map.
    if (!q) return rows;
    for (q->First(); !q->Eof(); q->Next()) {
        QMap<QString, QString> r;
        // The column name is the key, so two columns of one name would leave just the last value.
        // Computed columns are therefore given an alias, as in "count(*) as n".
        for (int i = 0; i < q->FieldCount(); ++i) r.insert(q->FieldName(i), q->AsString(i));
        rows.append(r);
    }
    return rows;
}

// One row of zdGL0 in the form the wizard uses. The entry is the number, four blanks and the name,
// for example "1    小企业会计准则", and must match the list text exactly.
struct System {
    QString entry, number, kjgs, bbXls;
    bool discontinued = false;  // its xh begins "999": listed only when asked for
};

// The accounting systems of the installation's "lgFrm.mdb", in the order of the list.
QVector<System> ShippedSystems() {
    QVector<System> systems;
    // The order by xh and then zdbh fixes the positions the tests count on: systems[0] is row 1 of
    // the window's list, since row 0 is the entry without a system, and the discontinued one comes
    // last.
    for (const auto& r : Rows("lgFrm.mdb", "select * from zdGL0 order by xh,zdbh"))
        systems.append({r["zdbh"] + "    " + r["mc"], r["zdbh"], r["kjgs"], r["bbXls"], r["xh"].startsWith("999")});
    return systems;
}

// A valid input of the wizard for the system of that position, or without a system.
NewZtInput ValidFor(const QString& name, const QVector<System>& systems, int system) {
    // The fields hold text as it would be typed, year and month included. Tests take this input
    // and spoil or replace single fields, so it has to pass all checks as it stands.
    NewZtInput in;
    in.name = name;
    in.year = "2024";
    in.month = "3";
    in.dwmc = QStringLiteral("某某商贸有限公司");
    in.dwzg = QStringLiteral("赵主管");
    in.dwkj = QStringLiteral("钱会计");
    in.dwsh = QStringLiteral("孙审核");
    in.dwjz = QStringLiteral("李记账");
    // Any position outside the list, -1 by convention, falls to the branch without a system.
    // Entry, code structure and template must come from the same system, as creation is later
    // checked against all three.
    if (system >= 0 && system < systems.size()) {
        in.entry = systems[system].entry;
        in.kjgs = systems[system].kjgs;
        in.templateXls = systems[system].bbXls;
    } else {
        // Without a system the code structure is the user's own, so it must satisfy the rules:
        // "422" has three digits, no zero and a sum of 8. The template name stays empty.
        in.entry = lg::kZtAddNoSystem;
        in.kjgs = "422";
    }
    return in;
}

// Gives each test an installation of its own together with the list of accounting systems read
// from it, so expected values follow the data in "lgFrm.mdb". The tests compare registry rows and
// folder contents before and after an action, which works because nothing else writes to that
// installation.
class ZtAdd : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp keeps the test body from running, so no test works on an installation
        // that could not be set up.
        ASSERT_TRUE(inst.Ok());
        // The report templates are staged beside the databases.
        for (const QString& t : QDir(LG_GEN_DIR).entryList({"bbdy_*.xlsx"}, QDir::Files))
            QFile::copy(QString(LG_GEN_DIR) + "/" + t, inst.SysData() + t);
        // Read before a test changes anything: a row that a test later adds to zdGL0 is in neither
        // list, and the tests count with that.
        systems = ShippedSystems();
        for (const System& sys : systems)
            if (!sys.discontinued) listed.append(sys);
    }

    // Position 0 is the first system in list order; -1 asks for an input without a system.
    NewZtInput Valid(const QString& name, int system = 0) const { return ValidFor(name, systems, system); }

    // Compared before and after an action to show that a refused or failed creation left no row in
    // ztGL.
    int RegistryRows() const { return lg::GetRecordCount("lgSys.mdb", "select id from ztGL"); }
    // The files of the data folder; lock files come and go with the queries that are open.
    QStringList SysDataFiles() const {
        // Sorted by name, so two listings of the same files compare equal as whole lists.
        QStringList files = QDir(inst.SysData()).entryList(QDir::Files, QDir::Name);
        files.removeIf([](const QString& f) { return f.endsWith(".ldb"); });
        return files;
    }

    // Creates a set through the steps, expecting success.
    int Create(const NewZtInput& in) {
        // The Script has to exist and know the message before the creation starts. EXPECT is used
        // below since ASSERT needs a function returning void; if the creation fails without
        // setting the id, the caller gets 0.
        Script s;
        s.Message(kDone);
        int id = 0;
        EXPECT_TRUE(lg::CreateNewZt(in, {}, &id));
        return id;
    }

    // Declared first, so it is built before the lists and destroyed after them. gtest makes a new
    // fixture object for each test, which keeps sets created in one test out of the next.
    lgtest::TempInstall inst;
    QVector<System> systems;  // every system of the template database, in list order
    QVector<System> listed;   // those the system list shows without "显示已停用的会计制度"
};

// The check reports in two ways at once, as a combination of fault flags and as one message for
// each broken rule. Both are compared, so a flag without its message fails too.
TEST_F(ZtAdd, CodeStructureRulesShowEachFailingRule) {
    struct Case {
        const char* name;
        QString kjgs;
        int faults;
        QStringList messages;
    };
    // The texts in the order the check shows them; a structure that breaks two rules has to give
    // the zero message before the length message.
    const QString zero = QStringLiteral("编码规则中不能包含 0"), length = QStringLiteral("编码长度应为 2 至 8 位！"),
                  sum = QStringLiteral("编码中各位总和不能超过 20 ！");
    // The limits are inclusive: "55222211" has 8 digits and the sum 5+5+2+2+2+2+1+1 = 20 and is
    // sound. "99999" is of allowed length but sums to 45, nine ones sum to just 9 but are too
    // long, and "0" breaks two rules, so its flags are joined.
    const Case cases[] = {
        {"sound", "4333", 0, {}},
        {"five digits with a zero, sum 13", "43033", lg::kKjgsHasZero, {zero}},
        {"one digit", "4", lg::kKjgsBadLength, {length}},
        {"five nines", "99999", lg::kKjgsSumTooBig, {sum}},
        {"nine digits", "111111111", lg::kKjgsBadLength, {length}},
        {"zero alone", "0", lg::kKjgsHasZero | lg::kKjgsBadLength, {zero, length}},
        {"eight digits summing 20", "55222211", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        // Queued before the check runs; the sound structures queue nothing and must show nothing.
        for (const QString& m : c.messages) s.Message(m);
        EXPECT_EQ(lg::CheckKjgsRules(c.kjgs), c.faults);
        EXPECT_EQ(s.Messages(), c.messages);
    }
}

// Two mappings from a list entry: its own system number, and the number in the name of its
// template workbook. The entry without a system has an empty number.
TEST_F(ZtAdd, EntriesGiveTheirSystemAndTemplateNumbers) {
    EXPECT_EQ(lg::ZtAddEntryNumber(lg::kZtAddNoSystem), "");
    EXPECT_EQ(lg::ZtAddEntryNumber(QStringLiteral("1    小企业会计准则")), "1");
    EXPECT_EQ(lg::ZtAddEntryNumber(QStringLiteral("51    民间非营利组织会计制度")), "51");
    // An even number uses the template of the odd number just below it: 2 gives 1, 4 gives 3 and
    // 52 gives 51, while the odd 51 keeps its own.
    EXPECT_EQ(lg::ZtAddTemplateNumber(QStringLiteral("2    某制度")), "1");
    EXPECT_EQ(lg::ZtAddTemplateNumber(QStringLiteral("4    某制度")), "3");
    EXPECT_EQ(lg::ZtAddTemplateNumber(QStringLiteral("52    某制度")), "51");
    EXPECT_EQ(lg::ZtAddTemplateNumber(QStringLiteral("51    民间非营利组织会计制度")), "51");
    // The preview of every shipped system opens the workbook that a set made from it receives.
    for (const System& sys : systems)
        EXPECT_EQ("bbdy_zd" + lg::ZtAddTemplateNumber(sys.entry) + ".xlsx", sys.bbXls) << sys.entry.toStdString();
}

// Every refusal of "确定", through the window: its message, the page it turns to, and nothing
// left behind in the registry or the data folder.
TEST_F(ZtAdd, RefusalsOfConfirmLeaveNothingBehind) {
    // The cases select list row 1, which exists only if at least one system was read.
    ASSERT_GE(systems.size(), 1);
    // A set that is really registered, needed by the two cases with a taken name. One of them adds
    // blanks around the name and must be refused all the same.
    Create(Valid(QStringLiteral("老账套")));
    // The year limits move with the current date, so the expected message is built from the same
    // clock that the case reads.
    const int y = plat::shell::Today().year();
    // Each case spoils one input of an otherwise valid window. The page is the one holding that
    // input: 0 for name, year and month, 1 for the organisation, 2 for the system and its code
    // structure.
    struct Case {
        const char* name;
        std::function<void(lg::TfrmZtAdd&)> change;
        QString message;
        int page;
    };
    // Lengths count bytes, two for a Chinese character: ten of them and an "a" make 21 and are too
    // long, and "某公司" has 6 and is too short. The year case is today's year minus 101, one below
    // the lowest allowed year.
    const QList<Case> cases = {
        {"empty name", [](auto& f) { f.EditA1->setText("   "); }, QStringLiteral("账套名称太短,请检查!"), 0},
        {"name of 21 bytes", [](auto& f) { f.EditA1->setText(QStringLiteral("一二三四五六七八九十a")); },
         QStringLiteral("账套名称太长,请检查!"), 0},
        {"name taken", [](auto& f) { f.EditA1->setText(QStringLiteral("老账套")); },
         QStringLiteral("系统中已存在同名账套！\n\n请另起一个账套名称。"), 0},
        {"name taken, with blanks", [](auto& f) { f.EditA1->setText(QStringLiteral("  老账套 ")); },
         QStringLiteral("系统中已存在同名账套！"), 0},
        {"year out of range", [](auto& f) { f.EditA2->setText(QString::number(plat::shell::Today().year() - 101)); },
         QStringLiteral("[启用年]越界，应在：[%1]与[%2]之间！").arg(y - 100).arg(y + 100), 0},
        {"empty year", [](auto& f) { f.EditA2->clear(); }, QStringLiteral("启用年为非法数值,请检查!"), 0},
        {"month 13", [](auto& f) { f.EditA3->setText("13"); }, QStringLiteral("[启用月]越界，应在：[1]与[12]之间！"),
         0},
        {"organisation of 6 bytes", [](auto& f) { f.EditB1->setText(QStringLiteral("某公司")); },
         QStringLiteral("单位名称太短,请检查!"), 1},
        {"no system chosen", [](auto& f) { f.lstZD->setCurrentRow(-1); }, QStringLiteral("请选择一个会计科目体系！"),
         2},
        {"no system, structure with a zero",
         [](auto& f) {
             // Row 0 is the entry without a system, where the typed structure counts. "4303" has
             // four digits and the sum 10, so the zero is its single fault.
             f.lstZD->setCurrentRow(0);
             f.EditC1->setText("4303");
         },
         QStringLiteral("编码规则中不能包含 0"), 2},
        {"no system, structure summing 27",
         [](auto& f) {
             // 9+9+9 = 27 exceeds 20, while three digits without a zero keep the other two rules.
             f.lstZD->setCurrentRow(0);
             f.EditC1->setText("999");
         },
         QStringLiteral("编码中各位总和不能超过 20 ！"), 2},
    };
    // Taken after the old set was created, so its row and its files belong to the state that must
    // stay unchanged.
    const int rows = RegistryRows();
    const QStringList files = SysDataFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that an input spoiled by one case cannot cause the
        // refusal in the next.
        lg::TfrmZtAdd f;
        // Name, organisation and list row are what the window still needs to be valid; year and
        // month already hold today's values. The case's change comes after these and overrides
        // them.
        f.EditA1->setText(QStringLiteral("新账套"));
        f.EditB1->setText(QStringLiteral("某某商贸有限公司"));
        f.lstZD->setCurrentRow(1);
        c.change(f);
        Script s;
        s.Message(c.message);
        // click() runs the handler before it returns, so message, page, registry and folder can be
        // checked straight after it.
        f.ButtonD2->click();
        EXPECT_TRUE(s.Done());
        EXPECT_EQ(f.PageControl1->currentIndex(), c.page);
        EXPECT_EQ(RegistryRows(), rows);
        EXPECT_EQ(SysDataFiles(), files);
    }
}

// The accepting side of the limits tested above. It calls the validation alone, so nothing is
// created for the two inputs under test.
TEST_F(ZtAdd, ShortNamesAndOtherCaseAreAccepted) {
    // Registering "abc" first makes "ABC" differ from a taken name by case alone, which must not
    // count as a duplicate. With 3 bytes it also shows that a short name can be created.
    Create(Valid("abc"));
    NewZtInput upper = Valid("ABC");
    NewZtInput one = Valid(QStringLiteral("甲"));  // 2 bytes
    one.dwmc = QStringLiteral("某某公司");         // 8 bytes
    for (NewZtInput* in : {&upper, &one}) {
        SCOPED_TRACE(in->name.toStdString());
        // No message is queued, and the list of messages must still be empty after the check: an
        // accepted input passes without a word.
        Script s;
        const lg::ZtAddCheck check = lg::ValidateNewZt(*in);
        EXPECT_TRUE(check.ok);
        EXPECT_EQ(check.field, ZtAddField::None);
        EXPECT_TRUE(s.Messages().isEmpty());
    }
}

// The file name of a new set follows from its id, so a file of that name may already lie in the
// folder. Creation must stop before it overwrites those bytes.
TEST_F(ZtAdd, LeftoverDatabaseFileStopsCreationAndStays) {
    const int rows = RegistryRows();
    // Predicts the id the next set will get, the highest one plus 1. In an empty registry max(id)
    // is NULL, coalesce turns it into 0 and the file to plant is "lg1.mdb".
    const int next = Rows("lgSys.mdb", "select coalesce(max(id),0)+1 as n from ztGL").value(0)["n"].toInt();
    const QString leftover = inst.SysData() + QStringLiteral("lg%1.mdb").arg(next);
    {
        // The inner block closes the file at its end, so the bytes are on disk before the creation
        // looks at the folder.
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old books");
    }
    Script s;
    s.Message(QStringLiteral("系统要产生的文件 lg%1.mdb 已经同名文件存在，无法创建！请先将该文件删除或移出当前文件夹。")
                  .arg(next));
    EXPECT_FALSE(lg::CreateNewZt(Valid(QStringLiteral("新账套"))));
    EXPECT_EQ(RegistryRows(), rows);
    // Reading the content back proves more than that the file exists: an overwritten file would
    // have the same name.
    QFile f(leftover);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old books");
    EXPECT_FALSE(QFile::exists(inst.SysData() + QStringLiteral("报表定义_帐套%1.xlsx").arg(next)));
}

// Creates one set from each system in the same installation and compares registry row, copied
// tables and report definition with their sources.
TEST_F(ZtAdd, EveryShippedSystemGivesItsChartSubjectsTransfersAndTemplate) {
    // Stops a run in which the template database lists fewer systems than expected, where the loop
    // below would pass while checking less.
    ASSERT_EQ(systems.size(), 4);  // the discontinued one included
    for (int k = 0; k < systems.size(); ++k) {
        const System& sys = systems[k];
        SCOPED_TRACE(sys.entry.toStdString());
        // The position in the name keeps the sets apart; a repeated name would be refused as a
        // duplicate.
        const QString name = QStringLiteral("账套%1").arg(k);
        QList<int> steps;
        int id = 0;
        {
            Script s;
            s.Message(kDone);
            ASSERT_TRUE(lg::CreateNewZt(
                Valid(name, k), [&](int p) { steps.append(p); }, &id));
        }
        // The exact sequence of progress values with a system, including 100 being reported twice.
        // Without a system the values 50 to 90 do not occur, see the next test.
        EXPECT_EQ(steps, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
        const auto reg = Rows("lgSys.mdb", "select * from ztGL where id=?", {id});
        ASSERT_EQ(reg.size(), 1);
        const auto& r = reg[0];
        EXPECT_EQ(r["mc"], name);
        // The two search codes are derived from the name, so they are compared with the same
        // functions and the same limits, 1 and 8.
        EXPECT_EQ(r["py"], lg::GetPyCode(name, 1, 8));
        EXPECT_EQ(r["wb"], lg::GetWbCode(name, 1, 8));
        // Both file names carry the id of the row and hold no folder, so the tests put the data
        // folder in front to open them.
        EXPECT_EQ(r["dbname"], QStringLiteral("lg%1.mdb").arg(id));
        EXPECT_EQ(r["bbXls"], QStringLiteral("报表定义_帐套%1.xlsx").arg(id));
        EXPECT_EQ(r["beginYear"], "2024");
        EXPECT_EQ(r["beginMonth"], "3");
        // A new set has closed no month yet: jzYear and jzMonth equal the start period.
        EXPECT_EQ(r["jzYear"], "2024");
        EXPECT_EQ(r["jzMonth"], "3");
        EXPECT_EQ(r["dwmc"], QStringLiteral("某某商贸有限公司"));
        EXPECT_EQ(r["dwzg"], QStringLiteral("赵主管"));
        EXPECT_EQ(r["dwkj"], QStringLiteral("钱会计"));
        EXPECT_EQ(r["dwsh"], QStringLiteral("孙审核"));
        EXPECT_EQ(r["dwjz"], QStringLiteral("李记账"));
        EXPECT_EQ(r["kjgs"], sys.kjgs);
        // The eMail column holds the chosen system's whole list entry behind "ZD=", not just its
        // number.
        EXPECT_EQ(r["eMail"], "ZD=" + sys.entry);
        EXPECT_EQ(r["bbMode"], "82");
        EXPECT_EQ(r["IsSelect"], "0");
        EXPECT_EQ(r["Pause"], "0");
        EXPECT_EQ(r["xh"], "");

        const QString db = inst.SysData() + r["dbname"];
        // Selects the system's rows in the source tables. The number is bound as an integer,
        // although the list keeps it as text.
        const QVariantList zd = {sys.number.toInt()};
        // Only columns present in both tables are named. The id is left out, as new rows get
        // numbers of their own, and zdbh serves just as the filter on the source side.
        const QString accountCols = "dm,mc,py,wb,jc,mj,lb,fx,sx,hb,bz";
        const auto chart = Rows(db, "select " + accountCols + " from kjkmGL order by dm");
        // The lists are compared row by row, so both queries need the same order; without "order
        // by" equal tables could come back in different sequences and fail.
        EXPECT_EQ(chart, Rows("lgFrm.mdb", "select " + accountCols + " from kjkmGL0 where zdbh=? order by dm", zd));
        // Two empty results would be equal as well. The minimum size shows that a chart was really
        // copied.
        EXPECT_GT(chart.size(), 40);
        const QString fzCols = "bh,mc,py,wb,sx,dwmc,bz";
        EXPECT_EQ(Rows(db, "select " + fzCols + " from fzkmGL order by bh,mc"),
                  Rows("lgFrm.mdb", "select " + fzCols + " from fzkmGL0 where zdbh=? order by bh,mc", zd));
        const QString mcCols = "xh,bh,LB,zy0,fjs,iWhere,iWhen,toKjdm,toKjfx,toFzdm1,toUseYe,bz";
        EXPECT_EQ(Rows(db, "select " + mcCols + " from pzAutoMcGL2 order by xh"),
                  Rows("lgFrm.mdb", "select " + mcCols + " from pzAutoMcGL2_0 where zdbh=? order by xh", zd));
        const QString dyCols = "bh,fromKjdm,fromFzdm1";
        EXPECT_EQ(Rows(db, "select " + dyCols + " from pzAutoDyGL2 order by bh,fromKjdm"),
                  Rows("lgFrm.mdb", "select " + dyCols + " from pzAutoDyGL2_0 where zdbh=? order by bh,fromKjdm", zd));
        // The new rows number themselves, and every transfer line finds its definition.
        EXPECT_EQ(lg::GetRecordCount(
                      db, "select d.id from pzAutoDyGL2 d left join pzAutoMcGL2 m on d.bh=m.bh where m.id is null"),
                  0);

        // The report definition must be a byte-for-byte copy of the system's template, under the
        // name that the registry row gives.
        const QString xls = inst.SysData() + r["bbXls"];
        ASSERT_TRUE(QFile::exists(xls));
        QFile a(xls), b(inst.SysData() + sys.bbXls);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
        // Loading shows that the file is also a workbook that can be opened, which equal bytes
        // alone would not tell if the template were broken.
        plat::sheet::Workbook book;
        EXPECT_TRUE(book.Load(xls).ok);
        EXPECT_GE(book.SheetCount(), 2);
    }
}

// The counterpart of the test above: the same creation with the entry "( 不选择 )", which gives books
// with their tables but without rows.
TEST_F(ZtAdd, WithoutASystemTheBooksStayEmpty) {
    NewZtInput in = Valid(QStringLiteral("手工账套"), -1);
    QList<int> steps;
    int id = 0;
    {
        Script s;
        s.Message(kDone);
        ASSERT_TRUE(lg::CreateNewZt(
            in, [&](int p) { steps.append(p); }, &id));
    }
    // The values 50 to 90 are left out, since without a system there are no tables to fill and no
    // template to copy; the progress goes from 40 straight to 100.
    EXPECT_EQ(steps, QList<int>({10, 20, 30, 40, 100}));
    const auto r = Rows("lgSys.mdb", "select * from ztGL where id=?", {id}).value(0);
    EXPECT_EQ(r["eMail"], QStringLiteral("ZD=( 不选择 )"));
    EXPECT_EQ(r["kjgs"], "422");
    const QString db = inst.SysData() + r["dbname"];
    // A count of 0 needs a query that works, so this shows at the same time that the tables exist
    // in the new books.
    for (const char* table : {"kjkmGL", "fzkmGL", "pzAutoMcGL2", "pzAutoDyGL2"})
        EXPECT_EQ(lg::GetRecordCount(db, QStringLiteral("select * from ") + table), 0) << table;
    // The row must still name a report file: with an empty bbXls the path would be the data folder
    // itself, which exists, and the check would fail.
    EXPECT_FALSE(QFile::exists(inst.SysData() + r["bbXls"]));
}

// The injected fault stops the third of the four table copies, after the chart and the
// auxiliary subjects went in: the registry row, the new books and the copied report definition
// must all be gone, and the same name must work once the fault is away.
TEST_F(ZtAdd, FailureInTheMiddleOfTheTableCopyLeavesNothing) {
    // The trigger goes into "lgWrk.mdb", from which new books are copied, so the new books carry
    // it as well. Its condition lets the first row into pzAutoMcGL2 and aborts on the second,
    // which leaves that table partly filled when the creation fails.
    ASSERT_TRUE(lg::ExecSql("lgWrk.mdb",
                            "CREATE TRIGGER injected BEFORE INSERT ON pzAutoMcGL2 "
                            "WHEN (SELECT count(*) FROM pzAutoMcGL2) >= 1 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const int rows = RegistryRows();
    const QStringList files = SysDataFiles();
    {
        Script s;
        // Two messages are expected in this order: the one with the database's error, then the
        // closing message of a failed creation.
        s.Message(QStringLiteral("●错误信息：")).Message(kFailed);
        EXPECT_FALSE(lg::CreateNewZt(Valid(QStringLiteral("新账套"))));
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(RegistryRows(), rows);
    EXPECT_EQ(SysDataFiles(), files);
    // SysDataFiles() hides lock files, so they are checked here: just the three fixed databases
    // may have one. A lock file of the new books would mean that a connection to them was left
    // open.
    for (const QString& f : QDir(inst.SysData()).entryList({"*"}, QDir::Files))
        EXPECT_TRUE(!f.endsWith(".ldb") || f == "lgSys.ldb" || f == "lgFrm.ldb" || f == "lgWrk.ldb") << f.toStdString();

    // Removed from the template, not from the failed books, because the next set is copied from
    // the template again.
    ASSERT_TRUE(lg::ExecSql("lgWrk.mdb", "DROP TRIGGER injected"));
    const int id = Create(Valid(QStringLiteral("新账套")));
    EXPECT_GT(id, 0);
    EXPECT_EQ(RegistryRows(), rows + 1);
}

// Checks the window from its opening state through choosing a system and back to choosing none,
// since the second choice must undo all that the first one filled in.
TEST_F(ZtAdd, WindowListsSystemsAndPreviewsTheChosenChart) {
    lg::TfrmZtAdd f;
    EXPECT_EQ(f.Caption(), QStringLiteral("创建新账套"));
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    // Year and month are preset from the program's clock, the same source that the limits of the
    // year are taken from.
    EXPECT_EQ(f.EditA2->text(), QString::number(plat::shell::Today().year()));
    EXPECT_EQ(f.EditA3->text(), QString::number(plat::shell::Today().month()));
    EXPECT_EQ(f.EditC1->text(), "4333");
    // One entry more than the systems listed: row 0 is the choice without a system, so system k
    // stands in row k+1.
    ASSERT_EQ(f.lstZD->count(), listed.size() + 1);
    EXPECT_EQ(f.lstZD->item(0)->text(), lg::kZtAddNoSystem);
    for (int k = 0; k < listed.size(); ++k) EXPECT_EQ(f.lstZD->item(k + 1)->text(), listed[k].entry);
    // Nothing is chosen at first. The user has to decide, and confirming in this state is refused.
    EXPECT_EQ(f.lstZD->currentRow(), -1);
    EXPECT_TRUE(f.MemoZD->toPlainText().contains(QStringLiteral("所以强烈推荐选择一个会计科目体系！")));

    // Selecting a row from code is not a click, so the handler that fills the preview is called by
    // hand after it.
    f.lstZD->setCurrentRow(1);
    f.lstZDClick();
    // A system brings its own code structure, so the input shows it and is locked against changes.
    EXPECT_FALSE(f.EditC1->isEnabled());
    EXPECT_EQ(f.EditC1->text(), systems[0].kjgs);
    EXPECT_EQ(f.TemplateXls(), systems[0].bbXls);
    EXPECT_EQ(f.grpMemo->title(), systems[0].entry);
    const QString memo = f.MemoZD->toPlainText();
    // The marker [\] must not be visible in the preview, and the heading that follows has to end
    // in a real line break.
    EXPECT_FALSE(memo.contains("[\\]"));
    EXPECT_TRUE(memo.contains(QStringLiteral("●适用范围：\n")));
    EXPECT_TRUE(memo.endsWith(QStringLiteral("  可在[基础设置]-[会计科目设置]中进行")));
    const int accounts = lg::GetRecordCount("lgFrm.mdb", "select id from kjkmGL0 where zdbh=1");
    // One row more than there are accounts, because row 0 of the grid holds the headings.
    EXPECT_EQ(f.StrGrdKm->RowCount(), accounts + 1);
    // Looks the account up by its code instead of assuming a row. If it is not found the value
    // stays -1 and the ASSERT below stops the test before the cells are read.
    int row2221001 = -1;
    for (int r = 1; r < f.StrGrdKm->RowCount(); ++r)
        if (f.StrGrdKm->Cells(1, r) == "2221001") row2221001 = r;
    ASSERT_GT(row2221001, 0);
    // Column 0 numbers the rows from 1, column 1 holds the code and column 2 the name. The name of
    // "2221001", an account below "2221", is set in by four blanks, while the first-level account
    // in row 1 has none.
    EXPECT_EQ(f.StrGrdKm->Cells(0, row2221001), QString::number(row2221001));
    EXPECT_EQ(f.StrGrdKm->Cells(2, row2221001), QStringLiteral("    应交增值税"));
    EXPECT_EQ(f.StrGrdKm->Cells(2, 1), QStringLiteral("库存现金"));

    // Back to no system: the structure is "4333" again and open to input, the template name is
    // empty, and the grid shrinks to its headings and one empty row.
    f.lstZD->setCurrentRow(0);
    f.lstZDClick();
    EXPECT_TRUE(f.EditC1->isEnabled());
    EXPECT_EQ(f.EditC1->text(), "4333");
    EXPECT_EQ(f.TemplateXls(), "");
    EXPECT_EQ(f.StrGrdKm->RowCount(), 2);
    EXPECT_EQ(f.StrGrdKm->Cells(1, 1), "");
    EXPECT_TRUE(f.MemoZD->toPlainText().contains(QStringLiteral("●不选择系统提供的会计科目，则：")));
}

TEST_F(ZtAdd, DiscontinuedSystemsAppearOnlyWhenAsked) {
    // A second discontinued system: what marks it is the xh beginning with "999", not its number
    // 9. It has no template, and its xh places it before the shipped one.
    ASSERT_TRUE(lg::ExecSqlArgs("lgFrm.mdb", "INSERT INTO zdGL0(xh,zdbh,mc,kjgs,bbXls,memo) VALUES(?,?,?,?,?,?)",
                                {"99901", 9, QStringLiteral("旧制度"), "422", "", ""}));
    // Both lists were read in SetUp, before the insert, so their difference counts the shipped
    // discontinued systems alone.
    const int shipped = int(systems.size() - listed.size());
    ASSERT_EQ(shipped, 1);
    lg::TfrmZtAdd f;
    EXPECT_EQ(f.lstZD->count(), listed.size() + 1);
    // Setting the box from code does not count as a click, so its handler, which fills the list
    // anew, is called explicitly. The same holds when the box is cleared below.
    f.chkPause_zd->setChecked(true);
    f.chkPause_zdClick();
    // The four shipped systems, the inserted one and the entry without a system make 6 rows. With
    // three systems in use, the inserted one stands in row 4 and the shipped discontinued one in
    // row 5.
    ASSERT_EQ(f.lstZD->count(), systems.size() + 2);
    // In the order of xh: the new row 99901 before the shipped 99902.
    const int inserted = int(listed.size()) + 1;
    EXPECT_EQ(f.lstZD->item(inserted)->text(), QStringLiteral("9    旧制度"));
    EXPECT_EQ(f.lstZD->item(inserted + 1)->text(), systems.last().entry);
    // Filling the list anew drops the selection, as a row number from the old list could point to
    // a different system.
    EXPECT_EQ(f.lstZD->currentRow(), -1);
    f.lstZD->setCurrentRow(inserted);
    f.lstZDClick();
    EXPECT_EQ(f.EditC1->text(), "422");
    f.lstZD->setCurrentRow(inserted + 1);
    f.lstZDClick();
    EXPECT_EQ(f.TemplateXls(), "bbdy_zd3.xlsx");
    f.chkPause_zd->setChecked(false);
    f.chkPause_zdClick();
    EXPECT_EQ(f.lstZD->count(), listed.size() + 1);
}

// Calls the handlers that run when an input loses the focus. They complain at once, without
// waiting for the confirmation.
TEST_F(ZtAdd, LeavingInputsChecksThem) {
    lg::TfrmZtAdd f;
    const int y = plat::shell::Today().year();
    Script s;
    // Queued in the order in which the inputs are left below.
    s.Message(QStringLiteral("[启用年]越界"))
        .Message(QStringLiteral("[启用月]越界"))
        .Message(QStringLiteral("编码规则中不能包含 0"));
    // One year above the upper limit of y + 100; the refusals of the confirmation test the lower
    // side.
    f.EditA2->setText(QString::number(y + 101));
    f.EditA2Exit();
    f.EditA3->setText("0");
    f.EditA3Exit();
    // The blanks are cut off and the zero is still reported. The input keeps "43033" so that the
    // user can correct it.
    f.EditC1->setText(" 43033 ");
    f.EditC1Exit();
    EXPECT_EQ(f.EditC1->text(), "43033");
    // A valid year must pass without a message of its own; after it the three queued messages are
    // all used up.
    f.EditA2->setText(QString::number(y));
    f.EditA2Exit();
    EXPECT_TRUE(s.Done());
}

// The organisation name and the signatories hold what their columns and the hints allow, counted
// in GBK bytes: four Chinese characters for a signatory, 25 for the organisation.
TEST_F(ZtAdd, TypedSignatoriesKeepWithinTheirBytes) {
    lg::TfrmZtAdd f;
    f.show();
    // The inputs for the organisation and the signatories are on this page. It has to be the
    // current one, because a widget on a hidden page cannot take the focus.
    f.PageControl1->setCurrentIndex(1);
    // The limit counts bytes and cuts between characters: "张三ab李" takes 2+2+1+1+2 = 8, and "四"
    // would make 10. Ten Latin letters are cut to 8, and 30 Chinese characters, 60 bytes, to 25
    // characters or 50 bytes.
    struct Case {
        const char* name;
        QLineEdit* edit;
        QString typed, kept;
    } cases[] = {
        {"单位主管", f.EditB2, QStringLiteral("欧阳司马诸葛"), QStringLiteral("欧阳司马")},
        {"会计主管", f.EditB3, QStringLiteral("张三ab李四"), QStringLiteral("张三ab李")},
        {"审核人", f.EditB4, QStringLiteral("abcdefghij"), QStringLiteral("abcdefgh")},
        {"记帐人", f.EditB5, QStringLiteral("王五"), QStringLiteral("王五")},
        {"单位名称", f.EditB1, QString(30, QChar(0x67D0)), QString(25, QChar(0x67D0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->setFocus();
        c.edit->clear();
        // As an input method hands over its text, one character after the other.
        for (QChar ch : c.typed) {
            // Each character arrives as a commit of its own, so the limit has to hold after each
            // one and not just for a text set as a whole. sendEvent delivers at once, so the text
            // can be compared right after the loop.
            QInputMethodEvent commit;
            commit.setCommitString(ch);
            QCoreApplication::sendEvent(c.edit, &commit);
        }
        EXPECT_EQ(c.edit->text(), c.kept);
    }
}

// The road a user (and the self-demo) takes: the pages in turn, the second entry, "确定".
TEST_F(ZtAdd, WizardCreatesTheSetAndCloses) {
    lg::TfrmZtAdd f;
    f.show();
    f.EditA1->setText(QStringLiteral("演示账套"));
    // Goes through the buttons, not the page index, so that the wizard's own checks and page
    // changes take part.
    lgtest::Click(f.ButtonA1);
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    f.EditB1->setText(QStringLiteral("某某商贸有限公司"));
    lgtest::Click(f.ButtonB2);
    f.lstZD->setCurrentRow(1);
    f.lstZDClick();
    lgtest::Click(f.ButtonC2);
    // The last page, with the button that starts the creation, is reached only after the earlier
    // pages let the user pass.
    EXPECT_EQ(f.PageControl1->currentIndex(), 3);
    Script s;
    s.Message(kDone);
    lgtest::Click(f.ButtonD2);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(f.ProgressBar1->value(), 100);
    // The modal result tells the caller of the window that a set was made; the progress bar must
    // have reached its end by then.
    EXPECT_EQ(f.ModalResult(), plat::mrOk);
    const auto r = Rows("lgSys.mdb", "select * from ztGL where mc=?", {QStringLiteral("演示账套")});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["kjgs"], systems[0].kjgs);
    EXPECT_TRUE(QFile::exists(inst.SysData() + r[0]["dbname"]));
}

// 企业会计准则 as it stands in force: a set made from it through the wizard gets the chart of the
// financial-instrument, revenue and lease standards and the statements of the firms that have
// adopted them; the system that came before is listed only as discontinued, and a set made from
// it still gets its own chart and template.
TEST_F(ZtAdd, TheEnterpriseSystemInForceGivesItsChartAndStatements) {
    // Walks the whole wizard for one set and returns its registry row, or an empty map if there is
    // none. The lambda returns a value, so it cannot use ASSERT; the callers do that on the
    // result.
    auto create = [&](const QString& name, bool discontinued) {
        lg::TfrmZtAdd f;
        f.show();
        f.EditA1->setText(name);
        lgtest::Click(f.ButtonA1);
        f.EditB1->setText(QStringLiteral("某某制造股份有限公司"));
        lgtest::Click(f.ButtonB2);
        // The box comes first: its handler fills the list again, and a row looked up earlier would
        // no longer be the right one.
        f.chkPause_zd->setChecked(discontinued);
        f.chkPause_zdClick();
        // The row is found by the beginning of its entry. The two systems share a name, so the
        // number and, for the older one, the opening bracket tell them apart. Row 0 has no system,
        // so a valid result is above 0.
        int row = -1;
        for (int k = 0; k < f.lstZD->count(); ++k)
            if (f.lstZD->item(k)->text().startsWith(discontinued ? QStringLiteral("3    企业会计准则（")
                                                                 : QStringLiteral("5    企业会计准则")))
                row = k;
        EXPECT_GT(row, 0);
        f.lstZD->setCurrentRow(row);
        f.lstZDClick();
        lgtest::Click(f.ButtonC2);
        Script s;
        s.Message(kDone);
        lgtest::Click(f.ButtonD2);
        EXPECT_TRUE(s.Done());
        const auto r = Rows("lgSys.mdb", "select * from ztGL where mc=?", {name});
        return r.isEmpty() ? QMap<QString, QString>() : r[0];
    };
    const auto now = create(QStringLiteral("新准则账套"), false);
    ASSERT_FALSE(now.isEmpty());
    EXPECT_EQ(now["eMail"], QStringLiteral("ZD=5    企业会计准则"));
    EXPECT_EQ(now["kjgs"], "4333");
    const QString db = inst.SysData() + now["dbname"];
    // Code to name, so that each expected account can be looked up whatever the order of the
    // chart.
    QMap<QString, QString> chart;
    for (const auto& a : Rows(db, "select dm,mc from kjkmGL")) chart.insert(a["dm"], a["mc"]);
    const QMap<QString, QString> accounts = {
        {"1124", "应收款项融资"},     {"1141", "合同资产"},     {"1501", "债权投资"},    {"1503", "其他债权投资"},
        {"1504", "其他权益工具投资"}, {"1641", "使用权资产"},   {"2204", "合同负债"},    {"2721", "租赁负债"},
        {"3101", "衍生工具"},         {"6702", "信用减值损失"}, {"6115", "资产处置损益"}};
    // A code that the chart lacks gives an empty name and fails the comparison, so no separate
    // check for its existence is needed.
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it) EXPECT_EQ(chart.value(it.key()), it.value());
    plat::sheet::Workbook book;
    ASSERT_TRUE(book.Load(inst.SysData() + now["bbXls"]).ok);
    // The sheet belongs to the workbook, so the workbook has to live as long as the pointer is
    // used.
    const auto* sheet = book.FindSheet(QStringLiteral("资产负债表"));
    ASSERT_NE(sheet, nullptr);
    // One pass over the used cells gathers all texts for the label checks, and the formulas
    // standing beside the labels for derivatives.
    QStringList labels, derivatives;
    // The last row and column of the used range belong to it, hence the "<=" in both loops.
    const auto used = sheet->Used();
    for (int r = used.firstRow; r <= used.lastRow; ++r)
        for (int c = used.firstCol; c <= used.lastCol; ++c) {
            // Trimmed, because blanks around a label would otherwise keep it from matching.
            const QString t = sheet->Text(r, c).trimmed();
            labels.append(t);
            if (t.startsWith(QStringLiteral("衍生金融")) && c + 1 <= used.lastCol)
                derivatives.append(sheet->Text(r, c + 1));
        }
    for (const char* item :
         {"合同资产", "合同负债", "债权投资", "其他权益工具投资", "使用权资产", "租赁负债", "应收款项融资"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(item))) << item;
    // A label of the older statements. Finding it would mean that the set received the template of
    // the system that came before.
    EXPECT_FALSE(labels.contains(QStringLiteral("持有至到期投资")));
    // Two lines begin with "衍生金融", and both read account 3101 with a different second argument.
    // The cells are visited row by row and from left to right, which fixes the order of the two
    // formulas.
    EXPECT_EQ(derivatives, QStringList({"?lg(3101,106)", "?lg(3101,306)"}));

    // Made in the same installation after the first set, so both systems can be used side by side.
    const auto old = create(QStringLiteral("旧准则账套"), true);
    ASSERT_FALSE(old.isEmpty());
    EXPECT_TRUE(old["eMail"].startsWith(QStringLiteral("ZD=3    企业会计准则（")));
    EXPECT_EQ(lg::GetRecordCount(inst.SysData() + old["dbname"], "select id from kjkmGL where mc='可供出售金融资产'"),
              1);
    QFile a(inst.SysData() + old["bbXls"]), b(inst.SysData() + "bbdy_zd3.xlsx");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

}  // namespace

namespace {

// The double click of the preview hands a read-only copy of the system's template to the
// spreadsheet program, and only on the last row of a chosen system's chart.
TEST_F(ZtAdd, DoubleClickShowsTheTemplateReadOnly) {
    // Declared before the replaced start function, which writes to it by reference, so it outlives
    // that function.
    QStringList started;
    // Makes the search find "localc" and nothing else, so the result does not depend on the
    // programs installed on the machine.
    plat::shell::ScopedFindProgram find(
        [](const QString& name) { return name == "localc" ? QStringLiteral("/usr/bin/localc") : QString(); });
    // Records the command instead of running it, and returns true so that the caller takes the
    // start as successful.
    plat::shell::ScopedStartDetached start([&](const QString& program, const QStringList& args) {
        started = QStringList{program} + args;
        return true;
    });
    lg::TfrmZtAdd f;
    // The third system in use. Its template is "bbdy_zd51.xlsx", which the name of the opened file
    // is checked against below.
    f.lstZD->setCurrentRow(3);
    f.lstZDClick();
    f.StrGrdKm->SetCurrent(1, 1);
    f.StrGrdKmDblClick();  // not the last row
    EXPECT_TRUE(started.isEmpty());
    // Rows count from 0 with the headings, so the last account stands in row RowCount() - 1.
    f.StrGrdKm->SetCurrent(1, f.StrGrdKm->RowCount() - 1);
    {
        Script s;
        s.Message(QStringLiteral("即将打开该制度对应的报表模板，\n\n但仅供观看，绝不能做任何修改！"));
        f.StrGrdKmDblClick();
    }
    // The program and one argument, the file to open. Checking the size first keeps the two index
    // accesses below in range.
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], "/usr/bin/localc");
    const QString view = started[1];
    // The changed name shows that a copy is opened and not the template itself, from which later
    // sets still take their report definition.
    EXPECT_TRUE(view.contains(QStringLiteral("bbdy_zd51（仅供观看）.xlsx"))) << view.toStdString();
    // None of the three write permissions may be set, so a user who ignores the message still
    // cannot easily save over the copy.
    EXPECT_EQ(QFileInfo(view).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    QFile a(view), b(inst.SysData() + "bbdy_zd51.xlsx");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // Emptied so that the command recorded above cannot be mistaken for a new one.
    started.clear();
    f.lstZD->setCurrentRow(0);
    f.lstZDClick();
    // Without a system the grid still has a last row, the empty one. The click falls on it, and
    // nothing may be opened, since there is no template.
    f.StrGrdKm->SetCurrent(1, f.StrGrdKm->RowCount() - 1);
    f.StrGrdKmDblClick();
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(ZtAdd, DoubleClickWithoutSpreadsheetProgramDoesNothing) {
    // This and the next two replacements make program search, configuration files and helper tools
    // all come back empty, so no spreadsheet program can be found on any machine.
    plat::shell::ScopedFindProgram find([](const QString&) { return QString(); });
    plat::shell::ScopedReadConfigFile config([](const QString&) { return std::optional<QByteArray>(); });
    plat::shell::ScopedRunTool tool([](const QString&, const QStringList&) { return plat::shell::ToolOutput{}; });
    lg::TfrmZtAdd f;
    f.lstZD->setCurrentRow(1);
    f.lstZDClick();
    f.StrGrdKm->SetCurrent(1, f.StrGrdKm->RowCount() - 1);
    Script s;  // no message expected
    f.StrGrdKmDblClick();
    // The log must be empty: neither the notice about viewing only nor an error may appear when
    // there is nothing to open the file with.
    EXPECT_TRUE(s.Log().isEmpty());
}

// The keys of the pages: Enter moves on through the inputs to "下一步" and presses it there, on
// the key's release, so the next page starts at its first input; Up and Down go back and forth.
TEST_F(ZtAdd, EnterWalksThePagesFromInputToInput) {
    Script s;
    lg::TfrmZtAdd f;
    f.show();
    // Keyboard focus needs an active window, and activation can come with a delay. Hence the wait
    // below before the first key is sent.
    f.activateWindow();
    f.EditA1->setFocus();
    ASSERT_TRUE(lgtest::WaitUntil([&] { return f.EditA1->hasFocus(); }));
    QTest::keyClick(f.EditA1, Qt::Key_Return);
    EXPECT_TRUE(f.EditA2->hasFocus());
    QTest::keyClick(f.EditA2, Qt::Key_Down);
    EXPECT_TRUE(f.EditA3->hasFocus());
    QTest::keyClick(f.EditA3, Qt::Key_Up);
    EXPECT_TRUE(f.EditA2->hasFocus());
    // Enter goes from the year to the month and from there to the button. Reaching the button must
    // not press it yet, so the page is still 0.
    QTest::keyClick(f.EditA2, Qt::Key_Return);
    QTest::keyClick(f.EditA3, Qt::Key_Return);
    EXPECT_TRUE(f.ButtonA1->hasFocus());
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    // keyClick sends a press and a release. The page changes once, and the release must not act on
    // the next page, whose first input then has the focus.
    QTest::keyClick(f.ButtonA1, Qt::Key_Return);
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_TRUE(f.EditB1->hasFocus());
    EXPECT_TRUE(s.Log().isEmpty());
}

// ---- Creation that dies half-way -----------------------------------------------------------

// A creation killed half-way left a registered but incomplete set (an empty copy, a row naming
// "tmp.mdb", a row without a file) that blocked its name: the registry row was committed first and
// the files were made after it.
//
// The crash tests run this program again as a child, filtered to the test below, which creates the
// set in the parent's installation and kills itself where kKillAt says: "step:<k>" after write
// step k, "copy:<fraction>" once that fraction of the books has been copied.
const char* const kKillAt = "LG_TEST_ZTADD_KILL_AT";
// The parent has no other way to tell the child what to do: these variables carry the folder of
// its installation and whether a system is to be used.
const char* const kKillRoot = "LG_TEST_ZTADD_ROOT";
const char* const kKillSystem = "LG_TEST_ZTADD_SYSTEM";
// Shared by both processes: the child creates a set of this name and the parent looks for it in
// the registry.
const QString kKilledName = QStringLiteral("中断账套");

// A plain TEST without the fixture, because the child must work in the parent's installation and
// not set up one of its own. In a normal run the variable is empty and the test passes at once.
TEST(ZtAddKilledChild, CreatesTheSetAndDiesWhereTold) {
    const QString at = qEnvironmentVariable(kKillAt);
    if (at.isEmpty()) return;  // only as the child of the crash tests
    lgtest::TempInstall::Use(qEnvironmentVariable(kKillRoot));
    // The systems are read after the installation has been switched, so they come from the
    // parent's "lgFrm.mdb". Position 0 is the system that the parent compares with later.
    const NewZtInput in = ValidFor(kKilledName, ShippedSystems(), qEnvironmentVariable(kKillSystem) == "1" ? 0 : -1);
    // Splits at the colon: "step:3" gives "step" and "3", "copy:0.250000" gives "copy" and the
    // fraction.
    const QString where = at.section(':', 0, 0), value = at.section(':', 1);
    if (where == "step") {
        // SIGKILL cannot be caught: no destructor runs and no cleanup takes place, so the disk
        // stays as the writes up to this step left it.
        lg::ZtAddAfterWrite = [k = value.toInt()](lg::ZtAddStep step) {
            if (step == k) ::raise(SIGKILL);
        };
    } else {
        // Turns the fraction into a number of bytes of the template: 0.25 of a file of 400000
        // bytes would stop the copy at 100000.
        const qint64 bytes = qint64(value.toDouble() * double(QFileInfo(lg::SysDataDir + "lgWrk.mdb").size()));
        // The copy moves on block by block and may pass the mark without hitting it, hence ">=".
        // The ending restricts the kill to the staged books, so copying the report definition does
        // not trigger it.
        lg::ZtAddAfterBlock = [bytes](const QString& path, qint64 copied) {
            if (path.endsWith(".mdb" + lg::kZtAddCreating) && copied >= bytes) ::raise(SIGKILL);
        };
    }
    Script s;
    // No message may hold up the child. If the kill point is not reached, the child ends normally
    // and the parent notices that by the exit status.
    s.AllowAny(plat::seam::Kind::Message);
    EXPECT_TRUE(lg::CreateNewZt(in));
}

// One way to die: the place to kill, in the form the child reads, and what the parent must find
// afterwards.
struct Kill {
    std::string name;
    QString at;
    bool withSystem;
    bool complete;  // once the registry row was committed, the set must come out complete
};

// gtest finds this by its name and signature and shows the case by name instead of printing the
// bytes of the structure.
void PrintTo(const Kill& kill, std::ostream* os) { *os << kill.name; }

std::vector<Kill> Kills() {
    std::vector<Kill> kills;
    // Relies on the steps being consecutive numbers in the order in which they are taken. From
    // kZtAddCommitted on, the set must be finished by the next start; before it, all traces must
    // go.
    for (int k = lg::kZtAddCopied; k <= lg::kZtAddTemplateInPlace; ++k)
        kills.push_back(
            {"system_step" + std::to_string(k), QStringLiteral("step:%1").arg(k), true, k >= lg::kZtAddCommitted});
    // Without a system there are no template rows and no report definition.
    for (int k :
         {lg::kZtAddCopied, lg::kZtAddRegistered, lg::kZtAddBooksStaged, lg::kZtAddCommitted, lg::kZtAddBooksInPlace})
        kills.push_back(
            {"nosystem_step" + std::to_string(k), QStringLiteral("step:%1").arg(k), false, k >= lg::kZtAddCommitted});
    // The fixed seed gives the same fractions in each run of the same build, so a failing case can
    // be repeated by its name.
    std::mt19937 random(20261226);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    // Eight places inside the copying of the books. That is before the registry row is committed,
    // so none of them may leave a set behind.
    for (int i = 1; i <= 8; ++i)
        kills.push_back({"copy" + std::to_string(i), "copy:" + QString::number(fraction(random), 'f', 6), true, false});
    return kills;
}

// Combines the fixture's installation with one Kill per test; the fixture's helpers serve for the
// state before and after.
class ZtAddKilled : public ZtAdd, public ::testing::WithParamInterface<Kill> {
protected:
    // The set as the registry names it is whole: its books hold everything "lgWrk.mdb" holds and
    // the system's rows, its report definition is the system's template, and nothing is staged.
    void ExpectComplete(const QMap<QString, QString>& row, bool withSystem) {
        const QString db = inst.SysData() + row["dbname"];
        ASSERT_TRUE(QFile::exists(db)) << db.toStdString();
        // SQLite answers a sound database with the single row "ok". A copy cut short could have
        // the right name and size on paper and still fail here.
        EXPECT_EQ(Rows(db, "PRAGMA integrity_check").value(0).first(), "ok");
        const QString schema = "select type, name, sql from sqlite_master order by type, name";
        // Compares the definitions of all tables, indexes and triggers by their text, so the books
        // must have the same structure as the template.
        EXPECT_EQ(Rows(db, schema), Rows("lgWrk.mdb", schema));
        // No system has the number -1, so without a system the source queries give no rows and the
        // same comparisons then demand empty tables.
        const QVariantList zd = {withSystem ? systems[0].number.toInt() : -1};
        const QString cols = "dm,mc,py,wb,jc,mj,lb,fx,sx,hb,bz";
        EXPECT_EQ(Rows(db, "select " + cols + " from kjkmGL order by dm"),
                  Rows("lgFrm.mdb", "select " + cols + " from kjkmGL0 where zdbh=? order by dm", zd));
        // For these three tables the number of rows is enough here; their contents are compared
        // column by column in the test of the shipped systems.
        for (const auto& [target, source] :
             {std::pair{"fzkmGL", "fzkmGL0"}, {"pzAutoMcGL2", "pzAutoMcGL2_0"}, {"pzAutoDyGL2", "pzAutoDyGL2_0"}})
            EXPECT_EQ(lg::GetRecordCount(db, QStringLiteral("select * from ") + target),
                      Rows("lgFrm.mdb", QStringLiteral("select count(*) as n from %1 where zdbh=?").arg(source), zd)
                          .value(0)["n"]
                          .toInt())
                << target;
        const QString xls = inst.SysData() + row["bbXls"];
        // The report definition has to exist exactly when a system was chosen; without one there
        // is nothing more to compare.
        ASSERT_EQ(QFile::exists(xls), withSystem);
        if (!withSystem) return;
        QFile a(xls), b(inst.SysData() + systems[0].bbXls);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
};

// Each case has three stages: a child dies during its creation, the start-up work runs in this
// process, and the result must be either the old state or a whole set.
TEST_P(ZtAddKilled, LeavesNoTraceOrACompleteSet) {
    const Kill& kill = GetParam();
    // Taken before the child starts, as the state to which an uncommitted creation must return.
    const int rows = RegistryRows();
    const QStringList files = SysDataFiles();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kKillAt, kill.at);
    env.insert(kKillRoot, inst.Root());
    env.insert(kKillSystem, kill.withSystem ? "1" : "0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same executable with a filter for the one child test, so the child cannot run
    // the crash tests again and start children of its own.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ZtAddKilledChild.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    // QProcess reports death by a signal as CrashExit. A normal exit would mean that the kill
    // point was not reached and the case tested nothing, so the child's output is shown.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

    // What the program does at start-up. It has to bring the folder and the registry back in order
    // by itself, from what it finds on disk.
    lg::FinishInterruptedZtWrites();
    // The registry's engine may keep the journal of a transaction that died: never synced, it
    // holds nothing to play back, and the registry's next write removes it.
    const QString coldJournal = "lgSys.mdb-journal";
    // Hidden files are listed as well. No staged file, no journal other than the registry's and no
    // file with the working prefix "ZtAdd_" may be left.
    for (const QString& f : QDir(inst.SysData()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(!f.endsWith(lg::kZtAddCreating) && (!f.contains("-journal") || f == coldJournal) &&
                    !f.startsWith("ZtAdd_"))
            << f.toStdString();
    const auto reg = Rows("lgSys.mdb", "select * from ztGL where mc=?", {kKilledName});
    if (kill.complete) {
        ASSERT_EQ(reg.size(), 1);
        // The file must be named after the row's own id, so the row does not point to a temporary
        // name or to another set's books.
        EXPECT_EQ(reg[0]["dbname"], "lg" + reg[0]["id"] + ".mdb");
        ExpectComplete(reg[0], kill.withSystem);
        return;
    }
    EXPECT_TRUE(reg.isEmpty());
    EXPECT_EQ(RegistryRows(), rows);
    QStringList after = SysDataFiles();
    // Allowed to be there, as explained above, so it is taken out before the comparison; if it is
    // not in the list, this does nothing.
    after.removeOne(coldJournal);
    EXPECT_EQ(after, files);
    // The name is free again.
    EXPECT_GT(Create(Valid(kKilledName, kill.withSystem ? 0 : -1)), 0);
    EXPECT_FALSE(QFile::exists(inst.SysData() + coldJournal));
}

// The names become parts of the test names, where gtest accepts just letters, digits and
// underscores and wants each one to be unique. The names built in Kills() keep to that.
INSTANTIATE_TEST_SUITE_P(EveryStepAndInsideTheCopy, ZtAddKilled, ::testing::ValuesIn(Kills()),
                         [](const ::testing::TestParamInfo<Kill>& info) { return info.param.name; });

void WriteFile(const QString& path, const QByteArray& data) {
    // Closed when the function ends, so the data is written before the start-up work under test
    // reads the folder.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// What start-up makes of the files and rows that creations can leave behind.
TEST_F(ZtAdd, StartUpFinishesOrRemovesWhatCreationsLeft) {
    const QString sys = inst.SysData();
    // Three registered sets in different states: 7 has its files staged but not yet in place, 8
    // has its books in place, and 9 names "tmp.mdb", for which there is no file.
    for (const auto& [id, db, xls] :
         {std::tuple{7, "lg7.mdb", "报表定义_帐套7.xlsx"}, {8, "lg8.mdb", "报表定义_帐套8.xlsx"}, {9, "tmp.mdb", ""}})
        ASSERT_TRUE(lg::ExecSqlArgs("lgSys.mdb", "INSERT INTO ztGL(id, mc, dbname, bbXls) VALUES (?, ?, ?, ?)",
                                    {id, QStringLiteral("账套%1").arg(id), db, QString::fromUtf8(xls)}));
    // The registry row decides what happens to a staged file. Without a row, as for id 6, it is
    // removed; with a row and no file in place, as for 7, it gets its final name; with books
    // already in place, as for 8, those stay and the staged copy goes.
    struct File {
        const char* name;
        const char* before;  // nullptr: not there
        const char* after;   // nullptr: gone
    } cases[] = {
        {"ZtAdd_99_1.mdb.creating", "books being built", nullptr},
        {"ZtAdd_99_1.mdb.creating-journal", "their journal", nullptr},
        {"lg6.mdb.creating", "staged, the row never committed", nullptr},
        {"lg7.mdb.creating", "staged, the row committed", nullptr},
        {"lg7.mdb", nullptr, "staged, the row committed"},
        {"报表定义_帐套7.xlsx.creating", "its report definition", nullptr},
        {"报表定义_帐套7.xlsx", nullptr, "its report definition"},
        {"lg8.mdb.creating", "staged over books in place", nullptr},
        {"lg8.mdb", "books in place", "books in place"},
        {"ZtAdd_98_1.xlsx.creating", "held by a creation that runs", "held by a creation that runs"},
        {"lg3.mdb", "books of no set", "books of no set"},
        {"notes.txt", "anything else", "anything else"},
    };
    // Entries without a "before" are names that may appear only through the start-up work, so they
    // are not created here.
    for (const File& f : cases)
        if (f.before) WriteFile(sys + QString::fromUtf8(f.name), f.before);
    // Plays a creation that is still running. A flock belongs to the opened file, not to the
    // process, so the lock taken here also stops an attempt made through a second opening in this
    // same process.
    const int held = ::open(QFile::encodeName(sys + "ZtAdd_98_1.xlsx.creating").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    lg::FinishInterruptedZtWrites();
    ::close(held);
    // Checks the content and not just the presence, so that staged bytes moved to the wrong name,
    // or books overwritten in place, would be noticed.
    for (const File& f : cases) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ReadFile(sys + QString::fromUtf8(f.name)), QByteArray(f.after ? f.after : "<none>"));
    }
    // The row that never got its files is gone; the others stay.
    EXPECT_EQ(Rows("lgSys.mdb", "select id from ztGL where id >= 7 order by id").size(), 2);
    EXPECT_EQ(lg::GetRecordCount("lgSys.mdb", "select id from ztGL where dbname = 'tmp.mdb'"), 0);
}

// Another program starting while a creation runs leaves that creation's files alone.
TEST_F(ZtAdd, StartUpLeavesACreationThatRunsAlone) {
    QStringList staged;
    // The hook runs inside the creation, after each write step, which allows the start-up work to
    // happen at an exact moment in the middle.
    lg::ZtAddAfterWrite = [&](lg::ZtAddStep step) {
        // At this step the row is committed while the files still have their staged names. That is
        // just what start-up would finish after a crash, so only the running creation's hold on
        // its files tells the two apart.
        if (step != lg::kZtAddCommitted) return;
        lg::FinishInterruptedZtWrites();
        staged = QDir(inst.SysData()).entryList({"*" + lg::kZtAddCreating}, QDir::Files);
    };
    const int id = Create(Valid(QStringLiteral("新账套")));
    // The hook is global and refers to variables of this test. Left in place, it would be called
    // by later creations after those variables are gone.
    lg::ZtAddAfterWrite = nullptr;
    // Both files still had their staged names after the start-up work ran, so it neither removed
    // nor renamed them.
    EXPECT_EQ(staged, (QStringList{QStringLiteral("lg%1.mdb.creating").arg(id),
                                   QStringLiteral("报表定义_帐套%1.xlsx.creating").arg(id)}));
    // The creation then put them in place itself, undisturbed by what happened in between.
    EXPECT_TRUE(QFile::exists(inst.SysData() + QStringLiteral("lg%1.mdb").arg(id)));
    EXPECT_TRUE(QFile::exists(inst.SysData() + QStringLiteral("报表定义_帐套%1.xlsx").arg(id)));
}

}  // namespace
