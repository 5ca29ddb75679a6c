-- params: year, month, mode
/* The month's depreciation of each asset whose plan covers the month: the quantity held times
   the depreciation of one unit. Mode "0" counts what is held at the month's start (assets added
   in the month wait, assets removed in it still count); mode "1" counts both. */
SELECT year, month, id, bh, mc, f_kjdm, f_fzdm1, f_per_per, qty AS gdzcSL, qty * f_per_per AS zj1m,
       net AS netValue
FROM (SELECT g.*,
             CASE WHEN trim(:p3) = '1' THEN max(SL0, SL1) ELSE SL0 END AS qty,
             CASE WHEN trim(:p3) = '1' THEN max(round(JE0 - ZJ0, 2), round(JE1 - ZJ1, 2))
                  ELSE round(JE0 - ZJ0, 2) END AS net
      FROM gdzc_ye_ym g)
WHERE f_per_per <> 0 AND trim(coalesce(f_kjdm, '')) <> '' AND qty > 0 AND net > 0
  AND year * 12 + month BETWEEN f_y1 * 12 + f_m1 AND f_y2 * 12 + f_m2
ORDER BY bh, py, id
