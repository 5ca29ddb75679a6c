-- params: lowCode, highCode, year
/* The fixed-asset books of the year: the books of zbmf14 of the cost accounts (attribute 14)
   and the depreciation accounts (attribute 13), per asset; xhInPzh orders the lines of a voucher. */
SELECT * FROM zbmf14 WHERE kjsx IN (13, 14) ORDER BY kjdm, fzdm1, month, flag, pzh, XhInPzh, id
