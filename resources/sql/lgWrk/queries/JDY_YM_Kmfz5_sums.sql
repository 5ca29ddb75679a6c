-- params: lowCode, highCode, year, month
/* The month sums of JDY_YM_Kmfz5_pz that a subject's balances count: those from its opening
   row's month on (the earliest month of the year it has a row for, or month 1). Only the rows
   before the latest opening month of the code range look their subject's opening month up. A
   plain filter, it is merged into the query that reads it, so only the columns used are read. */
SELECT v.kjdm, v.fzdm1, v.month, v.jfje, v.dfje, v.jfsl, v.dfsl
FROM JDY_YM_Kmfz5_pz v
WHERE v.month >= (SELECT max(1, coalesce(max(e.month), 1)) FROM yeGL e
                  WHERE e.year = CAST(trim(:p3) AS INTEGER) AND e.kjdm >= :p1 AND e.kjdm <= :p2)
   OR v.month >= coalesce((SELECT min(e.month) FROM yeGL e
                           WHERE e.year = CAST(trim(:p3) AS INTEGER)
                             AND e.month IN (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)
                             AND e.kjdm = v.kjdm AND e.fzdm1 = v.fzdm1),
                          (SELECT min(e.month) FROM yeGL e
                           WHERE e.year = CAST(trim(:p3) AS INTEGER) AND e.kjdm = v.kjdm AND e.fzdm1 = v.fzdm1),
                          1)
