-- params: lowCode, highCode, year
/* JD_YM_pz added up from the voucher lines, for a file without month totals. */
SELECT p.kjdm, p.fzdm1, p.month,
       sum(p.jfje) AS jfje, sum(p.dfje) AS dfje, sum(p.jfsl) AS jfsl, sum(p.dfsl) AS dfsl
FROM pzGL p
WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*' AND p.year = CAST(trim(:p3) AS INTEGER)
  AND +p.kjdm >= :p1 AND +p.kjdm <= :p2
GROUP BY p.kjdm, p.fzdm1, p.month
