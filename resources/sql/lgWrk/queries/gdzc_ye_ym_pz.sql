-- params: year, month
/* The month movements that gdzc_ye_ym adds up: per fixed-asset account (attribute 13 or 14),
   subject and month of the year up to the month, from the month totals. */
SELECT t.kjdm, t.fzdm1, t.month, (t.jfje - t.dfje) / 100.0 AS je, (t.jfsl - t.dfsl) / 10000.0 AS sl
FROM pzYmGL t
WHERE t.year = CAST(trim(:p1) AS INTEGER) AND t.month <= CAST(trim(:p2) AS INTEGER)
  AND t.kjdm IN (SELECT dm FROM kjkmGL WHERE sx IN (13, 14))
