#pragma once
// The music editor ("Music Command Editor"): a MUSIC string composed with
// the piano keyboard, octave and length buttons, an instrument and a tempo;
// played on its own note player, imported from a Standard MIDI File and
// inserted with its TEMPO into the code window activated last. One window;
// not modal.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/widgets/MenuBar.h"
#include "music/MusicBox.h"

class InstrumentList;
class PianoKeyboard;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;
class UpDownArrows;
class ShapeControl;

class MusicWindow : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    // The window, made when there is none (its notes sound on the synthesizer).
    static MusicWindow* instance();
    static bool isOpen();
    // A window whose notes sound on `sound` (tests).
    explicit MusicWindow(music::NotePlayer* sound, QWidget* parent = nullptr);
    ~MusicWindow() override;

    void KeyCan_WhatsNote(int note, double heldMs);
    void OctBB_Action(int index);
    void LenBB_Action(int index);
    void PushButton1_Action();
    void ApplyPB_Action();
    void SMFPB_Action();
    // The import result "MUSIC@@@@@BPM@@@@@program": taken over unless cancelled.
    void TakeImportResult(const QString& result);

    music::MusicBox* rbNotePlayer;
    PianoKeyboard* KeyCan;
    QPlainTextEdit* EditField2;
    InstrumentList* ListBox1;
    QLabel* StaticText3;
    QCheckBox* CheckBox1;
    QPushButton* PushButton1;
    QPushButton* ApplyPB;
    QPushButton* SMFPB;
    QSlider* TempoSD;
    UpDownArrows* UpDownArrows1;
    QLineEdit* TempoEF;
    QLabel* BpmST;
    QLineEdit* NoteSpeed;
    QComboBox* NoteLenPM;
    QList<QToolButton*> OctBB;
    QList<QToolButton*> LenBB;
    int mNoteLen = 1;
    QWidget* content() const { return mContent; }

    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TempoSD_ValueChanged(int t);
    // The tempo field's text made the slider's whole value in 1..255.
    void FinishTempoEdit();
    void insertAtCaret(const QString& text);
    std::unique_ptr<music::NotePlayer> mOwnSound;
    QWidget* mContent;
    KV7MenuBar* mMenuBar;
    bool mTempoTyping = false;
    // The tempo last settled in the field (typing ended, or set by the slider,
    // the arrows or an import): an emptied field stands for it.
    int mTempoSettled = 130;
    QTimer mTempoSettle;
};
