// Qt's own texts in Chinese: the buttons of message boxes and the file dialogs read "确定", "是",
// "否" and "查找范围" instead of "OK", "Yes", "No" and "Look in".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "platform/forms/QtTexts.h"

namespace {

// Installed for one test, removed again so that the other tests see Qt's texts as they were.
class ScopedQtTexts {
public:
    explicit ScopedQtTexts(const QStringList& folders) : m_translator(plat::InstallChineseQtTexts(folders)) {}
    ~ScopedQtTexts() {
        if (!m_translator) return;
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    QTranslator* get() const { return m_translator; }

private:
    QTranslator* m_translator;
};

QString ButtonText(QMessageBox::StandardButton which) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"), which);
    return box.button(which)->text();
}

TEST(QtTexts, StandardButtonsAndFileDialogsReadChinese) {
    ASSERT_EQ(ButtonText(QMessageBox::Yes), "&Yes");
    {
        ScopedQtTexts texts(plat::QtTextFolders(QString()));
        ASSERT_NE(texts.get(), nullptr) << "qt6-translations-l10n is missing";
        EXPECT_TRUE(ButtonText(QMessageBox::Ok).startsWith(QStringLiteral("确定")));
        EXPECT_TRUE(ButtonText(QMessageBox::Yes).startsWith(QStringLiteral("是")));
        EXPECT_TRUE(ButtonText(QMessageBox::No).startsWith(QStringLiteral("否")));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    }
    EXPECT_EQ(ButtonText(QMessageBox::Yes), "&Yes");
}

TEST(QtTexts, ACopyBesideTheProgramComesFirstAndNoneLeavesTheTexts) {
    QTemporaryDir exe;
    const QString system = plat::QtTextFolders(QString()).constLast();
    EXPECT_EQ(plat::QtTextFolders(exe.path()),
              (QStringList{QDir(exe.path()).filePath(QStringLiteral("translations")), system}));
    {
        ScopedQtTexts texts({QDir(exe.path()).filePath(QStringLiteral("translations"))});
        EXPECT_EQ(texts.get(), nullptr);
        EXPECT_EQ(ButtonText(QMessageBox::No), "&No");
    }
    ASSERT_TRUE(QDir(exe.path()).mkdir(QStringLiteral("translations")));
    ASSERT_TRUE(QFile::copy(system + QStringLiteral("/qtbase_zh_CN.qm"),
                            exe.path() + QStringLiteral("/translations/qtbase_zh_CN.qm")));
    ScopedQtTexts texts({QDir(exe.path()).filePath(QStringLiteral("translations"))});
    ASSERT_NE(texts.get(), nullptr);
    EXPECT_TRUE(ButtonText(QMessageBox::No).startsWith(QStringLiteral("否")));
}

}  // namespace
