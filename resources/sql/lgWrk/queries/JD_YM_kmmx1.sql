-- params: lowCode, highCode, year
/* Per leaf account and month of the year with voucher lines: the month's debit and credit. */
SELECT CAST(trim(:p3) AS INTEGER) AS year, v.month, v.kjdm,
       coalesce((SELECT mc FROM kjkmGL WHERE dm = v.kjdm), '') AS mc,
       round(sum(v.jfje), 2) AS jfjeHJ, round(sum(v.dfje), 2) AS dfjeHJ,
       round(sum(v.jfsl), 4) AS jfslHJ, round(sum(v.dfsl), 4) AS dfslHJ
FROM JD_YM_pz v
GROUP BY v.kjdm, v.month
ORDER BY v.kjdm, year, v.month
