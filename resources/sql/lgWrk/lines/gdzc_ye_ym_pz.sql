-- params: year, month
/* gdzc_ye_ym_pz added up from the voucher lines, for a file without month totals. */
SELECT p.kjdm, p.fzdm1, p.month, sum(p.jfje - p.dfje) AS je, sum(p.jfsl - p.dfsl) AS sl
FROM pzGL p
WHERE p.year = CAST(trim(:p1) AS INTEGER) AND p.month <= CAST(trim(:p2) AS INTEGER)
  AND p.kjdm IN (SELECT dm FROM kjkmGL WHERE sx IN (13, 14))
GROUP BY p.kjdm, p.fzdm1, p.month
