-- params: year, month
/* Per fixed asset: quantity and cost on the accounts of attribute 14, accumulated depreciation
   on those of attribute 13, at the start (0) and at the end (1) of the month; balances are
   worked out as in JDY_YM_Kmfz5, the month sums from gdzc_ye_ym_pz. */
WITH gy_prm AS (
    SELECT CAST(trim(:p1) AS INTEGER) AS y, CAST(trim(:p2) AS INTEGER) AS m
    WHERE trim(:p1) <> '' AND trim(:p1) NOT GLOB '*[^0-9]*'
      AND trim(:p2) <> '' AND trim(:p2) NOT GLOB '*[^0-9]*'
),
gy_km AS (
    SELECT dm, max(sx) AS sx, CASE WHEN min(fx) = 0 THEN 1 ELSE -1 END AS s
    FROM kjkmGL WHERE sx IN (13, 14) GROUP BY dm
),
gy_ye AS (
    SELECT e.kjdm, e.fzdm1, min(e.month) AS m0, sum(e.ncJE) AS ncJE, sum(e.ncSL) AS ncSL,
           sum(e.JE) AS JE, sum(e.SL) AS SL
    FROM gy_prm JOIN yeGL e ON e.year = gy_prm.y JOIN gy_km a ON a.dm = e.kjdm
    GROUP BY e.kjdm, e.fzdm1
),
gy_row AS (
    SELECT k.kjdm, k.fzdm1, a.sx, a.s, coalesce(o.m0, 1) AS m0, p.m,
           CASE WHEN o.m0 <= p.m THEN o.JE ELSE coalesce(o.ncJE, 0) END AS JE,
           CASE WHEN o.m0 <= p.m THEN o.SL ELSE coalesce(o.ncSL, 0) END AS SL
    FROM gy_prm p, (SELECT kjdm, fzdm1 FROM gy_ye UNION SELECT kjdm, fzdm1 FROM gdzc_ye_ym_pz) k
         JOIN gy_km a ON a.dm = k.kjdm
         LEFT JOIN gy_ye o ON o.kjdm = k.kjdm AND o.fzdm1 = k.fzdm1
),
gy_bal AS (
    SELECT r.fzdm1, r.sx,
           r.JE + r.s * coalesce(sum(CASE WHEN v.month < r.m THEN v.je END), 0) AS JE0,
           r.SL + r.s * coalesce(sum(CASE WHEN v.month < r.m THEN v.sl END), 0) AS SL0,
           r.JE + r.s * coalesce(sum(v.je), 0) AS JE1,
           r.SL + r.s * coalesce(sum(v.sl), 0) AS SL1
    FROM gy_row r LEFT JOIN gdzc_ye_ym_pz v ON v.kjdm = r.kjdm AND v.fzdm1 = r.fzdm1 AND v.month >= r.m0
    GROUP BY r.kjdm, r.fzdm1
)
SELECT p.y AS year, p.m AS month, f.id, f.bh, f.mc, f.py, f.dwmc,
       f.f_y1, f.f_m1, f.f_y2, f.f_m2, f.f_per_per, f.f_kjdm, f.f_fzdm1,
       round(coalesce(sum(CASE WHEN b.sx = 14 THEN b.SL0 END), 0), 4) AS SL0,
       round(coalesce(sum(CASE WHEN b.sx = 14 THEN b.JE0 END), 0), 2) AS JE0,
       round(coalesce(sum(CASE WHEN b.sx = 13 THEN b.JE0 END), 0), 2) AS ZJ0,
       round(coalesce(sum(CASE WHEN b.sx = 14 THEN b.SL1 END), 0), 4) AS SL1,
       round(coalesce(sum(CASE WHEN b.sx = 14 THEN b.JE1 END), 0), 2) AS JE1,
       round(coalesce(sum(CASE WHEN b.sx = 13 THEN b.JE1 END), 0), 2) AS ZJ1
FROM gy_prm p, fzkmGL f LEFT JOIN gy_bal b ON b.fzdm1 = f.id
WHERE f.bh IN (13, 14)
GROUP BY f.id
ORDER BY f.bh, f.py, f.id
