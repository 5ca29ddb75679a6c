-- params: lowCode, highCode, year
/* The months of JD_YM whose debit and credit totals differ. */
SELECT * FROM JD_YM WHERE jfjeHJ <> dfjeHJ ORDER BY year, month
