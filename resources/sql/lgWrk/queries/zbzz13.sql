-- params: lowCode, highCode, year, totalsOnly
/* The general ledger of the year of a level-1 account (the lowest code of the range), on its
   side, over every leaf account below it as one book: its opening row (flag 0, in the year's
   opening month: the set's start month in its start year, else January), then per month up to
   the last month with lines its voucher lines in voucher order (flag 3), the month's total
   (flag 8, "月    计") and the totals from January (flag 9, "累    计", the year's totals before
   the start month included). The book has rows when an account of the range has a balance row
   of the year or a line from the opening month on. Opening and total rows carry voucher number 0.
   The lines are read once and sorted once, in the book's order; the opening comes from the
   balance rows and the totals from the month sums (JD_YM_pz), so no line is grouped.
   With the fourth parameter "1" the book is its totals-only view ("只显示月计累计"): the same
   opening and total rows without the lines, read from the balances and month totals alone; the
   month totals then move the balance by the month's figures. ends is 1 on the month total of a
   month whose own rows before it (lines, or the opening row) give its month-end balance, which
   is then the total's yeje. */
WITH zz_m0 AS (
    SELECT y, m0 FROM zb_year
),
zz_fx AS (
    SELECT coalesce((SELECT min(fx) FROM kjkmGL WHERE dm = :p1),
                    (SELECT min(k.fx_1j) FROM kjkm_1j k WHERE k.dm >= :p1 AND k.dm <= :p2), 0) AS fx
),
zz_km AS (
    SELECT dm, min(fx) AS fx FROM kjkmGL WHERE dm >= :p1 AND dm <= :p2 GROUP BY dm
),
zz_ye AS (
    SELECT count(*) AS n,
           coalesce(sum(CASE WHEN coalesce(a.fx, 0) = 0 THEN 1 ELSE -1 END * coalesce(e.JE, 0)), 0) AS dlt,
           coalesce(sum(e.jfjeLJ), 0) AS jfLJ, coalesce(sum(e.dfjeLJ), 0) AS dfLJ
    FROM zz_m0 p JOIN yeGL e ON e.year = p.y LEFT JOIN zz_km a ON a.dm = e.kjdm
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
),
zz_mt AS (
    SELECT t.month, sum(t.jfje) AS jfje, sum(t.dfje) AS dfje
    FROM zz_m0 p JOIN JD_YM_pz t ON t.month >= p.m0
    GROUP BY t.month
),
zz_any AS (
    SELECT e.jfLJ, e.dfLJ, e.dlt FROM zz_ye e WHERE e.n > 0 OR EXISTS (SELECT 1 FROM zz_mt)
),
zz_mon AS (
    SELECT p.y, p.m0, n.m
    FROM zz_m0 p, zz_any,
         zb_months n
    WHERE n.m >= p.m0 AND n.m <= max(p.m0, coalesce((SELECT max(month) FROM zz_mt), 0))
),
zz_rows AS (
    SELECT 0 AS flag, p.y AS year, p.m0 AS month, 0 AS day, 0 AS pzh, 0 AS XhInPzh, 0 AS id, 0 AS fjs,
           CASE WHEN p.m0 > 1 THEN '上月结转' ELSE '上年结转' END AS zy, 0.0 AS jfje, 0.0 AS dfje, e.dlt AS dlt,
           0 AS ends
    FROM zz_m0 p, zz_any e
    UNION ALL
    SELECT 3, l.year, l.month, l.day, l.pzh, l.XhInPzh, l.id, l.fjs, l.zy, l.jfje, l.dfje,
           coalesce(l.jfje, 0) - coalesce(l.dfje, 0), 0
    FROM zz_m0 p CROSS JOIN pzGL l ON +l.year = p.y
    WHERE coalesce(:p4, '') <> '1' AND l.kjdm >= :p1 AND l.kjdm <= :p2 AND +l.month >= p.m0
    UNION ALL
    SELECT t.flag, n.y, n.m, 0, 0, 0, 0, 0, CASE t.flag WHEN 8 THEN '月    计' ELSE '累    计' END,
           CASE t.flag WHEN 8 THEN coalesce(c.jfje, 0)
                ELSE e.jfLJ + (SELECT coalesce(sum(x.jfje), 0) FROM zz_mt x WHERE x.month <= n.m) END,
           CASE t.flag WHEN 8 THEN coalesce(c.dfje, 0)
                ELSE e.dfLJ + (SELECT coalesce(sum(x.dfje), 0) FROM zz_mt x WHERE x.month <= n.m) END,
           CASE WHEN t.flag = 8 AND coalesce(:p4, '') = '1' THEN coalesce(c.jfje, 0) - coalesce(c.dfje, 0) ELSE 0.0 END,
           CASE WHEN t.flag = 8 AND (c.month IS NOT NULL OR n.m = n.m0) THEN 1 ELSE 0 END
    FROM zz_mon n, zz_any e, (SELECT 8 AS flag UNION ALL SELECT 9) t LEFT JOIN zz_mt c ON c.month = n.m
)
SELECT r.flag, r.year, r.month, r.day, r.pzh, r.XhInPzh, r.id, r.fjs, r.zy, f.fx AS kjfx,
       round(r.jfje, 2) AS jfje, round(r.dfje, 2) AS dfje,
       round(CASE WHEN f.fx = 0 THEN 1 ELSE -1 END
             * sum(r.dlt) OVER (ORDER BY r.month, r.flag, r.pzh, r.XhInPzh, r.id ROWS UNBOUNDED PRECEDING), 2) AS yeje,
       r.ends
FROM zz_rows r, zz_fx f
ORDER BY r.month, r.flag, r.pzh, r.XhInPzh, r.id
