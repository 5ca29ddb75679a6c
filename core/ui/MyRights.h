#pragma once
// The rights table and its check, and the password records of the operators (`urGL.mm`).
#include <QString>

#include "core/Check.h"

namespace lg {

// ---- Rights -------------------------------------------------------------------------------

// Fills RightsTable (MyPubStatus) with its 64 rows. Row N governs character N of a rights string.
void InitRightsTable();
// Position (from 1) of the row with this code in RightsTable, 0 when there is none.
int RightsRowOf(int code);
// The caption of a row as messages show it: without its ideographic spaces.
QString RightsCaptionShown(int row);

// True when OperatorRights grants both the group's row and the item's row; otherwise shows
// "对不起！你没有【…】的权限！" and returns false. Only "0" denies; a position past the end of
// the string grants (so an empty string grants everything). A code without a row is denied.
bool HasRight(int groupCode, int itemCode);
// The self-demo's own simulated actions. While a scope lives, HasRight grants every right, but
// only in the event loop the scope was opened in: a window, box or menu that the demo's work
// opens runs a loop of its own, and what the operator does there is checked with the operator's
// own rights (the demo's next tick in there opens a scope of its own). Scopes nest.
class DemoActingScope {
public:
    DemoActingScope();
    ~DemoActingScope();
    DemoActingScope(const DemoActingScope&) = delete;
    DemoActingScope& operator=(const DemoActingScope&) = delete;

private:
    int m_saved;
};
// Whether the code running now is the demo's own synchronous work.
bool DemoActsNow();
// The same decision without showing the message: ok when granted, otherwise refused with
// "对不起！你没有【输出：基本--凭证一览表】的权限！".
Check CheckRight(const QString& rights, int groupCode, int itemCode);

// Length of a stored rights string: the positions after the last row read "1".
inline constexpr int kRightsLength = 120;
// Pads a rights string with "1" to kRightsLength characters (longer strings are kept whole).
QString PadRights(const QString& rights);

// ---- Passwords ----------------------------------------------------------------------------

// The longest operator password: password fields take at most this many characters.
inline constexpr int kOperatorPasswordLength = 10;
// Trimmed, with A to Z lower-cased and nothing else folded: the form in which operator codes,
// names and passwords are stored and compared.
QString NormalizeOperatorText(const QString& typed);
// A fresh salted hash record (Argon2id, text longer than 10 characters) of a normalised password.
QString MakePasswordRecord(const QString& normalizedPassword);
// A stored `mm` longer than 10 characters is a hash record; anything shorter is a plain password.
bool IsPasswordHashRecord(const QString& stored);
// Whether the typed password fits the stored record. A plain stored value that matches sets
// *replaceWithHash, so that the caller stores a hash record in its place.
bool PasswordMatches(const QString& stored, const QString& typed, bool* replaceWithHash = nullptr);
// Re-confirmation before a destructive action: the first 10 characters typed, trimmed and
// lower-cased, against the logged-in operator's stored record (`urGL.mm` of OperatorCode); false
// when no operator is logged in or the record cannot be read. The typed password is never kept:
// the text is wiped once checked.
bool ConfirmOperatorPassword(QString& typed);

}  // namespace lg
