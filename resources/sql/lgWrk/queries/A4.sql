-- params: lowCode, highCode, year
/* IsCheck1 and IsJz1: the voucher lines carry no checked or posted flag. */
SELECT p.*,
       coalesce((SELECT mc FROM kjkmGL WHERE dm = p.kjdm), '') AS kjkmmc,
       coalesce((SELECT mc FROM fzkmGL WHERE id = p.fzdm1), '') AS fzkmmc1,
       coalesce((SELECT mc FROM fzkmGL WHERE id = p.fzdm2), '') AS fzkmmc2,
       CASE WHEN p.IsAuto <> 0 THEN '是' ELSE '' END AS IsAuto1, '' AS IsCheck1, '' AS IsJz1
FROM pzGL p
WHERE trim(:p3) <> '' AND trim(:p3) NOT GLOB '*[^0-9]*' AND p.year = CAST(trim(:p3) AS INTEGER)
  AND p.kjdm >= :p1 AND p.kjdm <= :p2
ORDER BY p.year, p.month, p.pzh, p.XhInPzh, p.id
