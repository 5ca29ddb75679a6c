-- params: kindGroup, accountCode
SELECT f.*
FROM fzkmGL_sx_all f
WHERE trim(:p1) <> '' AND trim(:p1) NOT GLOB '*[^0-9]*'
  AND (CASE f.bh WHEN 2 THEN 1 WHEN 4 THEN 3 WHEN 14 THEN 13 ELSE f.bh END)
      = (CASE CAST(trim(:p1) AS INTEGER) WHEN 2 THEN 1 WHEN 4 THEN 3 WHEN 14 THEN 13
         ELSE CAST(trim(:p1) AS INTEGER) END)
  AND (trim(coalesce(f.flMC, '')) = '' OR trim(f.flMC) = trim(coalesce(:p2, '')))
ORDER BY f.py, f.mc, f.id
