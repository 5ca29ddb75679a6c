SELECT DISTINCT year, month, pzh FROM pzGL ORDER BY year, month, pzh
