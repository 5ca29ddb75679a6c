-- params: lowCode, highCode, year, month
/* Per fixed asset at the month's end: quantity and cost on the accounts of attribute 14 (the
   account is the one holding its cost), accumulated depreciation on those of attribute 13, the
   net value, and the asset's card. */
WITH g51_bal AS (
    SELECT fzdm1, max(CASE WHEN kjsx = 14 THEN kjdm END) AS kjdm14, max(CASE WHEN kjsx = 13 THEN kjdm END) AS kjdm13,
           sum(CASE WHEN kjsx = 14 THEN slYE ELSE 0 END) AS slYE,
           sum(CASE WHEN kjsx = 14 THEN jeYE ELSE 0 END) AS jeYE,
           sum(CASE WHEN kjsx = 13 THEN jeYE ELSE 0 END) AS jeYE13
    FROM JDY_YM_Kmfz5 WHERE kjsx IN (13, 14) AND fzdm1 <> 0
    GROUP BY fzdm1
)
SELECT coalesce(b.kjdm14, b.kjdm13, '') AS kjdm,
       coalesce((SELECT min(mc) FROM kjkmGL WHERE dm = coalesce(b.kjdm14, b.kjdm13)), '') AS kjkmmc,
       f.id AS fzdm1, f.mc, f.dwmc, round(coalesce(b.slYE, 0), 4) AS slYE, round(coalesce(b.jeYE, 0), 2) AS jeYE,
       round(coalesce(b.jeYE13, 0), 2) AS jeYE13, round(coalesce(b.jeYE, 0) - coalesce(b.jeYE13, 0), 2) AS jeYE_netV,
       f.bz, f.f_y1, f.f_m1, f.f_y2, f.f_m2, f.f_per_per, f.f_no, f.f_lb, f.f_firm, f.f_buy_y, f.f_buy_m, f.f_use_y,
       f.f_resi_v, f.f_depart, f.f_status
FROM fzkmGL f LEFT JOIN g51_bal b ON b.fzdm1 = f.id
WHERE f.bh IN (13, 14) AND trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*'
  AND trim(:p4) <> '' AND trim(:p4) NOT GLOB '*[^0-9]*'
ORDER BY kjdm, f.py, f.mc, f.id
