-- params: lowCode, highCode, year
/* One row for the opening balances of the year: the year-start and the start-month balances of
   the debit-side and of the credit-side accounts, and the debit and credit totals of the year
   before the start month. */
SELECT CAST(trim(:p3) AS INTEGER) AS year,
       round(coalesce(sum(CASE WHEN kjfx = 0 THEN ncJE END), 0), 2) AS ncjfYE,
       round(coalesce(sum(CASE WHEN kjfx <> 0 THEN ncJE END), 0), 2) AS ncdfYE,
       round(coalesce(sum(jfjeLJ), 0), 2) AS jfLJ, round(coalesce(sum(dfjeLJ), 0), 2) AS dfLJ,
       round(coalesce(sum(CASE WHEN kjfx = 0 THEN JE END), 0), 2) AS jfYE,
       round(coalesce(sum(CASE WHEN kjfx <> 0 THEN JE END), 0), 2) AS dfYE
FROM YE_NC_kmfz1
HAVING trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
