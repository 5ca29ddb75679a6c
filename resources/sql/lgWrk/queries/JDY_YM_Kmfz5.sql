-- params: lowCode, highCode, year, month
/* Per leaf account and auxiliary subject of the code range: the year's opening row of yeGL
   (the start month's, or month 1 of a later year) plus the month sums of the year's voucher
   lines from that month on (JDY_YM_Kmfz5_pz). A month before the opening row's month sees the
   year-start balance and no totals. A year or month that is not a number gives no rows. */
WITH k5_prm AS (
    SELECT CAST(trim(:p3) AS INTEGER) AS y, CAST(trim(:p4) AS INTEGER) AS m
    WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
      AND trim(:p4) <> '' AND trim(:p4) NOT GLOB '*[^0-9]*'
),
k5_ye AS (
    SELECT e.kjdm, e.fzdm1, min(e.month) AS m0, max(e.kjsx) AS kjsx,
           sum(e.ncJE) AS ncJE, sum(e.ncSL) AS ncSL, sum(e.JE) AS JE, sum(e.SL) AS SL,
           sum(e.jfjeLJ) AS jfjeLJ, sum(e.jfslLJ) AS jfslLJ, sum(e.dfjeLJ) AS dfjeLJ, sum(e.dfslLJ) AS dfslLJ
    FROM k5_prm JOIN yeGL e ON e.year = k5_prm.y
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
    GROUP BY e.kjdm, e.fzdm1
),
k5_mv AS (
    SELECT v.kjdm, v.fzdm1,
           sum(CASE WHEN v.month < k5_prm.m THEN v.jfje ELSE 0 END) AS jfjeQ,
           sum(CASE WHEN v.month < k5_prm.m THEN v.dfje ELSE 0 END) AS dfjeQ,
           sum(CASE WHEN v.month < k5_prm.m THEN v.jfsl ELSE 0 END) AS jfslQ,
           sum(CASE WHEN v.month < k5_prm.m THEN v.dfsl ELSE 0 END) AS dfslQ,
           sum(CASE WHEN v.month = k5_prm.m THEN v.jfje ELSE 0 END) AS jfjeYJ,
           sum(CASE WHEN v.month = k5_prm.m THEN v.dfje ELSE 0 END) AS dfjeYJ,
           sum(CASE WHEN v.month = k5_prm.m THEN v.jfsl ELSE 0 END) AS jfslYJ,
           sum(CASE WHEN v.month = k5_prm.m THEN v.dfsl ELSE 0 END) AS dfslYJ
    FROM k5_prm, JDY_YM_Kmfz5_pz v LEFT JOIN k5_ye o ON o.kjdm = v.kjdm AND o.fzdm1 = v.fzdm1
    WHERE v.month >= coalesce(o.m0, 1)
    GROUP BY v.kjdm, v.fzdm1
),
k5_km AS (
    SELECT dm, min(lb) AS lb, min(fx) AS fx, max(sx) AS sx FROM kjkmGL
    WHERE dm >= :p1 AND dm <= :p2 GROUP BY dm
),
k5_keys AS (SELECT kjdm, fzdm1 FROM k5_ye UNION SELECT kjdm, fzdm1 FROM k5_mv),
k5_row AS (
    SELECT k.kjdm, k.fzdm1, coalesce(a.sx, o.kjsx, 0) AS kjsx,
           coalesce(a.lb, 0) AS kjlb, coalesce(a.fx, 0) AS kjfx,
           CASE WHEN coalesce(a.fx, 0) = 0 THEN 1 ELSE -1 END AS s,
           coalesce(o.ncJE, 0) AS ncJE, coalesce(o.ncSL, 0) AS ncSL,
           CASE WHEN o.m0 <= p.m THEN o.JE ELSE coalesce(o.ncJE, 0) END AS JE0,
           CASE WHEN o.m0 <= p.m THEN o.SL ELSE coalesce(o.ncSL, 0) END AS SL0,
           CASE WHEN o.m0 <= p.m THEN o.jfjeLJ ELSE 0 END AS jfjeLJ0,
           CASE WHEN o.m0 <= p.m THEN o.dfjeLJ ELSE 0 END AS dfjeLJ0,
           CASE WHEN o.m0 <= p.m THEN o.jfslLJ ELSE 0 END AS jfslLJ0,
           CASE WHEN o.m0 <= p.m THEN o.dfslLJ ELSE 0 END AS dfslLJ0,
           coalesce(v.jfjeQ, 0) AS jfjeQ, coalesce(v.dfjeQ, 0) AS dfjeQ,
           coalesce(v.jfslQ, 0) AS jfslQ, coalesce(v.dfslQ, 0) AS dfslQ,
           coalesce(v.jfjeYJ, 0) AS jfjeYJ, coalesce(v.dfjeYJ, 0) AS dfjeYJ,
           coalesce(v.jfslYJ, 0) AS jfslYJ, coalesce(v.dfslYJ, 0) AS dfslYJ
    FROM k5_prm p, k5_keys k
         LEFT JOIN k5_ye o ON o.kjdm = k.kjdm AND o.fzdm1 = k.fzdm1
         LEFT JOIN k5_mv v ON v.kjdm = k.kjdm AND v.fzdm1 = k.fzdm1
         LEFT JOIN k5_km a ON a.dm = k.kjdm
)
SELECT p.y AS year, p.m AS month, r.kjdm, r.fzdm1, r.kjsx, r.kjlb, r.kjfx,
       round(r.ncJE, 2) AS ncJE, round(r.ncSL, 4) AS ncSL,
       round(r.JE0 + r.s * (r.jfjeQ - r.dfjeQ), 2) AS JE,
       round(r.SL0 + r.s * (r.jfslQ - r.dfslQ), 4) AS SL,
       round(r.jfjeYJ, 2) AS jfjeYJ, round(r.dfjeYJ, 2) AS dfjeYJ,
       round(r.jfslYJ, 4) AS jfslYJ, round(r.dfslYJ, 4) AS dfslYJ,
       round(r.jfjeLJ0 + r.jfjeQ + r.jfjeYJ, 2) AS jfjeLJ, round(r.dfjeLJ0 + r.dfjeQ + r.dfjeYJ, 2) AS dfjeLJ,
       round(r.jfslLJ0 + r.jfslQ + r.jfslYJ, 4) AS jfslLJ, round(r.dfslLJ0 + r.dfslQ + r.dfslYJ, 4) AS dfslLJ,
       round(r.JE0 + r.s * (r.jfjeQ + r.jfjeYJ - r.dfjeQ - r.dfjeYJ), 2) AS jeYE,
       round(r.SL0 + r.s * (r.jfslQ + r.jfslYJ - r.dfslQ - r.dfslYJ), 4) AS slYE
FROM k5_prm p, k5_row r
ORDER BY r.kjdm, r.fzdm1
