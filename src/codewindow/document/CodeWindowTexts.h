#pragma once
// The texts of the code window: one localized constant each, looked up by
// "CodeWindow." + its name each time it is asked for.
#include <QString>

namespace CodeWindowText {

QString kCM_SendMoveData();
QString kCM_PasteG24Data();
QString kCM_PasteG6ABCDData();
QString kCM_PasteG6AData();
QString kCM_PasteG6BData();
QString kCM_PasteG6CData();
QString kCM_PasteG6DData();
QString kCM_CheckSource();
QString kCM_BuildObject();
QString kCM_SendObject();
QString kCM_ServoAllOFF();
QString kCM_ServoAllON();
// What the motor switches do, as a failure names them ("... while switching the motors on.");
// the servo reads and moves are named with the palette (ControllerPalette.h).
QString kTaskServosOn();
QString kTaskServosOff();
QString kCM_Paste();
QString kCM_Cut();
QString kCM_Copy();
QString kのコピーbas();
QString kのコピーrsf();
QString kオブジェクトコードからソースコードを作成します();
QString kデコンパイルされたソースコードに誤りが無いかよく確認して下さい();
QString kデコンパイル();
QString kCap_Uncomment();
QString kMenu_Uncomment();
QString kCap_Comment();
QString kMenu_Comment();
QString k非実行文に置換する();
QString k実行文に戻す();
QString k保存しない();
QString kを閉じる前にこの書類の変更内容を保存しますか();
// The close question with the window's title in quotes before it: " "walk.bas" Is the content ...",
// the sentence apart from the name where the language writes blanks between words.
QString SaveBeforeClosingQuestion(const QString& title);
QString kキャンセル();
QString k転送();
QString kプログラム();
QString kサイズ();
QString kコントローラーにこのプログラムを転送しますか();
// The send's progress and outcome in the window that asked: short, for the
// status row; the failure's box names the program ("%1").
QString kSending();
QString kSent();
QString kNotSent();
QString kNotSentBox();
QString kObjectDamaged();  // "%1": why the code is no program
// A print range past the last page: "%1" the first page asked for, "%2" the
// pages the source fills (more than one).
QString kNothingPrinted();
QString kPagesPastTheEnd();
QString kPagesPastTheOnlyPage();  // "%1" the first page asked for
QString kPrint();
QString kSバイト();
QString kラベル();
QString kソースコード();
QString kオブジェクトコード();
QString k保存();
QString k検索置換を行います();
QString kこのソースコード内のワードについて検索を行います();
QString kソースコードのチェックを行います();
QString kオブジェクトコードファイルを作成します();
QString kオブジェクトの作成と転送();
QString kミュージックデータ編集();
QString kコマンドリストを表示();
QString kCM_OpenObjectFile();
QString kCompileError();
QString kLineNumS();
QString kLoading();
QString kLineS1();
QString kLineS2();
QString kTextStyling();
QString kCM_CopyAsHTML();
QString k合計();
// The keys that lead from pane to pane, in the panes' help tags.
QString kPaneKeys();
QString kGoBack();
QString kGoForward();
QString kPlayerStartSource();
QString kPlayerStopSource();
QString kPlayerPauseSource();
QString kPlayerUnpauseSource();
QString kRobotPosition();
QString kStepSourcePlayer();
QString kSelectRobotType();
QString kCM_SpeechSelection();
QString kStandardPose();
QString kBasePosition();
QString kSetBackground();
QString kShowBackground();
QString kHideBackground();
QString kRemoveBackground();
QString kShowFloor();
QString kHideFloor();
// Servo commands of the editor.
QString kServoReplyLength();
QString kNoSuchServo();
QString kServoOutOfLimit();
QString kOK();

}  // namespace CodeWindowText
