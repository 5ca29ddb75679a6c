#include "core/MyIme.h"

#include "core/MyStrings.h"
#include "platform/shell/Ime.h"

namespace lg {

namespace {

constexpr int kMaxLayouts = 10;
// The description came back in a buffer of 29 bytes: 28 bytes of text and its end.
constexpr int kDescriptionBytes = 28;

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
        ImeNames << (s.description.isEmpty() ? QStringLiteral("英语(美国)")
                                             : LeftText(s.description, kDescriptionBytes));
    }
    ImeIndex = 1;
}

void ActivateChosenIme() { Activate(ImeIndex); }

void ActivateFirstLayout() { Activate(1); }

}  // namespace lg
