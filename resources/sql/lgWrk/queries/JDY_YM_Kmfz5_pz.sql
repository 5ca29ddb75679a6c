-- params: lowCode, highCode, year, month
/* The month sums that JDY_YM_Kmfz5 adds up: per account, auxiliary subject and month of the
   year up to the month, from the month totals (kept in cents and ten-thousandths). The form over
   the voucher lines, for a file without totals, is kept beside the program's texts. */
SELECT t.kjdm, t.fzdm1, t.month, t.jfje / 100.0 AS jfje, t.dfje / 100.0 AS dfje,
       t.jfsl / 10000.0 AS jfsl, t.dfsl / 10000.0 AS dfsl
FROM pzYmGL t
WHERE t.year = CAST(trim(:p3) AS INTEGER) AND t.kjdm >= :p1 AND t.kjdm <= :p2
  AND t.month <= CAST(trim(:p4) AS INTEGER)
