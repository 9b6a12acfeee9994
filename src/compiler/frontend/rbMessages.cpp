// The message texts of the compile document. Each is a localized constant
// looked up as "rbDataClass." + its name; the text here is the English one.
#include "compiler/frontend/rbDataClass.h"

#include "platform/Localization.h"

// Supplies the wording a compile shows, from progress steps to errors and the success text. Each
// function only asks KV7_TEXT for its entry, so the second argument can be reworded freely while
// the key must stay in step with the translations. The pairing pass and the pass ends hand
// progress texts to Step, and errors go to SrcError with a source line number. Some texts are
// fragments or templates that need a name put in before they read as a sentence.
QString rbDataClass::kオブジェクトコードの作成に成功しました() { return KV7_TEXT("rbDataClass.kオブジェクトコードの作成に成功しました", "It succeeded in making the object code. "); }
QString rbDataClass::K保存しました() { return KV7_TEXT("rbDataClass.K保存しました", "Saved..."); }
QString rbDataClass::k変数アドレスを設定() { return KV7_TEXT("rbDataClass.k変数アドレスを設定", "Set the variable address..."); }
QString rbDataClass::kジャンプ先アドレスを設定() { return KV7_TEXT("rbDataClass.kジャンプ先アドレスを設定", "Set the address at the jump destination..."); }
QString rbDataClass::k定数を置換え() { return KV7_TEXT("rbDataClass.k定数を置換え", "Replace  constant value"); }
QString rbDataClass::kコマンドを解析() { return KV7_TEXT("rbDataClass.kコマンドを解析", "Parse commands..."); }
// Used in two forms: FlowLine appends the offending statement, as in "...(NEXT J)" when the open
// loop counts I, while FlowEnd uses the bare text for a FOR still open at the end.
QString rbDataClass::kFORNEXT文に問題があります() { return KV7_TEXT("rbDataClass.kFORNEXT文に問題があります", "There is a problem in the FOR...NEXT sentence..."); }
QString rbDataClass::kNEXT文に問題があります() { return KV7_TEXT("rbDataClass.kNEXT文に問題があります", "There is a problem in the NEXT sentence..."); }
QString rbDataClass::kIf文For文計算式などのコードを解析() { return KV7_TEXT("rbDataClass.kIf文For文計算式などのコードを解析", "The codes of the If sentence, the For sentence, and the calculation type, etc. are analyzed..."); }
QString rbDataClass::k変数定義に不具合があります() { return KV7_TEXT("rbDataClass.k変数定義に不具合があります", "Trouble is found in the variable definition..."); }
QString rbDataClass::k定数定義に不具合があります() { return KV7_TEXT("rbDataClass.k定数定義に不具合があります", "Trouble is found in the constant definition..."); }
QString rbDataClass::k同一の変数名が存在します() { return KV7_TEXT("rbDataClass.k同一の変数名が存在します", "The same variable identifier exists..."); }
QString rbDataClass::k同一の定数名が存在します() { return KV7_TEXT("rbDataClass.k同一の定数名が存在します", "The same constant name exists..."); }
QString rbDataClass::k変数名と定数名に同一のものが存在します() { return KV7_TEXT("rbDataClass.k変数名と定数名に同一のものが存在します", "The same one exists in the variable identifier and the constant name..."); }
// Ends in an open quote because a name is to follow, so a translation must stay a prefix too.
QString rbDataClass::k変数S() { return KV7_TEXT("rbDataClass.k変数S", "The variable \""); }
QString rbDataClass::kは予約語ですS() { return KV7_TEXT("rbDataClass.kは予約語ですS", " is a reserved word..."); }
QString rbDataClass::k定数S() { return KV7_TEXT("rbDataClass.k定数S", "The constant \""); }
QString rbDataClass::kデータ整理() { return KV7_TEXT("rbDataClass.kデータ整理", "Data Arrangement..."); }
// Covers ELSEIF, ELSE or ENDIF with no block open, a further branch after ELSE, and a FOR opened
// in a branch but not closed before that branch ends.
QString rbDataClass::kIF文の使用が不適切です() { return KV7_TEXT("rbDataClass.kIF文の使用が不適切です", "The use of the IF sentence is improper..."); }
// Covers a NEXT outside every loop, which also stops the pairing pass, and an IF block left open
// at the NEXT, after which pairing goes on.
QString rbDataClass::kFORNEXT文の使用が不適切です() { return KV7_TEXT("rbDataClass.kFORNEXT文の使用が不適切です", "The use of the FOR...NEXT sentence is improper..."); }
QString rbDataClass::kIF文の使用に問題があります() { return KV7_TEXT("rbDataClass.kIF文の使用に問題があります", "There is a problem in the use of the IF sentence..."); }
// A progress text, sent even when pairing found errors but left out when a stray NEXT stopped the
// pass.
QString rbDataClass::kIf文For文のジャンプ先きアドレスを設定() { return KV7_TEXT("rbDataClass.kIf文For文のジャンプ先きアドレスを設定", "Address at the jump destination of the If sentence and the For sentence is set..."); }
QString rbDataClass::kソースコードがありません() { return KV7_TEXT("rbDataClass.kソースコードがありません", "There is no source code..."); }
QString rbDataClass::kConditionalNotClosed() { return KV7_TEXT("rbDataClass.kConditionalNotClosed", "The '#IF block is not closed by '#ENDIF..."); }
QString rbDataClass::kConditionalNested() { return KV7_TEXT("rbDataClass.kConditionalNested", "An '#IF block cannot be written inside another '#IF block..."); }
QString rbDataClass::kVariableAreaFull() { return KV7_TEXT("rbDataClass.kVariableAreaFull", "The variables do not fit in the controller's variable memory..."); }
QString rbDataClass::kSameLabel() { return KV7_TEXT("rbDataClass.kSameLabel", "The same label exists..."); }
// The mark <--A--> stands twice, so both places have to be filled.
QString rbDataClass::kLabelNamedAsStatement() { return KV7_TEXT("rbDataClass.kLabelNamedAsStatement", "\"<--A-->\" is a label, not the statement <--A-->..."); }
QString rbDataClass::kTHENMissing() { return KV7_TEXT("rbDataClass.kTHENMissing", "THEN is missing in the IF sentence..."); }
QString rbDataClass::kLETVariable() { return KV7_TEXT("rbDataClass.kLETVariable", "Only a variable declared by DIM can be given a value..."); }
QString rbDataClass::kFORVariable() { return KV7_TEXT("rbDataClass.kFORVariable", "The FOR loop needs a variable declared by DIM..."); }
QString rbDataClass::kProgramTooLarge() { return KV7_TEXT("rbDataClass.kProgramTooLarge", "The program does not fit in the controller's memory..."); }
QString rbDataClass::kObjectFileNotWritten() { return KV7_TEXT("rbDataClass.kObjectFileNotWritten", "The object file could not be written..."); }
