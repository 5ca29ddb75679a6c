-- params: year
/* Nc6_pz added up from the voucher lines, for a file without month totals. */
SELECT p.kjdm, p.fzdm1, p.month,
       sum(p.jfje) AS jfje, sum(p.dfje) AS dfje, sum(p.jfsl) AS jfsl, sum(p.dfsl) AS dfsl
FROM pzGL p
WHERE trim(:p1) <> '' AND trim(:p1) NOT GLOB '*[^0-9]*' AND p.year = CAST(trim(:p1) AS INTEGER)
GROUP BY p.kjdm, p.fzdm1, p.month
