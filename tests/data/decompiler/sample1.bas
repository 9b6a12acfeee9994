' Sample 1: decisions, loops and a subroutine
DIM MODE AS BYTE
DIM I AS BYTE
DIM J AS BYTE
DIM SUM AS INTEGER

SPEED 8
MAIN:
  MODE = AD(1)
  IF MODE > 200 THEN
    GOSUB WAVE
  ELSEIF MODE > 100 THEN
    OUT 1, 1
    OUT 2, 0
  ELSE
    SUM = 0
    FOR I = 1 TO 4
      FOR J = 1 TO 3
        SUM = SUM + J
      NEXT J
    NEXT I
    IF SUM > 20 THEN
      OUT 3, 1
    ENDIF
  ENDIF
  GOTO MAIN

WAVE:
  MOVE G6B, 100, 150, 80
  WAIT
  MOVE G6B, 100, 30, 80
  WAIT
  RETURN
