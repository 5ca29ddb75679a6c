#include "platform/db/DbKey.h"

#include <sodium.h>
#include <sqlite3.h>

#include <QByteArray>

namespace plat::db {
namespace {

// The keyed hash of the password; empty when the salt is not one the hash takes as its key.
QByteArray Hash(const QByteArray& salt, const QString& password) {
    if (salt.size() != crypto_generichash_KEYBYTES) return {};
    QByteArray pw = password.toUtf8();
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash_state st;
    const auto* key = reinterpret_cast<const unsigned char*>(salt.constData());
    const bool ok =
        crypto_generichash_init(&st, key, salt.size(), out.size()) == 0 &&
        crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(pw.constData()), pw.size()) == 0 &&
        crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(out.data()), out.size()) == 0;
    sodium_memzero(pw.data(), pw.size());
    return ok ? out : QByteArray();
}

void SetError(QString* error, sqlite3* db) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace

bool WriteDbKey(sqlite3* db, const QString& password, QString* error) {
    if (sodium_init() < 0) {
        if (error) *error = "libsodium could not start";
        return false;
    }
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS lgDbKey(salt BLOB NOT NULL, hash BLOB NOT NULL);"
                     "DELETE FROM lgDbKey;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        SetError(error, db);
        return false;
    }
    QByteArray salt(crypto_generichash_KEYBYTES, '\0');
    randombytes_buf(salt.data(), salt.size());
    QByteArray h = Hash(salt, password);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO lgDbKey(salt, hash) VALUES(?1, ?2)", -1, &st, nullptr) != SQLITE_OK) {
        SetError(error, db);
        return false;
    }
    sqlite3_bind_blob(st, 1, salt.constData(), salt.size(), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, h.constData(), h.size(), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) SetError(error, db);
    sqlite3_finalize(st);
    return ok;
}

bool CheckDbKey(sqlite3* db, const QString& password, QString* error) {
    if (sodium_init() < 0) {
        if (error) *error = "libsodium could not start";
        return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT salt, hash FROM lgDbKey LIMIT 1", -1, &st, nullptr) != SQLITE_OK) {
        if (error) *error = "不是有效的数据库文件，或密码无效。";
        return false;
    }
    bool ok = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        QByteArray salt(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        QByteArray stored(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
        // A key row of another form (a salt or hash of another length, a received file's
        // damage) is a wrong password, never a hash over a key the hash cannot take.
        QByteArray h = Hash(salt, password);
        ok = !h.isEmpty() && stored.size() == h.size() &&
             sodium_memcmp(stored.constData(), h.constData(), static_cast<size_t>(h.size())) == 0;
    }
    sqlite3_finalize(st);
    if (!ok && error) *error = "不是有效的密码。";
    return ok;
}

}  // namespace plat::db
