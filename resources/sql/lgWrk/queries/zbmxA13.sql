-- params: lowCode, highCode, year
/* The books of the year per leaf account of the code range, each in book order: its opening row
   (flag 0, in the year's opening month: the set's start month in its start year, else January),
   then per month up to the range's last month with lines its voucher lines in voucher order
   (flag 3), the month's total (flag 8, "月    计") and the totals from January (flag 9,
   "累    计", the year's totals before the start month included). An account has a book when it
   has a balance row of the year or a line from the opening month on. yeje is the balance after
   the row on the account's own side, dlt what the row moves it by, debit positive (the opening
   row moves it by the opening balance). Opening and total rows carry voucher number 0, the same
   in every book. The lines are read once and sorted once; the opening comes from the balance
   rows and the totals from the month sums (JD_YM_pz), so no line is grouped. */
WITH mx_m0 AS (
    SELECT y, m0 FROM zb_year
),
mx_km AS (
    SELECT dm, max(sx) AS sx, min(fx) AS fx FROM kjkmGL WHERE dm >= :p1 AND dm <= :p2 GROUP BY dm
),
mx_ye AS (
    SELECT e.kjdm, sum(e.JE) AS JE, sum(e.jfjeLJ) AS jfLJ, sum(e.dfjeLJ) AS dfLJ
    FROM mx_m0 p JOIN yeGL e ON e.year = p.y
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
    GROUP BY e.kjdm
),
mx_mt AS (
    SELECT t.kjdm, t.month, sum(t.jfje) AS jfje, sum(t.dfje) AS dfje
    FROM mx_m0 p JOIN JD_YM_pz t ON t.month >= p.m0
    GROUP BY t.kjdm, t.month
),
mx_keys AS (
    SELECT k.kjdm, coalesce(a.sx, 0) AS kjsx, coalesce(a.fx, 0) AS kjfx
    FROM (SELECT kjdm FROM mx_ye UNION SELECT kjdm FROM mx_mt) k LEFT JOIN mx_km a ON a.dm = k.kjdm
),
mx_mon AS (
    SELECT p.y, n.m
    FROM mx_m0 p,
         zb_months n
    WHERE n.m >= p.m0 AND n.m <= max(p.m0, coalesce((SELECT max(month) FROM mx_mt), 0))
),
mx_rows AS (
    SELECT 0 AS flag, p.y AS year, p.m0 AS month, 0 AS day, 0 AS pzh, 0 AS XhInPzh, 0 AS id, 0 AS fjs,
           CASE WHEN p.m0 > 1 THEN '上月结转' ELSE '上年结转' END AS zy, k.kjdm, k.kjsx, k.kjfx,
           0.0 AS jfje, 0.0 AS dfje,
           CASE WHEN k.kjfx = 0 THEN 1 ELSE -1 END * coalesce(o.JE, 0) AS dlt
    FROM mx_m0 p, mx_keys k LEFT JOIN mx_ye o ON o.kjdm = k.kjdm
    UNION ALL
    SELECT 3, l.year, l.month, l.day, l.pzh, l.XhInPzh, l.id, l.fjs, l.zy, l.kjdm, coalesce(a.sx, 0),
           coalesce(a.fx, 0), l.jfje, l.dfje, coalesce(l.jfje, 0) - coalesce(l.dfje, 0)
    FROM mx_m0 p CROSS JOIN pzGL l ON +l.year = p.y LEFT JOIN mx_km a ON a.dm = l.kjdm
    WHERE l.kjdm >= :p1 AND l.kjdm <= :p2 AND +l.month >= p.m0
    UNION ALL
    SELECT t.flag, n.y, n.m, 0, 0, 0, 0, 0, CASE t.flag WHEN 8 THEN '月    计' ELSE '累    计' END,
           k.kjdm, k.kjsx, k.kjfx,
           CASE t.flag WHEN 8 THEN coalesce(c.jfje, 0)
                ELSE coalesce(o.jfLJ, 0)
                     + (SELECT coalesce(sum(x.jfje), 0) FROM mx_mt x WHERE x.kjdm = k.kjdm AND x.month <= n.m) END,
           CASE t.flag WHEN 8 THEN coalesce(c.dfje, 0)
                ELSE coalesce(o.dfLJ, 0)
                     + (SELECT coalesce(sum(x.dfje), 0) FROM mx_mt x WHERE x.kjdm = k.kjdm AND x.month <= n.m) END,
           0.0
    FROM mx_mon n, (SELECT 8 AS flag UNION ALL SELECT 9) t, mx_keys k
         LEFT JOIN mx_mt c ON c.kjdm = k.kjdm AND c.month = n.m
         LEFT JOIN mx_ye o ON o.kjdm = k.kjdm
)
SELECT flag, year, month, day, pzh, XhInPzh, id, fjs, zy, kjdm, kjsx, kjfx,
       round(jfje, 2) AS jfje, round(dfje, 2) AS dfje,
       round(CASE WHEN kjfx = 0 THEN 1 ELSE -1 END
             * sum(dlt) OVER (PARTITION BY kjdm ORDER BY month, flag, pzh, XhInPzh, id ROWS UNBOUNDED PRECEDING),
             2) AS yeje,
       dlt
FROM mx_rows
ORDER BY kjdm, month, flag, pzh, XhInPzh, id
