-- params: lowCode, highCode, year, month
/* Per level-1 account: its leaf accounts' figures of JDY_YM_Kmfz5 added up, each balance
   turned to the level-1 account's normal side. ncYE0 is the balance at the start of the year,
   ncYE1 at the start of the month, YE at its end. */
WITH zz1_row AS (
    SELECT b.*, k.dm_1j, k.mc_1j, k.fx_1j,
           CASE WHEN (b.kjfx = 0) = (k.fx_1j = 0) THEN 1 ELSE -1 END AS f
    FROM JDY_YM_Kmfz5 b JOIN kjkm_1j k ON k.dm = b.kjdm
)
SELECT year, month, dm_1j AS kjdm, mc_1j AS mc, fx_1j AS kjfx,
       round(sum(ncJE * f), 2) AS ncYE0, round(sum(JE * f), 2) AS ncYE1,
       round(sum(jfjeYJ), 2) AS jfYJ, round(sum(dfjeYJ), 2) AS dfYJ,
       round(sum(jfjeLJ), 2) AS jfLJ, round(sum(dfjeLJ), 2) AS dfLJ,
       round(sum(jeYE * f), 2) AS YE
FROM zz1_row
GROUP BY year, month, dm_1j
ORDER BY dm_1j
