#pragma once
// Sequence formulas: one formula in the first cell fills a column (or a row) with one value per
// account or auxiliary subject of a list whose length the report's designer does not know. The
// frame parses the formula, rewrites each sequence call into its full argument form, computes
// the other calls once, walks the list and computes each row with the row's key (the account's
// code, the subject's id) as the first argument of every sequence call.
//
// Three families, chosen by the caller from the formula's text: "会计" the account lists, "辅助"
// without "序列2" the auxiliary lists, "辅助" with "序列2" the auxiliary lists 2.
#include <QString>
#include <QStringList>

#include "period/formula/MyFormula.h"

namespace lg {

inline constexpr int kSeqMaxCalls = 100;  // function calls in one sequence formula
inline constexpr int kSeqMaxArgs = 16;    // arguments of an auxiliary sequence call
inline constexpr int kSeqMaxRows = 3000;  // values of one formula
inline constexpr int kSeqMaxCodes = 15;   // account codes in a 过滤科目= list of the lists 2
// What stands for the row's key in the rewritten calls.
inline const QString kSeqRowKey = QStringLiteral("此处转为真实辅助ID");

// (formula after its mark, values, the highest index the values may take, row count, error, and
// what to show of the progress). On success the values are the rows' texts (a row whose call or
// arithmetic failed shows "(公式错误)"); on failure the error says why and no values are given.
bool ExpandAccountSequence(const QString& formula, QStringList& values, int highestIndex, int& rowCount, QString& error,
                           const FmlProgress* progress = nullptr);
bool ExpandFzSequence(const QString& formula, QStringList& values, int highestIndex, int& rowCount, QString& error,
                      const FmlProgress* progress = nullptr);
bool ExpandFz2Sequence(const QString& formula, QStringList& values, int highestIndex, int& rowCount, QString& error,
                       const FmlProgress* progress = nullptr);

// The placeholder and a "," after the first "(" of a sequence call; ",)" becomes ")".
QString InsertRowKeyArg(const QString& call);
// The auxiliary kind of the 序列 calls (the kind name of a name, remark or unit sequence, else
// the attribute of the first leaf account under the call's account code) into FzSeqKind; false
// when no kind is found.
bool FzSeqKindOf(const QStringList& calls);

}  // namespace lg
