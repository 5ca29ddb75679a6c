-- params: lowCode, highCode, year
/* The books of the year per leaf account of the code range: the books of zbmf14 with the
   opening and total rows of the account's subjects added up and the balance run over all of
   the account's lines. */
WITH mx_rows AS (
    SELECT flag, year, month, day, pzh, XhInPzh, id, fjs, zy, kjdm, kjsx, kjfx,
           sum(jfje) AS jfje, sum(dfje) AS dfje, sum(dlt) AS dlt
    FROM zbmf14
    GROUP BY kjdm, year, month, flag, pzh, XhInPzh, id
)
SELECT flag, year, month, day, pzh, XhInPzh, id, fjs, zy, kjdm, kjsx, kjfx,
       round(jfje, 2) AS jfje, round(dfje, 2) AS dfje,
       round(CASE WHEN kjfx = 0 THEN 1 ELSE -1 END
             * sum(dlt) OVER (PARTITION BY kjdm ORDER BY month, flag, pzh, XhInPzh, id ROWS UNBOUNDED PRECEDING),
             2) AS yeje,
       dlt
FROM mx_rows
ORDER BY kjdm, month, flag, pzh, XhInPzh, id
