-- params: lowCode, highCode, year, month
/* The amount columns of JDY_YM_Kmfz5, per leaf account and auxiliary subject, by the same rules
   and with the same figures, for the account-level summaries that add amounts only: SQLite works
   out every column of an aggregate query it reads, so the quantities are left out here rather
   than computed and thrown away. The month sums that count come from JDY_YM_Kmfz5_sums, as
   there; a change to the rules below made in JDY_YM_Kmfz5 is made here as well. */
WITH k5_prm AS (
    SELECT CAST(trim(:p3) AS INTEGER) AS y, CAST(trim(:p4) AS INTEGER) AS m
    WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
      AND trim(:p4) <> '' AND trim(:p4) NOT GLOB '*[^0-9]*'
),
k5_mv AS (
    SELECT v.kjdm, v.fzdm1,
           sum(v.jfje) AS jfjeT, sum(v.dfje) AS dfjeT,
           max(v.month = CAST(trim(:p4) AS INTEGER)) AS hasM,
           v.jfje AS jfjeM, v.dfje AS dfjeM
    FROM JDY_YM_Kmfz5_sums v
    GROUP BY v.kjdm, v.fzdm1
),
k5_km AS (
    SELECT dm, min(lb) AS lb, min(fx) AS fx, max(sx) AS sx FROM kjkmGL
    WHERE dm >= :p1 AND dm <= :p2 GROUP BY dm
),
k5_all AS (
    SELECT v.kjdm, v.fzdm1, a.fx, NULL AS month, NULL AS ncJE, NULL AS JE, NULL AS jfjeLJ, NULL AS dfjeLJ,
           v.jfjeT - iif(v.hasM, v.jfjeM, 0) AS jfjeQ, v.dfjeT - iif(v.hasM, v.dfjeM, 0) AS dfjeQ,
           iif(v.hasM, v.jfjeM, 0) AS jfjeYJ, iif(v.hasM, v.dfjeM, 0) AS dfjeYJ
    FROM k5_prm, k5_mv v LEFT JOIN k5_km a ON a.dm = v.kjdm
    UNION ALL
    SELECT e.kjdm, e.fzdm1, a.fx, e.month, e.ncJE, e.JE, e.jfjeLJ, e.dfjeLJ, NULL, NULL, NULL, NULL
    FROM k5_prm JOIN yeGL e ON e.year = k5_prm.y LEFT JOIN k5_km a ON a.dm = e.kjdm
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
)
SELECT CAST(trim(:p3) AS INTEGER) AS year, CAST(trim(:p4) AS INTEGER) AS month, x.kjdm, x.fzdm1,
       round(total(x.ncJE), 2) AS ncJE,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.JE), total(x.ncJE))
             + iif(coalesce(min(x.fx), 0) = 0, 1, -1) * (total(x.jfjeQ) - total(x.dfjeQ)), 2) AS JE,
       round(total(x.jfjeYJ), 2) AS jfjeYJ, round(total(x.dfjeYJ), 2) AS dfjeYJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.jfjeLJ), 0) + total(x.jfjeQ) + total(x.jfjeYJ), 2) AS jfjeLJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.dfjeLJ), 0) + total(x.dfjeQ) + total(x.dfjeYJ), 2) AS dfjeLJ,
       round(iif(min(x.month) <= CAST(trim(:p4) AS INTEGER), sum(x.JE), total(x.ncJE))
             + iif(coalesce(min(x.fx), 0) = 0, 1, -1) * (total(x.jfjeQ) + total(x.jfjeYJ)
                                                  - total(x.dfjeQ) - total(x.dfjeYJ)), 2) AS jeYE
FROM k5_all x
GROUP BY x.kjdm, x.fzdm1
ORDER BY x.kjdm, x.fzdm1
