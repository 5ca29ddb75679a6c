/* Vouchers whose number cannot be one: numbers run from 1 within their month. */
SELECT DISTINCT year, month, pzh FROM pzGL WHERE pzh IS NULL OR pzh < 1 ORDER BY year, month, pzh
