-- params: lowCode, highCode, year, month
SELECT b.year, b.month, b.kjdm, b.fzdm1, b.kjlb, b.kjfx, b.kjsx, b.slYE, b.jeYE, f.wbMC
FROM JDY_YM_Kmfz5 b JOIN fzkmGL f ON f.id = b.fzdm1
WHERE f.sx = 1 AND (b.slYE <> 0 OR b.jeYE <> 0)
ORDER BY b.kjdm, b.fzdm1
