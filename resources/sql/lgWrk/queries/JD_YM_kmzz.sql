-- params: lowCode, highCode, year
/* Per level-1 account and month: the debit and credit of its leaf accounts (JD_YM_kmmx1). */
SELECT m.year, m.month, coalesce(k.dm_1j, m.kjdm) AS kjdm, coalesce(k.mc_1j, m.mc) AS mc,
       round(sum(m.jfjeHJ), 2) AS jfjeHJ, round(sum(m.dfjeHJ), 2) AS dfjeHJ
FROM JD_YM_kmmx1 m LEFT JOIN kjkm_1j k ON k.dm = m.kjdm
GROUP BY m.year, m.month, coalesce(k.dm_1j, m.kjdm)
ORDER BY kjdm, m.year, m.month
