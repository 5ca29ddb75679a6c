#include "platform/db/Round.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace plat {

double RoundHalfEven(double value, int places) {
    if (!std::isfinite(value) || value == 0.0) return value;
    // The shortest decimal form that reads back as the value: d.ddd e±x.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string text(buf, r.ptr);
    const size_t ePos = text.find('e');
    const int exp10 = std::stoi(text.substr(ePos + 1));
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (text[i] != '.') digits += text[i];
    // digits[i] carries the weight 10^(exp10 - i); the last kept one has the weight 10^-places.
    const long keep = static_cast<long>(exp10) + places + 1;
    if (keep >= static_cast<long>(digits.size())) return value;
    if (keep < 0) return std::copysign(0.0, value);
    std::string kept = digits.substr(0, static_cast<size_t>(keep));
    const std::string rest = digits.substr(static_cast<size_t>(keep));
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
        up = !exactHalf || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (kept.empty()) kept = "0";
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[static_cast<size_t>(i)];
    }
    const std::string out = kept + "e" + std::to_string(-places);
    double result = 0;
    std::from_chars(out.data(), out.data() + out.size(), result);
    return std::copysign(result, value);
}

}  // namespace plat
