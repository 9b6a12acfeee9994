#pragma once
// The user's special folders and the program's resources folder. Tests point
// them at temporary folders with setOverride.
#include <QString>

namespace platform {

class SpecialFolders {
public:
    enum Kind { Preferences, Documents, Pictures, Temporary, Resources };
    // Absolute path of the folder; empty when the platform has none.
    static QString path(Kind kind);
    // The folder in the documents where the program keeps sources it names
    // itself ("Robocode"); it may not exist yet. Empty without documents.
    static QString sourcesFolder();
    // Path of a file or folder inside the resources folder.
    static QString resource(const QString& name);
    static void setOverride(Kind kind, const QString& path);  // empty path clears it
    static void clearOverrides();
};

}  // namespace platform
