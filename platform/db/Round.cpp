#include "platform/db/Round.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace plat {

// Works on fixed buffers: the books call it for every amount of every row they give.
double RoundHalfEven(double value, int places) {
    if (!std::isfinite(value) || value == 0.0) return value;
    // The shortest decimal form that reads back as the value: d.ddd e±x.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const char* e = std::find(buf, r.ptr, 'e');
    int exp10 = 0;
    std::from_chars(e + 1 + (e + 1 < r.ptr && e[1] == '+' ? 1 : 0), r.ptr, exp10);
    char digits[40];
    int count = 0;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits[count++] = *p;
    // digits[i] carries the weight 10^(exp10 - i); the last kept one has the weight 10^-places.
    const long keep = static_cast<long>(exp10) + places + 1;
    if (keep >= count) return value;
    if (keep < 0) return std::copysign(0.0, value);
    bool up = false;
    const char first = digits[keep];
    if (first > '5') {
        up = true;
    } else if (first == '5') {
        const bool exactHalf = std::all_of(digits + keep + 1, digits + count, [](char c) { return c == '0'; });
        up = !exactHalf || (keep > 0 && (digits[keep - 1] - '0') % 2 == 1);
    }
    // A leading 0 takes the carry of a run of nines; the kept digits follow ("0" when none).
    char out[64];
    int n = 0;
    out[n++] = '0';
    if (keep == 0) {
        out[n++] = '0';
    } else {
        std::memcpy(out + n, digits, static_cast<size_t>(keep));
        n += static_cast<int>(keep);
    }
    if (up) {
        int i = n - 1;
        while (out[i] == '9') out[i--] = '0';
        ++out[i];
    }
    out[n++] = 'e';
    const auto w = std::to_chars(out + n, out + sizeof out, -places);
    double result = 0;
    std::from_chars(out, w.ptr, result);
    return std::copysign(result, value);
}

}  // namespace plat
