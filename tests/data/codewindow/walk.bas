' •àsƒvƒƒOƒ‰ƒ€  
DIM A AS BYTE	
MOVE G6A, 100, 76, 145, 93, 100, 100   
END