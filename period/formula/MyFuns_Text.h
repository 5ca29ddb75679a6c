#pragma once
// The text and date functions of report headings: the organisation's names, the report period in
// words and the names of an account. Numbers in them are plain decimal integers.
#include <QString>

namespace lg {

QString UnitNameText();
QString UnitNameLabelText();  // "编制单位：" and the organisation's name
QString UnitHeadText();
QString ChiefAccountantText();
// The year, month or days of the report month with "年", "月" or "日"; only the number when
// the trimmed flag is exactly "1".
QString YearText(const QString& flag);
QString MonthText(const QString& flag);
QString DayText(const QString& flag);
// The report month, or a month up to 11 months back, as "2007年5月." (only "5月." with a flag
// other than "0", unless the month lies in the year before).
QString YearMonthText(const QString& monthsBack, const QString& flag);
QString YearMonthDayText();
QString MonthRangeText();
QString QuarterText();
// The name of an account: mode "0" or empty its own level's name, "1" its level-1 name, "2" the
// name one level up, "3" the names from level 1 down joined with "－". Throws FmlFailure when the
// chart cannot be read.
QString AccountNameText(const QString& code, const QString& mode);

}  // namespace lg
