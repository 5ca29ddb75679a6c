-- params: lowCode, highCode, year
WITH nc_prm AS (
    SELECT CAST(trim(:p3) AS INTEGER) AS y WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
),
nc_ye AS (
    SELECT e.kjdm, e.fzdm1, sum(e.ncJE) AS ncJE, sum(e.ncSL) AS ncSL, sum(e.JE) AS JE, sum(e.SL) AS SL,
           sum(e.jfjeLJ) AS jfjeLJ, sum(e.jfslLJ) AS jfslLJ, sum(e.dfjeLJ) AS dfjeLJ, sum(e.dfslLJ) AS dfslLJ
    FROM nc_prm JOIN yeGL e ON e.year = nc_prm.y
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
    GROUP BY e.kjdm, e.fzdm1
)
SELECT p.y AS year, r.kjdm, r.fzdm1,
       coalesce((SELECT mc FROM kjkmGL WHERE dm = r.kjdm), '') AS kjkmmc,
       coalesce((SELECT mc FROM fzkmGL WHERE id = r.fzdm1), '') AS fzkmmc,
       coalesce((SELECT fx FROM kjkmGL WHERE dm = r.kjdm), 0) AS kjfx,
       round(r.ncJE, 2) AS ncJE, round(r.ncSL, 4) AS ncSL, round(r.JE, 2) AS JE, round(r.SL, 4) AS SL,
       round(r.jfjeLJ, 2) AS jfjeLJ, round(r.dfjeLJ, 2) AS dfjeLJ,
       round(r.jfslLJ, 4) AS jfslLJ, round(r.dfslLJ, 4) AS dfslLJ
FROM nc_prm p, nc_ye r
ORDER BY r.kjdm, r.fzdm1
