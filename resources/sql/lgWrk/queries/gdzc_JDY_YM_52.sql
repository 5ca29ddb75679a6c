-- params: lowCode, highCode, year, month
/* Per fixed-asset account (category) at the month's end: the cost, the depreciation and the net
   value of the assets it holds (gdzc_JDY_YM_51). */
SELECT kjdm, kjkmmc, round(sum(jeYE), 2) AS jeYE_yz, round(sum(jeYE13), 2) AS jeYE_zj,
       round(sum(jeYE_netV), 2) AS jeYE_jz
FROM gdzc_JDY_YM_51
WHERE kjdm <> ''
GROUP BY kjdm
ORDER BY kjdm
