#include "core/MyIniFile.h"

// Values are UTF-8 in and out; GBK files are decoded before parsing.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/MyPubStatus.h"
#include "platform/forms/Dialogs.h"
#include "platform/text/Gbk.h"

namespace lg {
namespace {

bool Load(const QString& file, CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray utf8 = plat::DecodeText(f.readAll()).toUtf8();
    return ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) >= 0;
}

bool Save(const QString& file, const CSimpleIniA& ini) {
    std::string out;
    if (ini.Save(out, false) < 0) return false;
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(out.data(), static_cast<qint64>(out.size()));
    return f.commit();
}

}  // namespace

QString GetIniPath() { return ExeDir + QStringLiteral("lg.ini"); }

bool IniFileExists(bool showMessage) {
    const QString path = GetIniPath();
    bool ok = QFile::exists(path);
    if (!ok && showMessage) plat::ShowMessage(QStringLiteral("配置文件") + path + QStringLiteral(" 文件不存在！"));
    return ok;
}

bool IniValueExists(const QString& file, const QString& section, const QString& key) {
    CSimpleIniA ini;
    if (!Load(file, ini)) return false;
    return ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def) {
    CSimpleIniA ini;
    if (!Load(file, ini)) return def;
    const char* v = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : def;
}

void IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    CSimpleIniA ini;
    // A file that is there but cannot be read is left alone: writing it anew would lose its keys.
    if (!Load(file, ini) && QFile::exists(file)) return;
    ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
    Save(file, ini);
}

QString IniFileFault(const QString& file) {
    const QFileInfo fi(file);
    if (fi.isDir()) return QStringLiteral("是一个文件夹，而不是配置文件。");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("无法读取：") + f.errorString();
    const QByteArray bytes = f.readAll();
    // Every other reader takes such a file as empty and goes on with defaults, so its fault must
    // be named here, before anything relies on those defaults.
    if (bytes.contains('\0')) return QStringLiteral("不是文本文件。");
    const QStringList lines = plat::DecodeText(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        if (l.isEmpty() || l.startsWith(';') || l.startsWith('#') || l.contains('=')) continue;
        if (l.startsWith('[') && l.endsWith(']')) continue;
        return QStringLiteral("第 %1 行既不是“[节]”也不是“键=值”：").arg(i + 1) + l.left(40);
    }
    return {};
}

void IniDeleteKey(const QString& file, const QString& section, const QString& key) {
    CSimpleIniA ini;
    if (!Load(file, ini)) return;
    if (ini.Delete(section.toUtf8().constData(), key.toUtf8().constData(), false)) Save(file, ini);
}

}  // namespace lg
