#include "core/MyDBUtils.h"

#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "platform/forms/Dialogs.h"

namespace lg {
namespace {
QString g_password;
}

QString DbErrorText(const QString& engineText) {
    return QStringLiteral("●错误信息：\n\n") + engineText + QStringLiteral("\n\n●错误原因与处理方法请见：\n\n　") +
           Setting(kSettingHelpUrl) + QStringLiteral("\n　常见问题－－错误原因、处理方法");
}
void ShowDbError(const QString& engineText) { plat::ShowMessage(DbErrorText(engineText)); }
QString NormalizeDbPath(const QString& file) { return file.startsWith('/') ? file : SysDataDir + file; }
QString DbPasswordFor(const QString&) { return Setting(kSettingDbPwdZt); }
void SelectDbPassword(const QString& path) { g_password = DbPasswordFor(path); }
QString CurrentDbPassword() { return g_password; }
bool OpenQuery(Query&, const QString&, const QString&, const QString&, const QString&, const QString&,
               const QString&) {
    return false;
}
bool OpenQueryArgs(Query&, const QString&, const QString&, const QVariantList&, const QString&, const QString&,
                   const QString&, const QString&) {
    return false;
}
bool OpenQueryOn(Query&, plat::Connection&, const QString&, const QVariantList&, const QString&, const QString&,
                 const QString&, const QString&) {
    return false;
}
void CloseQuery(Query& q) { q.reset(); }
bool OpenConnection(Connection&, const QString&) { return false; }
void CloseConnection(Connection& c) { c.reset(); }
bool ExecSql(const QString&, const QString&) { return false; }
bool ExecSqlArgs(const QString&, const QString&, const QVariantList&) { return false; }
bool ExecSqlOn(Connection&, const QString&, const QString&) { return false; }
bool ExecSqlBatch(const QString&, const QStringList&, const QString&, const QString&) { return false; }
bool ExecCommand(const QString&, const QString&) { return false; }
bool TableExists(const QString&, const QString&) { return false; }
bool TableExistsOn(Connection&, const QString&, const QString&) { return false; }
bool FieldExists(Connection&, const QString&, const QString&, const QString&) { return false; }
int GetRecordCount(const QString&, const QString&) { return 0; }
bool CompactDatabase(const QString&, bool) { return false; }

}  // namespace lg
