-- params: lowCode, highCode, year
SELECT m.year, k.dm, k.mc, k.fx AS kjfx,
       round(sum(m.ncJE1), 2) AS ncJE1, round(sum(m.jfjeLJ1), 2) AS jfjeLJ1,
       round(sum(m.dfjeLJ1), 2) AS dfjeLJ1, round(sum(m.JE1), 2) AS JE1
FROM YE_NC_kmmx1 m JOIN kjkmGL k ON k.jc = 1 AND substr(m.dm, 1, length(k.dm)) = k.dm
GROUP BY m.year, k.dm
ORDER BY k.dm
