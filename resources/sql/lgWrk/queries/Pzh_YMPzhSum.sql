SELECT year, month, max(pzh) AS pzhMax FROM pzGL GROUP BY year, month
