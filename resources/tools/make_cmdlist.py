#!/usr/bin/env python3
"""Writes resources/DazaRorirCmdList.txt: every command word of dazaRORIR, one
per line, TAB-separated fields (word, kind, syntax, summary), Shift-JIS with
CR LF line ends. The first field decides the compiler's reserved words, so
every keyword, function, operator word and motor-group name is listed."""
import os

ROWS = [
    # statements: flow
    ("IF", "flow", "IF condition THEN", "Runs the following lines when the condition holds"),
    ("THEN", "flow", "IF condition THEN", "Ends the condition of IF or ELSEIF"),
    ("ELSEIF", "flow", "ELSEIF condition THEN", "Another condition of an IF block"),
    ("ELSE", "flow", "ELSE", "Lines run when no condition of the IF block held"),
    ("ENDIF", "flow", "ENDIF", "Ends an IF block"),
    ("FOR", "flow", "FOR var = start TO end", "Repeats the lines up to NEXT"),
    ("TO", "flow", "FOR var = start TO end", "Upper bound of a FOR loop"),
    ("NEXT", "flow", "NEXT var", "Ends a FOR loop"),
    ("GOTO", "flow", "GOTO label", "Jumps to a label"),
    ("GOSUB", "flow", "GOSUB label", "Calls the subroutine at a label"),
    ("RETURN", "flow", "RETURN", "Returns from a subroutine"),
    ("ON", "flow", "ON var GOTO label, label, ...", "Jumps to the label chosen by a value"),
    ("AUTO", "flow", "GOTO AUTO", "Runs the controller's built-in motion program"),
    ("GOTOAUTO", "flow", "GOTOAUTO", "Same as GOTO AUTO"),
    ("END", "flow", "END", "Ends the program"),
    ("STOP", "flow", "STOP", "Stops the program"),
    ("RUN", "flow", "RUN", "Runs the program from its start"),
    ("BREAK", "flow", "BREAK", "Stops the program for debugging"),
    ("WAIT", "flow", "WAIT", "Waits until every servo has reached its position"),
    ("DELAY", "flow", "DELAY ms", "Waits the given number of milliseconds"),
    ("ACTION", "flow", "ACTION n", "Runs the controller's built-in action n"),
    # declarations
    ("DIM", "declare", "DIM name AS BYTE|INTEGER", "Declares a variable"),
    ("AS", "declare", "DIM name AS type", "Introduces the type of a variable"),
    ("CONST", "declare", "CONST name = value", "Declares a constant"),
    ("BYTE", "declare", "DIM name AS BYTE", "One-byte variable type"),
    ("INTEGER", "declare", "DIM name AS INTEGER", "Two-byte variable type"),
    ("REMARK", "declare", "REMARK text", "A comment line"),
    # operators
    ("AND", "operator", "a AND b", "Bitwise and"),
    ("OR", "operator", "a OR b", "Bitwise or"),
    ("XOR", "operator", "a XOR b", "Bitwise exclusive or"),
    ("MOD", "operator", "a MOD b", "Remainder of a division"),
    # ports and memory
    ("IN", "port", "IN(port)", "Reads one input port bit"),
    ("OUT", "port", "OUT port, value", "Writes one output port bit"),
    ("BYTEIN", "port", "BYTEIN(group)", "Reads eight port bits"),
    ("BYTEOUT", "port", "BYTEOUT group, value", "Writes eight port bits"),
    ("STATE", "port", "STATE(port)", "Reads the output state of a port"),
    ("PULSE", "port", "PULSE port", "Sends a pulse on a port"),
    ("TOGGLE", "port", "TOGGLE port", "Inverts an output port"),
    ("KEYIN", "port", "KEYIN(port, count)", "Reads a key on a port"),
    ("AD", "port", "AD(channel)", "Reads an analog input"),
    ("PEEK", "memory", "PEEK(address)", "Reads a byte of memory"),
    ("POKE", "memory", "POKE address, value", "Writes a byte of memory"),
    ("ROMPEEK", "memory", "ROMPEEK(address)", "Reads a byte of the EEPROM"),
    ("ROMPOKE", "memory", "ROMPOKE address, value", "Writes a byte of the EEPROM"),
    ("FILL", "memory", "FILL value, count", "Writes a run of bytes into the program"),
    ("RND", "function", "RND", "A random number"),
    ("REMOCON", "function", "REMOCON(port)", "The key code of the remote control"),
    ("SONAR", "function", "SONAR(port)", "The distance of an ultrasonic sensor"),
    ("RCIN", "function", "RCIN(channel)", "A radio-control receiver input"),
    ("MININ", "function", "MININ(port)", "Not supported by the MR-C3024"),
    ("INKEY", "function", "INKEY(port)", "Not supported by the MR-C3024"),
    # LCD and serial
    ("LCDINIT", "lcd", "LCDINIT", "Starts the LCD"),
    ("CLS", "lcd", "CLS", "Clears the LCD"),
    ("LOCATE", "lcd", "LOCATE x, y", "Moves the LCD cursor"),
    ("PRINT", "lcd", "PRINT \"text\" | PRINT FORMAT(value, DEC|HEX|BIN, digits)", "Writes to the LCD"),
    ("FORMAT", "lcd", "FORMAT(value, DEC|HEX|BIN, digits)", "Formats a number for PRINT"),
    ("DEC", "lcd", "FORMAT(value, DEC, digits)", "Decimal digits"),
    ("HEX", "lcd", "FORMAT(value, HEX, digits)", "Hexadecimal digits"),
    ("BIN", "lcd", "FORMAT(value, BIN, digits)", "Binary digits"),
    ("CSON", "lcd", "CSON", "Shows the LCD cursor"),
    ("CSOFF", "lcd", "CSOFF", "Hides the LCD cursor"),
    ("CONT", "lcd", "CONT value", "Sets the LCD contrast"),
    ("ERX", "serial", "ERX rate, var, label", "Receives a byte on the serial line"),
    ("ETX", "serial", "ETX rate, value", "Sends a byte on the serial line"),
    # sound
    ("MUSIC", "sound", "MUSIC \"notes\"", "Plays a melody"),
    ("TEMPO", "sound", "TEMPO n", "Sets the tempo of MUSIC"),
    ("BEEP", "sound", "BEEP", "Sounds a beep"),
    ("SOUND", "sound", "SOUND", "Not supported by the MR-C3024"),
    ("PLAY", "sound", "PLAY", "Not supported by the MR-C3024"),
    # motors
    ("MOVE", "motor", "MOVE group, angle, ...", "Moves servos to angles"),
    ("MOVE24", "motor", "MOVE24 angle, ...", "Moves all 24 servos"),
    ("POS", "motor", "POS group, angle, ...", "Sets the positions of servos at once"),
    ("MOVEPOS", "motor", "MOVEPOS label", "Moves servos to the positions stored at a label"),
    ("SPEED", "motor", "SPEED n", "Sets the servo speed"),
    ("HIGHSPEED", "motor", "HIGHSPEED SETON|SETOFF", "Switches the high-speed mode"),
    ("PTP", "motor", "PTP SETON|SETOFF|ALLON|ALLOFF", "Switches point-to-point moves"),
    ("SERVO", "motor", "SERVO channel, angle", "Moves one servo"),
    ("PWM", "motor", "PWM channel, value", "Sets a PWM output"),
    ("FPWM", "motor", "FPWM channel, frequency, value", "Sets a PWM output with frequency"),
    ("ZERO", "motor", "ZERO group, value, ...", "Sets the zero points of servos"),
    ("DIR", "motor", "DIR group, dir, ...", "Sets the directions of servos"),
    ("INIT", "motor", "INIT group, angle, ...", "Sets the start positions of servos"),
    ("MOTOR", "motor", "MOTOR channel | group", "Switches servos on"),
    ("MOTOROFF", "motor", "MOTOROFF channel | group", "Switches servos off"),
    ("MOTORIN", "motor", "MOTORIN(channel)", "Reads the position of a servo"),
    ("AIMOTOR", "motor", "AIMOTOR channel | INIT | SETON | SETOFF", "Switches smart servos on"),
    ("AIMOTOROFF", "motor", "AIMOTOROFF channel", "Switches smart servos off"),
    ("AIMOTORIN", "motor", "AIMOTORIN(channel)", "Reads the position of a smart servo"),
    ("GETMOTORSET", "motor", "GETMOTORSET group, flag, ...", "Reads servo positions at start"),
    ("ACCEL", "motor", "ACCEL n", "Sets the servo acceleration"),
    ("FASTSERVO", "motor", "FASTSERVO", "Not supported by the MR-C3024"),
    ("SETON", "motor", "HIGHSPEED SETON", "Switches a mode on"),
    ("SETOFF", "motor", "HIGHSPEED SETOFF", "Switches a mode off"),
    ("ALLON", "motor", "PTP ALLON", "Switches a mode on for all servos"),
    ("ALLOFF", "motor", "PTP ALLOFF", "Switches a mode off for all servos"),
    ("GYROSET", "motor", "GYROSET group, gyro, ...", "Assigns gyros to servos"),
    ("GYRODIR", "motor", "GYRODIR group, dir, ...", "Sets the gyro directions"),
    ("GYROSENSE", "motor", "GYROSENSE group, value, ...", "Sets the gyro sensitivities"),
]
for g in ["G6A", "G6B", "G6C", "G6D", "G6E", "G8A", "G8B", "G8C", "G8D", "G12", "G16", "G24", "G32"]:
    ROWS.append((g, "group", "MOVE %s, angle, ..." % g, "Servo group %s" % g))
for w in ["RX", "TX", "MINIIN", "MINIOUT"]:
    ROWS.append((w, "other", w, "Not supported by the MR-C3024"))

words = [r[0] for r in ROWS]
assert len(words) == len(set(words)), "duplicate command word"
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "DazaRorirCmdList.txt")
text = "\r\n".join("\t".join(r) for r in ROWS)
with open(out, "wb") as f:
    f.write(text.encode("cp932"))
print("wrote %d commands to %s" % (len(ROWS), os.path.normpath(out)))
