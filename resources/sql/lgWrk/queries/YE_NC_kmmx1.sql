-- params: lowCode, highCode, year
SELECT year, kjdm AS dm, kjkmmc AS mc, kjfx,
       round(sum(ncJE), 2) AS ncJE1, round(sum(jfjeLJ), 2) AS jfjeLJ1,
       round(sum(dfjeLJ), 2) AS dfjeLJ1, round(sum(JE), 2) AS JE1
FROM YE_NC_kmfz1
GROUP BY year, kjdm
ORDER BY kjdm
