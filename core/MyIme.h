#pragma once
// The input methods of the desktop, listed once at start-up, and switching between them: voucher
// entry switches the chosen one on in the summary column, the pickers and other entry fields go
// back to the first (a plain keyboard layout) so that search letters can be typed.
#include <QString>
#include <QStringList>

namespace lg {

// One name per input source, in the desktop's order, at most 10: its description, or "英语(美国)"
// for a plain keyboard layout.
inline QStringList ImeNames;
// What the desktop's tool switches by, beside each name.
inline QStringList ImeHandles;
// 1-based position in ImeNames of the input method to switch on; callers set it to IME_chn + 1.
inline int ImeIndex = 1;

// Fills ImeNames and ImeHandles (empty when no input-method framework runs); ImeIndex becomes 1.
void LoadImeList();
// Switches to the input source at ImeIndex; nothing when there is none there.
void ActivateChosenIme();
// Switches to the first input source of the list.
void ActivateFirstLayout();

}  // namespace lg
