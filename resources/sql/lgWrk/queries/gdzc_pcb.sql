-- params: year, month, mode
SELECT year, month, id, bh, mc, dwmc, SL1 AS gdzcSL,
       CASE WHEN SL1 <> 0 THEN round(JE1 / SL1, 4) ELSE 0.0 END AS gdzcDJ,
       JE1 AS gdzcJE, ZJ1 AS ljzjJE, round(JE1 - ZJ1, 2) AS netValue
FROM gdzc_ye_ym
ORDER BY bh, py, id
