-- params: lowCode, highCode, year, month
/* JDY_YM_Kmfz5_pz added up from the voucher lines, for a file without month totals. One
   account reads its lines through the account index, a range through the period index. */
SELECT p.kjdm, p.fzdm1, p.month,
       sum(p.jfje) AS jfje, sum(p.dfje) AS dfje, sum(p.jfsl) AS jfsl, sum(p.dfsl) AS dfsl
FROM pzGL p
WHERE :p1 = :p2 AND p.kjdm = :p1 AND p.year = CAST(trim(:p3) AS INTEGER)
  AND p.month <= CAST(trim(:p4) AS INTEGER)
GROUP BY p.kjdm, p.fzdm1, p.month
UNION ALL
SELECT p.kjdm, p.fzdm1, p.month, sum(p.jfje), sum(p.dfje), sum(p.jfsl), sum(p.dfsl)
FROM pzGL p
WHERE :p1 <> :p2 AND p.year = CAST(trim(:p3) AS INTEGER) AND p.month <= CAST(trim(:p4) AS INTEGER)
  AND +p.kjdm >= :p1 AND +p.kjdm <= :p2
GROUP BY p.kjdm, p.fzdm1, p.month
