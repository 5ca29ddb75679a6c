-- params: lowCode, highCode, year
/* The voucher lines of the year with the names of their account and auxiliary subjects (A4). */
SELECT * FROM A4 ORDER BY year, month, pzh, XhInPzh, id
