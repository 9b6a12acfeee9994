#pragma once
// The documents the palette opens without knowing the code window: a new
// source document (the New button), the program read back from the
// controller, and whether any open document holds unsaved text (the close
// guard). The application installs the one implementation at start-up
// (PaletteTools::documents); without it the palette beeps.
#include <QByteArray>

class PaletteDocuments {
public:
    virtual ~PaletteDocuments() = default;
    // An empty untitled source document of the robot type; false when none opened.
    virtual bool NewDocument(int roboType) = 0;
    // A new object-code document holding `code` (a transmit block read back).
    virtual bool OpenObjectCode(const QByteArray& code, int roboType) = 0;
    virtual bool AnyUnsaved() const = 0;
};
