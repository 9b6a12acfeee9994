ON
next I
PRINT "AB:C"
A = &H1F MOD &B11
A = A - 1
FORX	>=
GOSUB S1
END	end if	THENCE	>	:	=
"><  SPEED  	  TO
 	  	)	==	FORX	then	MOTOR	:	ƒ¿ƒÀ
) ,, REMARK MOTOR B.9
S1:=>  G6A  ‘SŠp
ENDIF
OUT 1, 1
CONST K = 1
END
ƒŸƒÀ A ELSE < 3.5
BREAK TOTAL PRINT end if
S1:
&HZZ><ELSEIFGETMOTORSETL1mod+THEN 'x:y
'-%A.16'AIMOTOR
‚`‚a:
ENDIF
for i = 1 to 2
ƒ° 100
>=	   REMARK z   	 
NEXT ƒ¿ƒÀ
100><A.1*
/ + X X >
ENDIF
IF A=1 THEN A=2
NEXT I
>>	=>	<>	,,	ELSE	65536	TOTAL
G24 XOR ENDIF A.1 - >> IFA MOD == 65536
for i = 1 to 2
>>	.	/	then	<=	>
:  :  end if
DIM I AS BYTE
NEXT I
/ "" ZERO
&HZZ	::	MOVE24	THENCE	FORMAT	FORMAT	END "A:B THEN"
A.1 = 1
IF A = 5 THEN GOTO L1
:: ==
CONST)STEPSANDBYTE<>SPEED"(1E3
<>  K  AIMOTOROFF     >  "  	   RETURN  G6A
FPWM ‚`‚a , - <= CLS ƒŸƒÀ MOVE24 &H1F ' c
then  >>  GOTO  LCDINIT
SPEED 5
>ZERO REMARK z