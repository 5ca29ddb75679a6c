#pragma once
// The first checks of the data check, per account set: its database, its organisation data, and
// the set-up data: the chart of accounts, the auxiliary subjects, the fixed-asset set-up and the
// balance table. What has one right value is repaired (and listed); the rest is reported.
#include <QSet>
#include <QString>
#include <QStringList>

#include "period/MyPzJcChecks.h"

namespace lg {

// The heading of the set, then whether its database exists and can be checked; on true the
// run is open on it.
bool CheckZtDatabase(PzJcRun& run);
// A hint when an organisation or signatory name is missing.
void CheckUnitInfo(PzJcRun& run);

// The account codes of the chart (trimmed), for the parent and leaf tests.
struct PzJcCodes {
    QSet<QString> codes;
    QStringList sorted;  // the distinct codes in ascending order
    explicit PzJcCodes(const QStringList& all);
    bool Has(const QString& code) const { return codes.contains(code); }
    // Whether a longer code begins with this one.
    bool HasChild(const QString& code) const;
};

// The chart of accounts: empty fields set to 0, search codes, levels and leaf flags repaired;
// codes that are too long or of no level, accounts without parent, category and direction that
// disagree, missing directions and monetary flags reported.
void CheckKjkmTable(PzJcRun& run);
// The parent test of one code (reported) and whether it is a leaf.
bool CheckKjkmParentLeaf(PzJcRun& run, const PzJcCodes& chart, const QString& code);

// The auxiliary subjects: old kinds folded, empty fields filled, duplicates (same kind and name)
// merged into the one with the lowest id together with every line, balance and definition that
// used them; nameless subjects, missing currency names and voucher lines whose subject does not
// exist reported (those lines are never deleted).
void CheckFzkmTable(PzJcRun& run);
// The accounts and subjects that automatic depreciation needs.
void CheckFixedAssetSetup(PzJcRun& run);
// The balance table: rows of missing accounts or subjects deleted, month-1 rows of the year made
// consistent, duplicate rows of a year, account and subject (and rows of year 0) deleted, each
// listed with its figures; the opening totals that do not balance reported.
void CheckYeTable(PzJcRun& run);

}  // namespace lg
