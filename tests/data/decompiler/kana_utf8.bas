' 歩く前にあいさつする
DIM A AS BYTE
LCDINIT
PRINT "ｺﾝﾆﾁﾊ ﾛﾎﾞｯﾄ"
A = 1
FILL 255,4
FILL 0,2
END
