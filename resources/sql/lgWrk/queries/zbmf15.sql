-- params: lowCode, highCode, year
/* The journal of a cash or bank account per holder: the books of zbmf14, which carry the
   counterparty and the bill of each line. */
SELECT * FROM zbmf14 ORDER BY kjdm, fzdm1, month, flag, pzh, XhInPzh, id
