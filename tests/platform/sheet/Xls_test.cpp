// Legacy .xls files are read by FreeXL in a child process: whatever a damaged file does to it (a
// crash, a hang, memory beyond the limit, output that makes no sense), loading gives a workbook or
// the message that the file is damaged, and the program goes on.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/WriteSeam.h"
#include "tests/platform/sheet/Outcome.h"
#include "tests/platform/sheet/XlsFixture.h"

using namespace plat::sheet;

namespace {

const char* const kDamaged = "文件已损坏或不完整";

class XlsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    seam::ScopedXlsReader reader{QStringLiteral(LG_STAGE_DIR "/lgxlsread")};
    QString Path(const QString& name) const { return dir.path() + "/" + name; }

    QByteArray Valid() {
        return lgtest::MakeXls({{QStringLiteral("凭证"),
                                 {{0, 0, QStringLiteral("年")},
                                  {0, 1, QStringLiteral("摘要")},
                                  {1, 0, 2024.0},
                                  {1, 1, QStringLiteral("收到货款")},
                                  {2, 1, QStringLiteral("付房租")}}},
                                {QStringLiteral("第二"), {{4, 3, 12.5}}}});
    }
    QString Write(const QString& name, const QByteArray& data) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return Path(name);
    }
    // A stand-in for the reader program: a shell script doing what a broken FreeXL might.
    QString Script(const QString& name, const QByteArray& body) {
        const QString path = Write(name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
};

// A LABELSST record whose length says 0xFF made FreeXL crash inside the program.
TEST_F(XlsTest, ADamagedRecordLengthGivesTheMessage) {
    QByteArray data = Valid();
    const int at = data.indexOf(QByteArray("\xFD\x00\x0A\x00", 4));
    ASSERT_GT(at, 0);
    data[at + 2] = char(0xFF);
    const QString file = Write("labelsst.xls", data);
    Workbook wb;
    Result r = wb.Load(file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(kDamaged))) << r.error.toStdString();
    EXPECT_EQ(wb.SheetCount(), 0);
    // The program goes on: the undamaged file still reads.
    ASSERT_TRUE(wb.Load(Write("good.xls", Valid())).ok);
    EXPECT_EQ(wb.SheetAt(1).Text(3, 2), QStringLiteral("付房租"));
    EXPECT_EQ(wb.SheetAt(2).Number(5, 4), 12.5);
}

TEST_F(XlsTest, WhateverTheReaderDoesIsTheMessage) {
    const QString file = Write("good.xls", Valid());
    struct Case {
        const char* name;
        QByteArray script;
    } cases[] = {
        {"crashes", "kill -SEGV $$"},
        {"hangs", "while :; do :; done"},
        {"sleeps", "exec sleep 600"},
        {"fails", "exit 3"},
        {"writes nonsense", "printf 'LGXLS1Z'"},
        {"stops half-way", "printf 'LGXLS1S\\002\\000\\000\\000ab'"},
        {"names a cell before a sheet",
         "printf 'LGXLS1N\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000E'"},
        {"takes more memory than allowed", "exec /usr/bin/python3 -c 'b = bytearray(1 << 30)'"},
    };
    seam::ScopedLimits quick(0, 0, 0, 256 << 20, 0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam::ScopedXlsReader standIn(Script(QString::fromUtf8(c.name), c.script));
        Workbook wb;
        Result r = wb.Load(file);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(kDamaged))) << r.error.toStdString();
        EXPECT_EQ(wb.SheetCount(), 0);
    }
    seam::ScopedXlsReader missing(Path("no-such-reader"));
    Workbook wb;
    Result r = wb.Load(file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("找不到读取 .xls 文件的程序"))) << r.error.toStdString();
}

// Mutants of a valid file, with a fixed seed: each gives a workbook that saves and reads again, or
// a message.
TEST_F(XlsTest, MutantsGiveAWorkbookOrAMessage) {
    const QByteArray valid = Valid();
    std::mt19937 random(20241226);
    lgtest::Outcomes outcome;
    for (int i = 0; i < 300; ++i) {
        QByteArray data = valid;
        const int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes; ++k) {
            // Mostly inside the workbook stream (after the header, FAT and directory sectors).
            const int at =
                random() % 4 == 0 ? int(random() % 1536) : 1536 + int(random() % uint32_t(data.size() - 1536));
            data[at] = random() % 2 ? char(random() % 256) : char(0xFF);
        }
        SCOPED_TRACE(i);
        const QString file = Write(QStringLiteral("m%1.xls").arg(i), data);
        Workbook wb;
        if (outcome.Load(wb, file)) lgtest::SavesAndReadsAgain(wb, Path("m.xlsx"));
    }
    EXPECT_GT(outcome.loaded, 0);
    EXPECT_GT(outcome.refused, 0);
}

}  // namespace
