#include "core/MyNumbers.h"

#include "platform/db/Round.h"

#include <charconv>
#include <cmath>
#include <string>

namespace lg {

double RoundTo(double value, int places) {
    const double rounded = plat::RoundHalfEven(value, places);
    return rounded == 0 ? 0.0 : rounded;  // never -0: it would show as "-0.00"
}

double UnitPrice(double amount, double quantity) {
    if (quantity == 0) return 0;
    return RoundTo(amount / quantity, kQuantityPlaces);
}

QString FormatN(double value, int width, int places) {
    if (places < 0) places = 0;
    if (!std::isfinite(value)) return QString::number(value).rightJustified(width);
    // The rounded value prints back as its decimal digits, so display and stored value agree.
    char buf[400];
    const double rounded = RoundTo(value, places);
    auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, places);
    const std::string digits(buf, res.ptr);
    const bool neg = digits[0] == '-';
    const size_t begin = neg ? 1 : 0;
    size_t point = digits.find('.');
    if (point == std::string::npos) point = digits.size();
    std::string out;
    for (size_t i = begin; i < point; ++i) {
        if (i > begin && (point - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    out.append(digits, point, std::string::npos);
    if (neg) out.insert(0, 1, '-');
    return QString::fromStdString(out).rightJustified(width);
}

QString FloatToStr(double value) {
    if (value == 0) return QStringLiteral("0");  // never "-0"
    return QString::number(value, 'g', 15);
}

bool TryStrToInt(const QString& text, qint64& value) {
    const QString t = text.trimmed();
    const qsizetype digits = t.startsWith('+') || t.startsWith('-') ? 1 : 0;
    if (t.size() == digits) return false;
    for (qsizetype i = digits; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) return false;
    value = v;
    return true;
}

bool TryStrToFloat(const QString& text, double& value) {
    const QByteArray raw = text.toLatin1();
    if (text.size() != raw.size()) return false;
    int b = 0, e = static_cast<int>(raw.size());
    while (b < e && (raw[b] == ' ' || raw[b] == '\t')) ++b;
    while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\t')) --e;
    // Check the shape first: from_chars alone would take "inf", "nan" and hex forms.
    int i = b;
    bool neg = false;
    if (i < e && (raw[i] == '+' || raw[i] == '-')) neg = raw[i++] == '-';
    const int numStart = i;
    int mantDigits = 0;
    while (i < e && raw[i] >= '0' && raw[i] <= '9') ++i, ++mantDigits;
    if (i < e && raw[i] == '.') {
        ++i;
        while (i < e && raw[i] >= '0' && raw[i] <= '9') ++i, ++mantDigits;
    }
    if (mantDigits == 0) return false;
    if (i < e && (raw[i] == 'e' || raw[i] == 'E')) {
        ++i;
        if (i < e && (raw[i] == '+' || raw[i] == '-')) ++i;
        int expDigits = 0;
        while (i < e && raw[i] >= '0' && raw[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    // from_chars reads the C locale's notation but takes no leading "+": the sign was read above.
    std::string s(raw.constData() + numStart, static_cast<size_t>(e - numStart));
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc()) return false;  // out of the range of a double, too
    if (res.ptr != s.data() + s.size()) return false;
    value = neg ? -v : v;
    return true;
}

}  // namespace lg
