#include "core/MyBounds.h"

#include <cmath>

#include "core/MyNumbers.h"

namespace lg {

bool AmountInBound(double value) { return std::fabs(value) <= kMaxAmount; }

bool QuantityInBound(double value) { return std::fabs(value) <= kMaxQuantity; }

bool YearInRange(qint64 year) { return year >= kMinYear && year <= kMaxYear; }

namespace {

Check Beyond(const QString& field, double value, const QString& what, double bound, int places) {
    return Check::Refuse(QStringLiteral("【") + field + QStringLiteral("】的数值 ") + FloatToStr(value) +
                         QStringLiteral(" 超出范围，") + what + QStringLiteral("的绝对值不能超过 ") +
                         FormatN(bound, 0, places).trimmed() + QStringLiteral("！"));
}

}  // namespace

Check CheckAmountBound(const QString& field, double value) {
    if (AmountInBound(value)) return Check::Ok();
    return Beyond(field, value, QStringLiteral("金额"), kMaxAmount, kAmountPlaces);
}

Check CheckQuantityBound(const QString& field, double value) {
    if (QuantityInBound(value)) return Check::Ok();
    return Beyond(field, value, QStringLiteral("数量"), kMaxQuantity, kQuantityPlaces);
}

}  // namespace lg
