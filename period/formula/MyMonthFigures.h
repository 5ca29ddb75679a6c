#pragma once
// The figures the formula functions sum, held in memory for a run: rows per account (or per
// account and auxiliary subject) and period, each with its numeric fields by name. Every read of
// month figures from the account-set database goes through the readers below, so the source of
// the month figures is chosen in one place.
//
// Codes, years and months go to the database only as bound values.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/text/Result.h"

namespace plat {
class Connection;
class Dataset;
}  // namespace plat

namespace lg {

struct FigureRow {
    int year = 0;
    int month = 0;
    QString kjdm;
    qint64 fzdm1 = 0;
    QString fzkmmc;              // the auxiliary subject's name, where the rows carry one
    std::vector<double> values;  // by field, as FigureSet::fields
};

struct FigureSet {
    bool open = false;
    QStringList fields;  // the numeric fields, lower-cased
    std::vector<FigureRow> rows;
    std::vector<int> byCode;  // the rows in kjdm order, for the look-up of one code prefix
    // A set opened for a run is read on its first use: a report reads only the sets its
    // formulas need.
    std::function<plat::Result(FigureSet&)> reader;

    bool HasRows() const { return open && !rows.empty(); }
    // The field's index, without regard to case; -1 when there is none.
    int FieldIndex(const QString& name) const { return static_cast<int>(fields.indexOf(name.trimmed().toLower())); }
    void Close() {
        open = false;
        fields.clear();
        rows.clear();
        byCode.clear();
        reader = nullptr;
    }
    // Opens the set for a run: it is read (again) when a function first needs it.
    void Defer(std::function<plat::Result(FigureSet&)> read) {
        Close();
        reader = std::move(read);
    }
};

// The set, read now when its read was deferred; a failing read throws FmlFailure (the formula
// that needed it fails).
FigureSet& Ready(FigureSet& set);

// The connection through which every formula read of its file goes while it is set: a period end
// writes the set's books in one transaction, and its formulas must see what it wrote before them.
// nullptr (the default): each read opens a connection of its own. The connection must stay open
// until it is unset.
void SetFormulaConnection(plat::Connection* c);
plat::Connection* FormulaConnection();

// Opens a dataset on the account-set file without a message: a failing read makes the formula
// fail, it never stops a run with a message box. A read of the file of the formula connection
// goes through that connection.
plat::Result OpenFormulaDataset(plat::Dataset& ds, const QString& dbFile, const QString& sql, const QVariantList& binds,
                                const QStringList& params = {});

// The rows of a statement: the columns year, month, kjdm, fzdm1 and fzkmmc as keys, every other
// column as a number. P1..P4 are the parameters of the saved queries it names.
plat::Result ReadFigures(FigureSet& set, const QString& dbFile, const QString& sql, const QVariantList& binds,
                         const QStringList& params = {});

// One row per leaf account of the codes low..high (compared as text) for one year and month, from
// the saved query JDY_YM_Kmmx1:
// ncYE0 (balance at the start of the year), ncYE1 (balance at the start of the month, the
// opening balance in the set's start month), jfYJ, dfYJ (debit and credit of the month), jfLJ,
// dfLJ (January to the month) and YE (balance at the end of the month).
plat::Result ReadAccountMonthFigures(FigureSet& set, const QString& dbFile, const QString& low, const QString& high,
                                     int year, int month);
// One row per leaf account and auxiliary subject, every field of JDY_YM_Kmfz5 and the subject's
// name as fzkmmc.
plat::Result ReadFzMonthFigures(FigureSet& set, const QString& dbFile, const QString& low, const QString& high,
                                int year, int month);
// The voucher lines of the year and the years before it (years in all) summed per year, month
// and account: jfjeHJ and dfjeHJ (2 decimals). With perFz only the lines of accounts with an
// attribute, per auxiliary subject too, with jfslHJ and dfslHJ (4 decimals) and the subject's
// name.
plat::Result ReadVoucherSums(FigureSet& set, const QString& dbFile, int year, bool perFz, int years = 2);

// The figures of another month than the report month, per account (perFz false, the fields of
// ReadAccountMonthFigures) or per account and auxiliary subject (those of ReadFzMonthFigures),
// every account: read once per run and month, kept until ClearOtherMonthFigures. A failing read
// throws FmlFailure.
const FigureSet& OtherMonthFigures(const QString& dbFile, int year, int month, bool perFz);
// Called when a run's caches are opened again or closed: the figures may have changed.
void ClearOtherMonthFigures();

// A cache of two sets: the first read's result, then the second read when the first succeeded;
// on a failure close() empties both.
inline plat::Result ReadBothOrNone(plat::Result first, const std::function<plat::Result()>& second,
                                   const std::function<void()>& close) {
    if (first) first = second();
    if (!first) close();
    return first;
}

}  // namespace lg
