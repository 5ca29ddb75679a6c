// The set-up scripts: the demo set made, its accounts and subjects set, its opening balances entered.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Not written yet: each ends its step, or hands over to the next phase, at its first tick.
void ZtAdd() { Done(0); }
void KmAttributes() { Done(0); }
void AuxSubjects() { Done(0); }
void LinkExplanation() { Done(0); }
void OpeningBalances() { Done(0); }

}  // namespace lg::demoscript
