-- params: year, month, mode
/* What each expense account and subject is charged: the assets' depreciation, none beyond its
   remaining net value, so that the debit lines match the credit lines of gdzc_zjb1. */
SELECT f_kjdm, f_fzdm1, sum(min(zj1m, netValue)) AS zj1m_km
FROM gdzc_zjb1
GROUP BY f_kjdm, f_fzdm1
ORDER BY f_kjdm, f_fzdm1
