#include "platform/db/SavedQueryText.h"

namespace plat::db {

SavedQueryText ParseSavedQueryText(const QString& text) {
    SavedQueryText out;
    QString body = text;
    if (body.startsWith("-- params:")) {
        const qsizetype nl = body.indexOf('\n');
        out.params = body.mid(10, nl < 0 ? -1 : nl - 10).trimmed();
        body = nl < 0 ? QString() : body.mid(nl + 1);
    }
    out.sql = body.trimmed();
    return out;
}

}  // namespace plat::db
