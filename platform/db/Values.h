#pragma once
// How the layer stores a QVariant: as SQLite's null, integer, real, text or blob.
#include <QVariant>

namespace plat::db {

enum class StoreAs { Null, Integer, Real, Text, Blob };

inline StoreAs StorageOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return StoreAs::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong: return StoreAs::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return StoreAs::Real;
    case QMetaType::QByteArray: return StoreAs::Blob;
    default: return StoreAs::Text;
    }
}

// The text a value is stored as: dates in ISO form, everything else as QVariant writes it.
inline QString StoredText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v.toString();
}

}  // namespace plat::db
