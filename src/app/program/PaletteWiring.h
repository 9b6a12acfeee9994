#pragma once
// What the controller palette reaches of the code windows, filled in by the
// application: the opener of new and read-back documents, and the editors'
// servo commands through the palette's engine.
#include "link/gui/PaletteDocuments.h"

class TransmitWindow;

// New documents and read-back programs in code windows; the close guard
// asks the open code windows.
class CodeWindowOpener : public PaletteDocuments {
public:
    bool NewDocument(int roboType) override;
    bool OpenObjectCode(const QByteArray& code, int roboType) override;
    bool AnyUnsaved() const override;
};

// The program's palette: the code windows as its documents, and the
// editors' servo commands (read positions, send a MOVE line, motors on/off)
// going through its engine for as long as it lives.
TransmitWindow* MakePalette();
// The one opener the palette uses in the program (tests install it too).
CodeWindowOpener& TheCodeWindowOpener();

class App;
// The serial terminal: "Terminal..." opens a new one; it borrows the
// palette's engine and its "MR-C3024" button shows the controller test window.
void InstallTerminal(App& app);

// Game-pad control from the palette's switch: the control dialog gives the
// mapping, which becomes the module's active one (where the ETX/ERX
// responder and the simulator's ETX, ERX and RCIN answers find it) and the
// relay's setting; switching off drops it and the shared devices.
void InstallGamePadTools();
