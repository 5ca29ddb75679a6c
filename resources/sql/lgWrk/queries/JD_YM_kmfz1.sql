-- params: lowCode, highCode, year
/* Per leaf account, auxiliary subject and month of the year with voucher lines: the month's
   debit and credit amounts and quantities. */
SELECT CAST(trim(:p3) AS INTEGER) AS year, v.month, v.kjdm,
       coalesce((SELECT mc FROM kjkmGL WHERE dm = v.kjdm), '') AS kjkmmc, v.fzdm1,
       coalesce((SELECT mc FROM fzkmGL WHERE id = v.fzdm1), '') AS fzkmmc,
       round(sum(v.jfje), 2) AS jfjeHJ, round(sum(v.dfje), 2) AS dfjeHJ,
       round(sum(v.jfsl), 4) AS jfslHJ, round(sum(v.dfsl), 4) AS dfslHJ
FROM JD_YM_pz v
GROUP BY v.kjdm, v.fzdm1, v.month
ORDER BY v.kjdm, fzkmmc, year, v.month
