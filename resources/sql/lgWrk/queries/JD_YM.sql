-- params: lowCode, highCode, year
/* Per month of the year that has voucher lines on the code range: the debit and credit totals. */
SELECT CAST(trim(:p3) AS INTEGER) AS year, month,
       round(sum(jfje), 2) AS jfjeHJ, round(sum(dfje), 2) AS dfjeHJ
FROM JD_YM_pz
GROUP BY month
ORDER BY month
