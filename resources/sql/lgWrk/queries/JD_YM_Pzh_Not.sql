-- params: lowCode, highCode, year
/* The vouchers of JD_YM_Pzh whose debit and credit totals differ. */
SELECT * FROM JD_YM_Pzh WHERE jfjeHJ <> dfjeHJ ORDER BY year, month, pzh
