-- params: lowCode, highCode, year
/* Per voucher of the year: its debit and credit totals over the lines of the code range. */
SELECT p.year, p.month, p.pzh, round(sum(p.jfje), 2) AS jfjeHJ, round(sum(p.dfje), 2) AS dfjeHJ
FROM pzGL p
WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*' AND p.year = CAST(trim(:p3) AS INTEGER)
  AND p.kjdm >= :p1 AND p.kjdm <= :p2
GROUP BY p.year, p.month, p.pzh
ORDER BY p.year, p.month, p.pzh
