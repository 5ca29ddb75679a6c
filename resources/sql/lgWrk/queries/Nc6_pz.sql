-- params: year
/* The month sums of the year that Nc6 adds up: per account, auxiliary subject and month, from
   the month totals. The form over the voucher lines is kept beside the program's texts. */
SELECT t.kjdm, t.fzdm1, t.month, t.jfje / 100.0 AS jfje, t.dfje / 100.0 AS dfje,
       t.jfsl / 10000.0 AS jfsl, t.dfsl / 10000.0 AS dfsl
FROM pzYmGL t
WHERE trim(:p1) <> '' AND trim(:p1) NOT GLOB '*[^0-9]*' AND t.year = CAST(trim(:p1) AS INTEGER)
