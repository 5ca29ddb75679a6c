-- params: lowCode, highCode, year, month
/* The balances of JDY_YM_Kmfz5 with the names of the account and the auxiliary subject and the
   subject's kind (0 for none). */
SELECT b.*, coalesce(k.mc, '') AS kjkmmc, coalesce(f.mc, '') AS fzkmmc, coalesce(f.bh, 0) AS fzkmbh
FROM JDY_YM_Kmfz5 b
     LEFT JOIN (SELECT dm, min(mc) AS mc FROM kjkmGL GROUP BY dm) k ON k.dm = b.kjdm
     LEFT JOIN fzkmGL f ON f.id = b.fzdm1 AND b.fzdm1 <> 0
ORDER BY b.kjdm, fzkmmc, b.fzdm1
