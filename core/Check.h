#pragma once
// The outcome of a check that the logic beside a window makes for it: ok, or refused with the
// message the window shows (through plat::ShowMessage). A check that tells its window more (what
// it changed, which input to focus) derives from it and adds that. A check that shows its own
// messages, as the input checks of MyCheckInput do, refuses with an empty message.
#include <QString>

namespace lg {

struct Check {
    bool ok = false;
    QString message;  // empty when ok
    explicit operator bool() const { return ok; }
    static Check Ok() { return {true, {}}; }
    static Check Refuse(const QString& message) { return {false, message}; }
};

}  // namespace lg
