-- params: lowCode, highCode, year
/* The month sums of the year that the month summaries add up: per account, auxiliary subject
   and month, from the month totals (kept in cents and ten-thousandths). The form over the
   voucher lines, for a file without totals, is kept beside the program's texts. */
SELECT t.kjdm, t.fzdm1, t.month, t.jfje / 100.0 AS jfje, t.dfje / 100.0 AS dfje,
       t.jfsl / 10000.0 AS jfsl, t.dfsl / 10000.0 AS dfsl
FROM pzYmGL t
WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*' AND t.year = CAST(trim(:p3) AS INTEGER)
  AND t.kjdm >= :p1 AND t.kjdm <= :p2
