#include "core/MyIme.h"

#include "platform/shell/Ime.h"
#include "platform/text/Gbk.h"

namespace lg {

namespace {

constexpr int kMaxLayouts = 10;
// The description came back in a buffer of 29 bytes: 28 bytes of text and its end.
constexpr int kDescriptionBytes = 28;

QString CutToBytes(const QString& s, int bytes) {
    QString out;
    int used = 0;
    for (int i = 0; i < s.size(); ++i) {
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size();
        const int w = pair ? 2 : plat::GbkCharWidth(s[i]);
        if (used + w > bytes) break;
        used += w;
        out += s[i];
        if (pair) out += s[++i];
    }
    return out;
}

void Activate(int position) {
    if (position < 1 || position > ImeHandles.size()) return;
    plat::ActivateInputSource(ImeHandles[position - 1]);
}

}  // namespace

void LoadImeList() {
    ImeNames.clear();
    ImeHandles.clear();
    for (const plat::InputSource& s : plat::ListInputSources(kMaxLayouts)) {
        ImeHandles << s.id;
        ImeNames << (s.description.isEmpty() ? QStringLiteral("英语(美国)") : CutToBytes(s.description, kDescriptionBytes));
    }
    ImeIndex = 1;
}

void ActivateChosenIme() { Activate(ImeIndex); }

void ActivateFirstLayout() { Activate(1); }

}  // namespace lg
