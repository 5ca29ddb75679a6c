SELECT f.*,
       CASE f.bh WHEN 0 THEN '(无)' WHEN 1 THEN '户头' WHEN 2 THEN '户头' WHEN 3 THEN '实物' WHEN 4 THEN '实物'
                 WHEN 5 THEN '项目' WHEN 6 THEN '部门' WHEN 7 THEN '单位' WHEN 13 THEN '固定资产'
                 WHEN 14 THEN '固定资产' ELSE '(非法)' END AS bh1
FROM fzkmGL f
ORDER BY f.bh, f.py, f.mc, f.id
