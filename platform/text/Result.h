#pragma once
// The result of a platform operation that can fail: ok, or the reason in words a user can read
// (for a database, the engine's text). Every platform library returns it; the system's code above
// turns a failure into the message it shows.
#include <QString>

namespace plat {

struct Result {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static Result Ok() { return {}; }
    static Result Fail(const QString& why) { return {false, why}; }
};

}  // namespace plat
