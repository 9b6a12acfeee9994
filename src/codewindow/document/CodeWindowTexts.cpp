/*
 * Supplies the wording of the code window: menu and button captions, help lines, questions, status
 * lines and error messages. Nearly all functions here do one thing: hand KV7_TEXT a key,
 * "CodeWindow." followed by the function's own name, together with the wording in place. They are
 * functions rather than constants, so no text is asked for before a caller needs it. Some texts
 * are pieces or patterns that the caller has to complete, and their spaces and %1 markers matter
 * as much as their words. SaveBeforeClosingQuestion is the exception, as it assembles its result
 * from another text and a title.
 */
#include "codewindow/document/CodeWindowTexts.h"

#include "platform/Localization.h"

namespace CodeWindowText {

QString kCM_SendMoveData() { return KV7_TEXT("CodeWindow.kCM_SendMoveData", "Move the motors to \"MOVE\" command data of the cursor line."); }
QString kCM_PasteG24Data() { return KV7_TEXT("CodeWindow.kCM_PasteG24Data", "Read and Paste G24 motors..."); }
QString kCM_PasteG6ABCDData() { return KV7_TEXT("CodeWindow.kCM_PasteG6ABCDData", "Read and Paste G6A,B,C,D motors..."); }
QString kCM_PasteG6AData() { return KV7_TEXT("CodeWindow.kCM_PasteG6AData", "Read and Paste G6A motors..."); }
QString kCM_PasteG6BData() { return KV7_TEXT("CodeWindow.kCM_PasteG6BData", "Read and Paste G6B motors..."); }
QString kCM_PasteG6CData() { return KV7_TEXT("CodeWindow.kCM_PasteG6CData", "Read and Paste G6C motors..."); }
QString kCM_PasteG6DData() { return KV7_TEXT("CodeWindow.kCM_PasteG6DData", "Read and Paste G6D motors..."); }
QString kCM_CheckSource() { return KV7_TEXT("CodeWindow.kCM_CheckSource", "Check Source Code"); }
QString kCM_BuildObject() { return KV7_TEXT("CodeWindow.kCM_BuildObject", "Make Object Code"); }
QString kCM_SendObject() { return KV7_TEXT("CodeWindow.kCM_SendObject", "Make Object Code and Send..."); }
QString kCM_ServoAllOFF() { return KV7_TEXT("CodeWindow.kCM_ServoAllOFF", "Motor All Off"); }
QString kCM_ServoAllON() { return KV7_TEXT("CodeWindow.kCM_ServoAllON", "Motor All On"); }
// Starts in lower case and has no full stop, unlike the caption in kCM_ServoAllON, so it reads as
// a piece inside a longer sentence. kTaskServosOff has the same form.
QString kTaskServosOn() { return KV7_TEXT("CodeWindow.kTaskServosOn", "switching the motors on"); }
QString kTaskServosOff() { return KV7_TEXT("CodeWindow.kTaskServosOff", "switching the motors off"); }
QString kCM_Paste() { return KV7_TEXT("CodeWindow.kCM_Paste", "Paste"); }
QString kCM_Cut() { return KV7_TEXT("CodeWindow.kCM_Cut", "Cut"); }
QString kCM_Copy() { return KV7_TEXT("CodeWindow.kCM_Copy", "Copy"); }
// The leading space and the extension belong to the text: put after a base name such as walk it
// gives "walk Copy.bas". The next function does the same for .rsf. The name and the key hold
// non-ASCII characters, so saving this file in another encoding would change both.
QString kのコピーbas() { return KV7_TEXT("CodeWindow.kのコピーbas", " Copy.bas"); }
QString kのコピーrsf() { return KV7_TEXT("CodeWindow.kのコピーrsf", " Copy.rsf"); }
QString kオブジェクトコードからソースコードを作成します() { return KV7_TEXT("CodeWindow.kオブジェクトコードからソースコードを作成します", "The source code is made from the object cod..."); }
QString kデコンパイルされたソースコードに誤りが無いかよく確認して下さい() { return KV7_TEXT("CodeWindow.kデコンパイルされたソースコードに誤りが無いかよく確認して下さい", "Please confirm whether there is in the decompiled source code the mistake well..."); }
QString kデコンパイル() { return KV7_TEXT("CodeWindow.kデコンパイル", "Decompile"); }
QString kCap_Uncomment() { return KV7_TEXT("CodeWindow.kCap_Uncomment", "Uncomment"); }
// In a Qt menu text the & makes the next letter, here o, the mnemonic. kCap_Uncomment has the same
// word without it, for places that would show the & as a character. kMenu_Comment also uses o, so
// the two would share a mnemonic if both stood in one menu.
QString kMenu_Uncomment() { return KV7_TEXT("CodeWindow.kMenu_Uncomment", "Unc&omment"); }
QString kCap_Comment() { return KV7_TEXT("CodeWindow.kCap_Comment", "Comment"); }
QString kMenu_Comment() { return KV7_TEXT("CodeWindow.kMenu_Comment", "C&omment"); }
QString k非実行文に置換する() { return KV7_TEXT("CodeWindow.k非実行文に置換する", "Turn the lines into comments"); }
QString k実行文に戻す() { return KV7_TEXT("CodeWindow.k実行文に戻す", "Turn the comment lines back into statements"); }
QString k保存しない() { return KV7_TEXT("CodeWindow.k保存しない", "Don't Save"); }
// Names no document by itself. SaveBeforeClosingQuestion puts the quoted title in front, and the
// first character of this text decides whether a space goes between them.
QString kを閉じる前にこの書類の変更内容を保存しますか() { return KV7_TEXT("CodeWindow.kを閉じる前にこの書類の変更内容を保存しますか", "Is the content of the change of this document preserved before it shuts?"); }
// Builds the question from a leading space, the title in double quotes and the sentence. The title
// is joined with + and not filled in through a marker, so a title containing %1 comes out
// unchanged.
QString SaveBeforeClosingQuestion(const QString& title) {
    // Fetched once, so the character tested below belongs to the very sentence that is returned.
    const QString sentence = kを閉じる前にこの書類の変更内容を保存しますか();
    // Japanese runs on from the closing quote; "big.bas"Is the ... read as one word.
    const QChar first = sentence.isEmpty() ? QChar(u' ') : sentence.front();
    // An empty sentence has no front() to read, so the space chosen above stands in for it; it
    // counts as running on, and the result ends at the closing quote.
    const QChar::Script script = first.script();
    // For big.bas, a sentence starting with "Is" has a Latin first letter, so runsOn is false and
    // the result is "big.bas" Is the content and so on. A sentence starting with a Hiragana letter
    // follows the quote directly. Characters of other scripts, including shared punctuation such
    // as an opening corner bracket, get the space.
    const bool runsOn = first.isSpace() || script == QChar::Script_Han || script == QChar::Script_Hiragana ||
                        script == QChar::Script_Katakana;
    return QStringLiteral(" \"") + title + QLatin1Char('"') + (runsOn ? QString() : QStringLiteral(" ")) + sentence;
}
QString kキャンセル() { return KV7_TEXT("CodeWindow.kキャンセル", "Cancel"); }
QString k転送() { return KV7_TEXT("CodeWindow.k転送", "Send"); }
QString kプログラム() { return KV7_TEXT("CodeWindow.kプログラム", "Program"); }
QString kサイズ() { return KV7_TEXT("CodeWindow.kサイズ", "Size"); }
QString kコントローラーにこのプログラムを転送しますか() { return KV7_TEXT("CodeWindow.kコントローラーにこのプログラムを転送しますか", "Is this program send to the controller?"); }
QString kSending() { return KV7_TEXT("CodeWindow.kSending", "Sending..."); }
QString kSent() { return KV7_TEXT("CodeWindow.kSent", "Sent to the controller."); }
// Complete as it stands, while kNotSentBox below has a %1 for the name of what was not sent.
QString kNotSent() { return KV7_TEXT("CodeWindow.kNotSent", "Send failed."); }
QString kNotSentBox() { return KV7_TEXT("CodeWindow.kNotSentBox", "\"%1\" was not sent to the controller."); }
QString kObjectDamaged() { return KV7_TEXT("CodeWindow.kObjectDamaged", "The object file is damaged. %1"); }
QString kNothingPrinted() { return KV7_TEXT("CodeWindow.kNothingPrinted", "Nothing was printed."); }
QString kPagesPastTheEnd() {
    // %1 is the first page asked for and %2 the number of pages the source fills: 5 and 3 give
    // "start at page 5, but the source fills 3 pages". A reworded text must keep both markers,
    // though their order in the sentence may change.
    return KV7_TEXT("CodeWindow.kPagesPastTheEnd", "The pages asked for start at page %1, but the source fills %2 pages.");
}
QString kPagesPastTheOnlyPage() {
    // The singular form has the page count in words, so it takes one argument where
    // kPagesPastTheEnd takes two.
    return KV7_TEXT("CodeWindow.kPagesPastTheOnlyPage", "The pages asked for start at page %1, but the source fills one page.");
}
QString kPrint() { return KV7_TEXT("CodeWindow.kPrint", "Print"); }
// The leading space separates the unit from the number before it, as in "512 Byte".
QString kSバイト() { return KV7_TEXT("CodeWindow.kSバイト", " Byte"); }
QString kラベル() { return KV7_TEXT("CodeWindow.kラベル", "Label"); }
QString kソースコード() { return KV7_TEXT("CodeWindow.kソースコード", "Source Code"); }
QString kオブジェクトコード() { return KV7_TEXT("CodeWindow.kオブジェクトコード", "Object Code"); }
QString k保存() { return KV7_TEXT("CodeWindow.k保存", "Save"); }
QString k検索置換を行います() { return KV7_TEXT("CodeWindow.k検索置換を行います", "Find/Replace..."); }
QString kこのソースコード内のワードについて検索を行います() { return KV7_TEXT("CodeWindow.kこのソースコード内のワードについて検索を行います", "Find the word in this source code..."); }
QString kソースコードのチェックを行います() { return KV7_TEXT("CodeWindow.kソースコードのチェックを行います", "Check source code..."); }
QString kオブジェクトコードファイルを作成します() { return KV7_TEXT("CodeWindow.kオブジェクトコードファイルを作成します", "Make object code..."); }
QString kオブジェクトの作成と転送() { return KV7_TEXT("CodeWindow.kオブジェクトの作成と転送", "Make object code and send to controller..."); }
QString kミュージックデータ編集() { return KV7_TEXT("CodeWindow.kミュージックデータ編集", "Edit Music data..."); }
QString kコマンドリストを表示() { return KV7_TEXT("CodeWindow.kコマンドリストを表示", "Command List..."); }
QString kCM_OpenObjectFile() { return KV7_TEXT("CodeWindow.kCM_OpenObjectFile", "Open object file of this source..."); }
QString kCompileError() { return KV7_TEXT("CodeWindow.kCompileError", "Compile Error...Please check source code..."); }
// ResultRowText puts this straight after the line number and before the message, so the trailing
// space is what keeps "12Line: " apart from the message.
QString kLineNumS() { return KV7_TEXT("CodeWindow.kLineNumS", "Line: "); }
QString kLoading() { return KV7_TEXT("CodeWindow.kLoading", "Loading..."); }
// Same wording as kLineNumS but under its own key, so changing one leaves the other as it is.
QString kLineS1() { return KV7_TEXT("CodeWindow.kLineS1", "Line: "); }
QString kLineS2() { return KV7_TEXT("CodeWindow.kLineS2", ""); }
QString kTextStyling() { return KV7_TEXT("CodeWindow.kTextStyling", "Text Styling..."); }
QString kCM_CopyAsHTML() { return KV7_TEXT("CodeWindow.kCM_CopyAsHTML", "Copy as HTML"); }
QString k合計() { return KV7_TEXT("CodeWindow.k合計", "Total"); }
QString kPaneKeys() { return KV7_TEXT("CodeWindow.kPaneKeys", "F6: next pane, Shift+F6: previous pane"); }
QString kGoBack() { return KV7_TEXT("CodeWindow.kGoBack", "Go Back..."); }
QString kGoForward() { return KV7_TEXT("CodeWindow.kGoForward", "Go Forward..."); }
QString kPlayerStartSource() { return KV7_TEXT("CodeWindow.kPlayerStartSource", "Start simulation..."); }
QString kPlayerStopSource() { return KV7_TEXT("CodeWindow.kPlayerStopSource", "Stop..."); }
QString kPlayerPauseSource() { return KV7_TEXT("CodeWindow.kPlayerPauseSource", "Pause"); }
QString kPlayerUnpauseSource() { return KV7_TEXT("CodeWindow.kPlayerUnpauseSource", "Unpause..."); }
QString kRobotPosition() { return KV7_TEXT("CodeWindow.kRobotPosition", "Show Body Setting Window..."); }
QString kStepSourcePlayer() { return KV7_TEXT("CodeWindow.kStepSourcePlayer", "Step"); }
QString kSelectRobotType() { return KV7_TEXT("CodeWindow.kSelectRobotType", "Select Robot Type..."); }
QString kCM_SpeechSelection() { return KV7_TEXT("CodeWindow.kCM_SpeechSelection", "Speech Selection..."); }
QString kStandardPose() { return KV7_TEXT("CodeWindow.kStandardPose", "Standard Pose"); }
QString kBasePosition() { return KV7_TEXT("CodeWindow.kBasePosition", "Base Position"); }
QString kSetBackground() { return KV7_TEXT("CodeWindow.kSetBackground", "Set background..."); }
// Showing and hiding have separate texts, here and for the floor, so the caller has to pick the
// one that fits the current state.
QString kShowBackground() { return KV7_TEXT("CodeWindow.kShowBackground", "Show background"); }
QString kHideBackground() { return KV7_TEXT("CodeWindow.kHideBackground", "Hide background"); }
QString kRemoveBackground() { return KV7_TEXT("CodeWindow.kRemoveBackground", "Remove background"); }
QString kShowFloor() { return KV7_TEXT("CodeWindow.kShowFloor", "Show floor"); }
QString kHideFloor() { return KV7_TEXT("CodeWindow.kHideFloor", "Hide floor"); }
QString kServoReplyLength() { return KV7_TEXT("CodeWindow.kServoReplyLength", "The controller's reply does not fit the servo read."); }
QString kNoSuchServo() { return KV7_TEXT("CodeWindow.kNoSuchServo", "The robot has no servo %1."); }
// Takes four values in this order: servo, rejected value, lower limit, upper limit. For example 3,
// 200, 10 and 190 give "Servo 3: the value 200 is outside its limits 10 to 190."
QString kServoOutOfLimit() { return KV7_TEXT("CodeWindow.kServoOutOfLimit", "Servo %1: the value %2 is outside its limits %3 to %4."); }
QString kOK() { return KV7_TEXT("CodeWindow.kOK", "OK"); }

}  // namespace CodeWindowText
