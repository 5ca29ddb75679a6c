-- params: lowCode, highCode, year, month
/* The leaf accounts' figures of JDY_YM_Kmmx1 under the overview's captions. */
SELECT m.kjdm AS 科目代码, coalesce(k.mc, '') AS 科目名称, coalesce(k.fx, 0) AS 余额方向,
       m.ncYE0 AS 年初余额, m.jfYJ AS 借方月计, m.dfYJ AS 贷方月计, m.jfLJ AS 借方累计, m.dfLJ AS 贷方累计,
       m.YE AS 余额
FROM JDY_YM_Kmmx1 m LEFT JOIN (SELECT dm, min(mc) AS mc, min(fx) AS fx FROM kjkmGL GROUP BY dm) k ON k.dm = m.kjdm
ORDER BY m.kjdm
