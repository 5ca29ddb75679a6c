/* Every account with the level-1 account its code begins with: code, name and normal side. */
SELECT k.dm, t.dm AS dm_1j, min(t.mc) AS mc_1j, min(t.fx) AS fx_1j
FROM kjkmGL k JOIN kjkmGL t ON t.jc = 1 AND substr(k.dm, 1, length(t.dm)) = t.dm
GROUP BY k.dm
