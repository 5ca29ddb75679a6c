-- params: lowCode, highCode, year, month
/* Per leaf account of the code range, one year and month: the per-subject balances of
   JDY_YM_Kmfz5 (their amounts only, JDY_YM_Kmfz5_je) added up per account. ncYE0 is the balance
   at the start of the year, ncYE1 at the start of the month (the opening balance in the set's
   start month), jfYJ and dfYJ the month's debit and credit, jfLJ and dfLJ those from January to
   the month, YE the month-end balance. */
SELECT year, month, kjdm,
       round(sum(ncJE), 2) AS ncYE0, round(sum(JE), 2) AS ncYE1,
       round(sum(jfjeYJ), 2) AS jfYJ, round(sum(dfjeYJ), 2) AS dfYJ,
       round(sum(jfjeLJ), 2) AS jfLJ, round(sum(dfjeLJ), 2) AS dfLJ,
       round(sum(jeYE), 2) AS YE
FROM JDY_YM_Kmfz5_je
GROUP BY kjdm, year, month
ORDER BY kjdm
