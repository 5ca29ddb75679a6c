-- params: lowCode, highCode, year
/* The books of the year per leaf account and auxiliary subject of the code range, each in book
   order: its opening row (flag 0, in the year's opening month: the set's start month in its
   start year, else January), then per month up to the range's last month with lines its voucher
   lines in voucher order (flag 3), the month's total (flag 8, "月    计") and the totals from
   January (flag 9, "累    计", the year's totals before the start month included). yeje, yesl
   and yedj are the balance after the row on the account's own side, its quantity and its unit
   price. dlt and dsl are what each row moves the balance by, debit positive, for the books
   that add these rows up (the opening row moves it by the opening balance). Opening and total
   rows carry voucher number 0, the same in every book. */
WITH zb_prm AS (
    SELECT CAST(trim(:p3) AS INTEGER) AS y WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
),
zb_m0 AS (
    SELECT p.y, coalesce((SELECT min(e.month) FROM yeGL e WHERE e.year = p.y), 1) AS m0 FROM zb_prm p
),
zb_km AS (
    SELECT dm, max(sx) AS sx, min(fx) AS fx FROM kjkmGL WHERE dm >= :p1 AND dm <= :p2 GROUP BY dm
),
zb_ye AS (
    SELECT e.kjdm, e.fzdm1, sum(e.JE) AS JE, sum(e.SL) AS SL, sum(e.jfjeLJ) AS jfLJ, sum(e.dfjeLJ) AS dfLJ,
           sum(e.jfslLJ) AS jfslLJ, sum(e.dfslLJ) AS dfslLJ
    FROM zb_prm p JOIN yeGL e ON e.year = p.y
    WHERE e.kjdm >= :p1 AND e.kjdm <= :p2
    GROUP BY e.kjdm, e.fzdm1
),
zb_ln AS (
    SELECT l.* FROM zb_m0 p JOIN pzGL l ON +l.year = p.y
    WHERE l.kjdm >= :p1 AND l.kjdm <= :p2 AND +l.month >= p.m0
),
zb_mt AS (
    SELECT kjdm, fzdm1, month, sum(jfje) AS jfje, sum(dfje) AS dfje, sum(jfsl) AS jfsl, sum(dfsl) AS dfsl
    FROM zb_ln GROUP BY kjdm, fzdm1, month
),
zb_keys AS (
    SELECT k.kjdm, k.fzdm1, coalesce(a.sx, 0) AS kjsx, coalesce(a.fx, 0) AS kjfx,
           CASE WHEN coalesce(a.fx, 0) = 0 THEN 1 ELSE -1 END AS s
    FROM (SELECT kjdm, fzdm1 FROM zb_ye UNION SELECT kjdm, fzdm1 FROM zb_mt) k LEFT JOIN zb_km a ON a.dm = k.kjdm
),
zb_mon AS (
    SELECT p.y, p.m0, n.m
    FROM zb_m0 p,
         (SELECT 1 AS m UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
          UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9 UNION ALL SELECT 10
          UNION ALL SELECT 11 UNION ALL SELECT 12) n
    WHERE n.m >= p.m0 AND n.m <= max(p.m0, coalesce((SELECT max(month) FROM zb_ln), 0))
),
zb_cum AS (
    SELECT k.kjdm, k.fzdm1, n.m, coalesce(sum(x.jfje), 0) AS jfje, coalesce(sum(x.dfje), 0) AS dfje,
           coalesce(sum(x.jfsl), 0) AS jfsl, coalesce(sum(x.dfsl), 0) AS dfsl
    FROM zb_mon n, zb_keys k LEFT JOIN zb_mt x ON x.kjdm = k.kjdm AND x.fzdm1 = k.fzdm1 AND x.month <= n.m
    GROUP BY k.kjdm, k.fzdm1, n.m
),
zb_rows AS (
    SELECT 0 AS flag, p.y AS year, p.m0 AS month, 0 AS day, 0 AS pzh, 0 AS XhInPzh, 0 AS id, 0 AS fjs,
           CASE WHEN p.m0 > 1 THEN '上月结转' ELSE '上年结转' END AS zy,
           k.kjdm, k.fzdm1, k.kjsx, k.kjfx, k.s, 0.0 AS jfje, 0.0 AS dfje, 0.0 AS jfsl, 0.0 AS dfsl,
           0.0 AS jfdj, 0.0 AS dfdj, 0 AS fzdm2, '' AS qtxx1, '' AS qtxx2,
           k.s * coalesce(o.JE, 0) AS dlt, k.s * coalesce(o.SL, 0) AS dsl
    FROM zb_m0 p, zb_keys k LEFT JOIN zb_ye o ON o.kjdm = k.kjdm AND o.fzdm1 = k.fzdm1
    UNION ALL
    SELECT 3, l.year, l.month, l.day, l.pzh, l.XhInPzh, l.id, l.fjs, l.zy, l.kjdm, l.fzdm1,
           coalesce(a.sx, 0), coalesce(a.fx, 0), CASE WHEN coalesce(a.fx, 0) = 0 THEN 1 ELSE -1 END,
           l.jfje, l.dfje, l.jfsl, l.dfsl, l.jfdj, l.dfdj, l.fzdm2, l.qtxx1, l.qtxx2,
           coalesce(l.jfje, 0) - coalesce(l.dfje, 0), coalesce(l.jfsl, 0) - coalesce(l.dfsl, 0)
    FROM zb_ln l LEFT JOIN zb_km a ON a.dm = l.kjdm
    UNION ALL
    SELECT t.flag, n.y, n.m, 0, 0, 0, 0, 0, CASE t.flag WHEN 8 THEN '月    计' ELSE '累    计' END,
           k.kjdm, k.fzdm1, k.kjsx, k.kjfx, k.s,
           CASE t.flag WHEN 8 THEN coalesce(c.jfje, 0) ELSE coalesce(o.jfLJ, 0) + u.jfje END,
           CASE t.flag WHEN 8 THEN coalesce(c.dfje, 0) ELSE coalesce(o.dfLJ, 0) + u.dfje END,
           CASE t.flag WHEN 8 THEN coalesce(c.jfsl, 0) ELSE coalesce(o.jfslLJ, 0) + u.jfsl END,
           CASE t.flag WHEN 8 THEN coalesce(c.dfsl, 0) ELSE coalesce(o.dfslLJ, 0) + u.dfsl END,
           0.0, 0.0, 0, '', '', 0.0, 0.0
    FROM zb_mon n, (SELECT 8 AS flag UNION ALL SELECT 9) t, zb_keys k
         JOIN zb_cum u ON u.kjdm = k.kjdm AND u.fzdm1 = k.fzdm1 AND u.m = n.m
         LEFT JOIN zb_mt c ON c.kjdm = k.kjdm AND c.fzdm1 = k.fzdm1 AND c.month = n.m
         LEFT JOIN zb_ye o ON o.kjdm = k.kjdm AND o.fzdm1 = k.fzdm1
),
zb_run AS (
    SELECT r.*,
           sum(r.dlt) OVER w AS bal, sum(r.dsl) OVER w AS qty
    FROM zb_rows r
    WINDOW w AS (PARTITION BY r.kjdm, r.fzdm1 ORDER BY r.month, r.flag, r.pzh, r.XhInPzh, r.id ROWS UNBOUNDED PRECEDING)
)
SELECT flag, year, month, day, pzh, XhInPzh, id, fjs, zy, kjdm, fzdm1, kjsx, kjfx,
       round(jfje, 2) AS jfje, round(dfje, 2) AS dfje, round(jfsl, 4) AS jfsl, round(dfsl, 4) AS dfsl,
       round(jfdj, 4) AS jfdj, round(dfdj, 4) AS dfdj,
       round(s * bal, 2) AS yeje, round(s * qty, 4) AS yesl,
       CASE WHEN round(qty, 4) <> 0 THEN round(bal / qty, 4) ELSE 0.0 END AS yedj,
       fzdm2, CASE WHEN fzdm2 <> 0 THEN coalesce((SELECT mc FROM fzkmGL WHERE id = fzdm2), '') ELSE '' END AS fzkmmc2,
       qtxx1, qtxx2, dlt, dsl
FROM zb_run
ORDER BY kjdm, fzdm1, month, flag, pzh, XhInPzh, id
