-- params: year
/* Per leaf account and auxiliary subject: the balance at the end of the year, which opens the
   next one (year start and month start alike). It is the year's opening row (the start month's,
   or month 1) with the year's month sums from that month on, as in JDY_YM_Kmfz5. */
WITH nc6_ye AS (
    SELECT e.kjdm, e.fzdm1, min(e.month) AS m0, sum(e.JE) AS JE, sum(e.SL) AS SL
    FROM yeGL e
    WHERE trim(:p1) <> '' AND trim(:p1) NOT GLOB '*[^0-9]*' AND e.year = CAST(trim(:p1) AS INTEGER)
    GROUP BY e.kjdm, e.fzdm1
),
nc6_mv AS (
    SELECT v.kjdm, v.fzdm1, sum(v.jfje - v.dfje) AS je, sum(v.jfsl - v.dfsl) AS sl
    FROM Nc6_pz v LEFT JOIN nc6_ye o ON o.kjdm = v.kjdm AND o.fzdm1 = v.fzdm1
    WHERE v.month >= coalesce(o.m0, 1)
    GROUP BY v.kjdm, v.fzdm1
),
nc6_km AS (SELECT dm, max(sx) AS sx, CASE WHEN min(fx) = 0 THEN 1 ELSE -1 END AS s FROM kjkmGL GROUP BY dm),
nc6_bal AS (
    SELECT k.kjdm, k.fzdm1, coalesce(a.sx, 0) AS kjsx,
           coalesce(o.JE, 0) + coalesce(a.s, 1) * coalesce(v.je, 0) AS je,
           coalesce(o.SL, 0) + coalesce(a.s, 1) * coalesce(v.sl, 0) AS sl
    FROM (SELECT kjdm, fzdm1 FROM nc6_ye UNION SELECT kjdm, fzdm1 FROM nc6_mv) k
         LEFT JOIN nc6_ye o ON o.kjdm = k.kjdm AND o.fzdm1 = k.fzdm1
         LEFT JOIN nc6_mv v ON v.kjdm = k.kjdm AND v.fzdm1 = k.fzdm1
         LEFT JOIN nc6_km a ON a.dm = k.kjdm
)
SELECT b.kjdm, b.fzdm1, b.kjsx, coalesce((SELECT sx FROM fzkmGL WHERE id = b.fzdm1), 0) AS fzsx,
       round(b.je, 2) AS ncJE, round(b.sl, 4) AS ncSL, round(b.je, 2) AS JE, round(b.sl, 4) AS SL
FROM nc6_bal b
ORDER BY b.kjdm, b.fzdm1
