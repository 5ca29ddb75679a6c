-- params: lowCode, highCode, year, month
/* Per leaf account and auxiliary subject of the code range: the year's opening row of yeGL
   (the start month's, or month 1 of a later year) plus the month sums of the year's voucher
   lines from that month on (JDY_YM_Kmfz5_pz, as JDY_YM_Kmfz5_sums picks them). A month before
   the opening row's month sees the year-start balance and no totals. A year or month that is
   not a number gives no rows. The month sums are read once, in the order of their source (one
   row per account, subject and month), and added up per account and subject as they stream by.
   JDY_YM_Kmfz5_sums is named once only: named twice, it would be copied out whole before being
   read. JDY_YM_Kmfz5_je is the amounts-only form: a change to the rules below is made there as
   well. */
WITH k5_prm AS (
    SELECT CAST(trim(:p3) AS INTEGER) AS y, CAST(trim(:p4) AS INTEGER) AS m
    WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
      AND trim(:p4) <> '' AND trim(:p4) NOT GLOB '*[^0-9]*'
),
/* With max() the only aggregate, the bare columns are those of the row that holds its value:
   the month's own sums, when the subject has a row for the month. */
k5_mv AS (
    SELECT v.kjdm, v.fzdm1,
           sum(v.jfje) AS jfjeT, sum(v.dfje) AS dfjeT, sum(v.jfsl) AS jfslT, sum(v.dfsl) AS dfslT,
           max(v.month = CAST(trim(:p4) AS INTEGER)) AS hasM,
           v.jfje AS jfjeM, v.dfje AS dfjeM, v.jfsl AS jfslM, v.dfsl AS dfslM
    FROM JDY_YM_Kmfz5_sums v
    GROUP BY v.kjdm, v.fzdm1
),
k5_km AS (
    SELECT dm, min(lb) AS lb, min(fx) AS fx, max(sx) AS sx FROM kjkmGL
    WHERE dm >= :p1 AND dm <= :p2 GROUP BY dm
),
/* Every subject with movements and every opening row, gathered per account and subject below. */
k5_all AS (
    SELECT v.kjdm, v.fzdm1, a.lb, a.fx, a.sx, NULL AS month, NULL AS kjsx, NULL AS ncJE, NULL AS ncSL,
           NULL AS JE, NULL AS SL, NULL AS jfjeLJ, NULL AS jfslLJ, NULL AS dfjeLJ, NULL AS dfslLJ,
           v.jfjeT - iif(v.hasM, v.jfjeM, 0) AS jfjeQ, v.dfjeT - iif(v.hasM, v.dfjeM, 0) AS dfjeQ,
           v.jfslT - iif(v.hasM, v.jfslM, 0) AS jfslQ, v.dfslT - iif(v.hasM, v.dfslM, 0) AS dfslQ,
           iif(v.hasM, v.jfjeM, 0) AS jfjeYJ, iif(v.hasM, v.dfjeM, 0) AS dfjeYJ,
           iif(v.hasM, v.jfslM, 0) AS jfslYJ, iif(v.hasM, v.dfslM, 0) AS dfslYJ
    FROM k5_prm, k5_mv v LEFT JOIN k5_km a ON a.dm = v.kjdm
    UNION ALL
    SELECT e.kjdm, e.fzdm1, a.lb, a.fx, a.sx, e.month, e.kjsx, e.ncJE, e.ncSL, e.JE, e.SL,
           e.jfjeLJ, e.jfslLJ, e.dfjeLJ, e.dfslLJ, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
    FROM k5_prm JOIN yeGL e ON e.year = k5_prm.y LEFT JOIN k5_km a ON a.dm = e.kjdm
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
)
SELECT CAST(trim(:p3) AS INTEGER) AS year, CAST(trim(:p4) AS INTEGER) AS month, x.kjdm, x.fzdm1,
       coalesce(max(x.sx), max(x.kjsx), 0) AS kjsx, coalesce(min(x.lb), 0) AS kjlb, coalesce(min(x.fx), 0) AS kjfx,
       round(total(x.ncJE), 2) AS ncJE, round(total(x.ncSL), 4) AS ncSL,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.JE), total(x.ncJE))
             + iif(coalesce(min(x.fx), 0) = 0, 1, -1) * (total(x.jfjeQ) - total(x.dfjeQ)), 2) AS JE,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.SL), total(x.ncSL))
             + iif(coalesce(min(x.fx), 0) = 0, 1, -1) * (total(x.jfslQ) - total(x.dfslQ)), 4) AS SL,
       round(total(x.jfjeYJ), 2) AS jfjeYJ, round(total(x.dfjeYJ), 2) AS dfjeYJ,
       round(total(x.jfslYJ), 4) AS jfslYJ, round(total(x.dfslYJ), 4) AS dfslYJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.jfjeLJ), 0) + total(x.jfjeQ) + total(x.jfjeYJ), 2) AS jfjeLJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.dfjeLJ), 0) + total(x.dfjeQ) + total(x.dfjeYJ), 2) AS dfjeLJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.jfslLJ), 0) + total(x.jfslQ) + total(x.jfslYJ), 4) AS jfslLJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.dfslLJ), 0) + total(x.dfslQ) + total(x.dfslYJ), 4) AS dfslLJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.JE), total(x.ncJE))
             + iif(coalesce(min(x.fx), 0) = 0, 1, -1) * (total(x.jfjeQ) + total(x.jfjeYJ)
                                                  - total(x.dfjeQ) - total(x.dfjeYJ)), 2) AS jeYE,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.SL), total(x.ncSL))
             + iif(coalesce(min(x.fx), 0) = 0, 1, -1) * (total(x.jfslQ) + total(x.jfslYJ)
                                                  - total(x.dfslQ) - total(x.dfslYJ)), 4) AS slYE
FROM k5_all x
GROUP BY x.kjdm, x.fzdm1
ORDER BY x.kjdm, x.fzdm1
