-- params: lowCode, highCode, year
/* The general ledger of the year of a level-1 account (the lowest code of the range): the
   books of zbmxA13 of every leaf account below it as one book, on the level-1 account's side. */
WITH zz_fx AS (
    SELECT coalesce((SELECT min(fx) FROM kjkmGL WHERE dm = :p1),
                    (SELECT min(k.fx_1j) FROM kjkm_1j k WHERE k.dm >= :p1 AND k.dm <= :p2), 0) AS fx
),
zz_rows AS (
    SELECT flag, year, month, day, pzh, XhInPzh, id, fjs, zy, sum(jfje) AS jfje, sum(dfje) AS dfje, sum(dlt) AS dlt
    FROM zbmxA13
    GROUP BY year, month, flag, pzh, XhInPzh, id
)
SELECT r.flag, r.year, r.month, r.day, r.pzh, r.XhInPzh, r.id, r.fjs, r.zy, f.fx AS kjfx,
       round(r.jfje, 2) AS jfje, round(r.dfje, 2) AS dfje,
       round(CASE WHEN f.fx = 0 THEN 1 ELSE -1 END
             * sum(r.dlt) OVER (ORDER BY r.month, r.flag, r.pzh, r.XhInPzh, r.id ROWS UNBOUNDED PRECEDING), 2) AS yeje
FROM zz_rows r, zz_fx f
ORDER BY r.month, r.flag, r.pzh, r.XhInPzh, r.id
