#include "setup/MyJcKjFzFilt.h"

#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"

namespace lg {

QString FiltAccountItem(const QString& code, const QString& name, int sx) {
    return code.trimmed().leftJustified(20, ' ') + name.trimmed() + QString(100, ' ') + QString::number(sx);
}

void ParseFiltAccountItem(const QString& item, QString& code, int& sx) {
    code = item.left(20).trimmed();
    int i = item.size();
    while (i > 0 && item[i - 1].isDigit()) --i;
    sx = item.mid(i).toInt();
}

int FzKindIndexOfKjsx(int sx) {
    switch (FzKindOfKjsx(sx)) {
    case 1: return 0;
    case 3: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 13: return 5;
    default: return -1;
    }
}

SqlSteps FiltSaveSteps(plat::Dataset* subjects, const QString& code, const QHash<QString, bool>& ticked) {
    SqlSteps steps;
    if (!subjects) return steps;
    for (subjects->First(); !subjects->Eof(); subjects->Next()) {
        const auto t = ticked.constFind(subjects->AsString("mc").trimmed());
        if (t == ticked.constEnd()) continue;
        const QString fl = subjects->AsString("flMC").trimmed();
        const qint64 id = subjects->AsLargeInt("id");
        if (*t && fl != code)
            steps << SqlStep{"UPDATE fzkmGL SET flMC = ? WHERE id = ?", {code, id}};
        else if (!*t && fl == code)
            steps << SqlStep{"UPDATE fzkmGL SET flMC = '' WHERE id = ?", {id}};
    }
    return steps;
}

}  // namespace lg
