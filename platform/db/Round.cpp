#include "platform/db/Round.h"

#include <cmath>

namespace plat {

double RoundHalfEven(double value, int places) {
    const double f = std::pow(10.0, places);
    return std::nearbyint(value * f) / f;
}

}  // namespace plat
