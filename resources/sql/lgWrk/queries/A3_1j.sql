-- params: lowCode, highCode, year
/* The lines of A3 with the code and the name of their level-1 account in place of the leaf's. */
SELECT a.id, a.year, a.month, a.day, a.pzh, a.XhInPzh, a.fjs, a.zy, a.kjdm,
       coalesce(k.dm_1j, a.kjdm) AS kjdm_1j, coalesce(k.mc_1j, a.kjkmmc) AS kjkmmc,
       a.kjsx, a.fzdm1, a.fzsx, a.fzdm2, a.fzkmmc1, a.fzkmmc2, a.qtxx1, a.qtxx2,
       a.jfje, a.dfje, a.jfsl, a.jfdj, a.dfsl, a.dfdj, a.bz, a.zdRen, a.shRen, a.jzRen, a.zgRen, a.IsAuto
FROM A3 a LEFT JOIN kjkm_1j k ON k.dm = a.kjdm
ORDER BY a.year, a.month, a.pzh, a.XhInPzh, a.id
