SELECT k.*,
       CASE k.sx WHEN 0 THEN '(无)' WHEN 1 THEN '户头' WHEN 2 THEN '日记账' WHEN 3 THEN '实物'
                 WHEN 4 THEN '实物加数量' WHEN 5 THEN '项目' WHEN 6 THEN '部门' WHEN 7 THEN '单位'
                 WHEN 13 THEN '固定资产折旧' WHEN 14 THEN '固定资产原值' ELSE '(非法)' END AS sx1
FROM kjkmEndALL k
ORDER BY k.dm
