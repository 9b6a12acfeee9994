#pragma once
// Where the program finds the user's settings, documents, pictures and
// temporary folders, and its own resources folder. Tests point them at
// temporary folders with setOverride.
#include <QString>

namespace platform {

class SpecialFolders {
public:
    enum Kind { Preferences, Documents, Pictures, Temporary, Resources };
    // Absolute path of the folder; empty when this machine has none.
    static QString path(Kind kind);
    // Documents/Robocode, where sources the program names itself are kept and
    // where the file dialogs start; it may not exist yet. Empty without a
    // documents folder.
    static QString sourcesFolder();
    // Path of a file or folder inside the resources folder.
    static QString resource(const QString& name);
    static void setOverride(Kind kind, const QString& path);  // empty path clears it
    static void clearOverrides();
};

}  // namespace platform
