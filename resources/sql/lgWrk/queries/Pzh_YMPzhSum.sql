SELECT year, month, max(pzh) AS pzhMax, count(DISTINCT pzh) AS pzhSum FROM pzGL GROUP BY year, month
