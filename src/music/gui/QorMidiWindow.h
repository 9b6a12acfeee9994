#pragma once
// The "Standard Midi File" window: lists a file's header and tracks, turns
// the chosen track and channel into a MUSIC string whenever a choice
// changes, and hands the text, the BPM and the instrument back on OK.
#include <QDialog>
#include <memory>

#include "music/QorMidi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

class QorMidiWindow : public QDialog {
    Q_OBJECT
public:
    explicit QorMidiWindow(QWidget* parent = nullptr);

    // MUSIC + "@@@@@" + BPM + "@@@@@" + program after OK, "@@@@@@@@@@" when
    // closed any other way, "" without a file (nothing is shown then).
    QString GetMidiData(const QString& file, int noteLen);
    // Reads the file (or asks for one when empty) and lists it.
    void LoadMidiData(const QString& file);
    void Convert2RbMusic();
    void AddData(const QStringList& cells);

    std::unique_ptr<music::QorMidiClass> mMid;
    QString mResNote, mResBpm, mResInstNum;
    double mNoteLen = 1.0;
    int mNoteCH = 0;
    bool mIncludeZero = false;

    QComboBox* TrackPM;
    QComboBox* ChannelPM;
    QComboBox* NoteLenPM;
    QPlainTextEdit* RbMusicEF;
    QLabel* IncludeZeroST;
    QLabel* BpmST;
    QPushButton* CancelPB;
    QPushButton* ConvPB;
    QPushButton* PushButton1;
    QLineEdit* BpmEF;
    QTreeWidget* Lb;

private:
    void showBpm();
    // The BPM field shows the BPM that OK hands back: a number kept within
    // the BPMs a TEMPO can give, a text without a number the BPM it had.
    void finishBpmEdit();
    // OK takes a MUSIC text, so it is off while there is none.
    void updateOk();
    void showWarnings(const QStringList& warnings);
    QString mDamage;  // says which tracks are cut short; empty for a whole file
    bool mAccepted = false;
    bool mConvertible = false;
    bool mLoaded = false;  // a file has been listed and converted
    QString mBpmKept = QStringLiteral("120");  // the field's last BPM that OK would hand back
    QTimer* mBpmSettle = nullptr;              // typing that pauses has ended too
};

namespace QorMidiTexts {
QString kNoNoteData();
QString kIncludeZeroNote();
QString kOctavesMoved();
QString kMelodyCut();
QString kFileDamaged();
}  // namespace QorMidiTexts
