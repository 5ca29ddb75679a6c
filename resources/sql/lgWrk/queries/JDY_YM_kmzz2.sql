-- params: lowCode, highCode, year, month
/* The level-1 accounts' figures of JDY_YM_Kmzz1 under the overview's captions. */
SELECT kjdm AS 科目代码, mc AS 科目名称, kjfx AS 余额方向, ncYE0 AS 年初余额, jfYJ AS 借方月计,
       dfYJ AS 贷方月计, jfLJ AS 借方累计, dfLJ AS 贷方累计, YE AS 余额
FROM JDY_YM_Kmzz1
ORDER BY kjdm
