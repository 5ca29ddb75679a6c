#include "core/ui/MyRights.h"

#include <sodium.h>
#include <QThread>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Dialogs.h"

namespace lg {

void InitRightsTable() {
    // The positions of the first 62 rows are those of the rights strings stored in existing
    // databases; rows added later go after them.
    static const struct {
        int code;
        const char* caption;
    } rows[] = {
        {10, "账套管理"},
        {11, "　创建新账套"},
        {12, "　复制与接收账套"},
        {13, "　　复制账套"},
        {14, "　　接收账套"},
        {15, "　删除或暂停账套"},
        {16, "　　删除账套"},
        {17, "　　暂停账套"},
        {18, "　　隐藏账套"},
        {19, "　修改账套启用年月"},
        {20, "　修改账套信息"},
        {30, "基础设置"},
        {31, "　会计科目与辅助科目设置"},
        {32, "　　增加会计科目"},
        {33, "　　删除会计科目"},
        {34, "　　修改会计科目"},
        {35, "　　增加辅助科目"},
        {36, "　　删除辅助科目"},
        {37, "　　修改辅助科目"},
        {38, "　初始余额录入"},
        {39, "　　输入及修改初始余额"},
        {40, "　期末自动生成凭证的设置"},
        {41, "　　增加及修改"},
        {42, "　　删除"},
        {43, "　报表设计"},
        {50, "日常业务"},
        {51, "　凭证输入"},
        {52, "　　输入凭证"},
        {53, "　　删除自己输入的凭证"},
        {54, "　　删除别人输入的凭证"},
        {55, "　　修改自己输入的凭证"},
        {56, "　　修改别人输入的凭证"},
        {57, "　凭证检查"},
        {58, "　期末处理"},
        {70, "输出：基本"},
        {71, "　凭证一览表"},
        {72, "　凭证相关信息"},
        {73, "　科目汇总表"},
        {74, "　科目借贷余一览表"},
        {75, "　总账"},
        {76, "　明细账(三栏)"},
        {77, "　明细账(多栏)"},
        {78, "　日记账"},
        {79, "　固定资产盘存表"},
        {80, "　固定资产明细账"},
        {81, "　会计报表"},
        {82, "　导出全套凭证账簿报表"},
        {90, "输出：增强"},
        {91, "　科目12个月数据表"},
        {92, "　科目借贷余交叉表"},
        {93, "　万能汇总统计"},
        {94, "　库存表、进销存表"},
        {95, "　快捷会计报表"},
        {100, "其他功能"},
        {101, "　账套信息"},
        {102, "　运行参数设置"},
        {103, "　数据备份与恢复"},
        {104, "　两类科目联动查询"},
        {105, "　实用财务小助手"},
        {106, "　环境检测"},
        {107, "　数据清理"},
        {108, "　摘要维护"},
        {96, "　动态丁字账"},
        {44, "　　从别处导入"},
    };
    RightsTable.clear();
    for (const auto& r : rows) RightsTable.append({QString::number(r.code), QString::fromUtf8(r.caption)});
}

int RightsRowOf(int code) {
    if (RightsTable.isEmpty()) InitRightsTable();
    const QString key = QString::number(code);
    for (int i = 0; i < RightsTable.size(); ++i)
        if (RightsTable[i].code == key) return i + 1;
    return 0;
}

QString RightsCaptionShown(int row) {
    if (row < 1 || row > RightsTable.size()) return {};
    return QString(RightsTable[row - 1].caption).remove(QChar(0x3000));
}

Check CheckRight(const QString& rights, int groupCode, int itemCode) {
    const int g = RightsRowOf(groupCode);
    const int i = RightsRowOf(itemCode);
    // Only "0" denies and a position past the end grants; a code the table does not know is
    // denied, so that a mistyped code never opens anything.
    auto granted = [&rights](int row) { return row > 0 && (row > rights.size() || rights[row - 1] != '0'); };
    auto caption = [](int row, int code) { return row > 0 ? RightsCaptionShown(row) : QString::number(code); };
    auto denied = [](const QString& what) {
        return Check::Refuse(QStringLiteral("对不起！你没有【") + what + QStringLiteral("】的权限！"));
    };
    if (!granted(i)) return denied(caption(g, groupCode) + "--" + caption(i, itemCode));
    if (!granted(g)) return denied(caption(g, groupCode));
    return Check::Ok();
}

namespace {
// The event-loop level of the demo's innermost acting scope; -1 when none.
int g_demoLevel = -1;
int LoopLevel() { return QThread::currentThread()->loopLevel(); }
}  // namespace

DemoActingScope::DemoActingScope() : m_saved(g_demoLevel) { g_demoLevel = LoopLevel(); }
DemoActingScope::~DemoActingScope() { g_demoLevel = m_saved; }

bool DemoActsNow() { return g_demoLevel >= 0 && g_demoLevel == LoopLevel(); }

bool HasRight(int groupCode, int itemCode) {
    if (DemoActsNow()) return true;
    const Check check = CheckRight(OperatorRights, groupCode, itemCode);
    if (!check) plat::ShowMessage(check.message);
    return check.ok;
}

QString PadRights(const QString& rights) {
    return rights.size() >= kRightsLength ? rights : rights + QString(kRightsLength - rights.size(), '1');
}

QString NormalizeOperatorText(const QString& typed) {
    QString s = typed.trimmed();
    for (QChar& c : s)
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

namespace {
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

QString MakePasswordRecord(const QString& normalizedPassword) {
    if (!SodiumReady()) return {};
    const QByteArray pwd = normalizedPassword.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pwd.constData(), static_cast<unsigned long long>(pwd.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsPasswordHashRecord(const QString& stored) { return stored.size() > 10; }

bool PasswordMatches(const QString& stored, const QString& typed, bool* replaceWithHash) {
    if (replaceWithHash) *replaceWithHash = false;
    const QString t = NormalizeOperatorText(typed);
    if (IsPasswordHashRecord(stored)) {
        if (!SodiumReady()) return false;
        const QByteArray rec = stored.trimmed().toLatin1();
        const QByteArray pwd = t.toUtf8();
        return crypto_pwhash_str_verify(rec.constData(), pwd.constData(),
                                        static_cast<unsigned long long>(pwd.size())) == 0;
    }
    if (NormalizeOperatorText(stored) != t) return false;
    if (replaceWithHash) *replaceWithHash = true;
    return true;
}

bool ConfirmOperatorPassword(QString& typed) {
    bool ok = false;
    Query q;
    if (!OperatorCode.isEmpty() && OpenQueryArgs(q, QStringLiteral("lgSys.mdb"),
                                                 QStringLiteral("select mm from urGL where bh = ?"), {OperatorCode})) {
        q->First();
        ok = !q->Eof() && PasswordMatches(q->AsString("mm"), typed.left(kOperatorPasswordLength));
        CloseQuery(q);
    }
    typed.fill(QChar(u'\0'));
    typed.clear();
    return ok;
}

}  // namespace lg
