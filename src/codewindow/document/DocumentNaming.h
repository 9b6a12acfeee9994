#pragma once
// Names the code window gives its documents: untitled names, the title of an
// object-code document, the name proposed by Save As, and the program name
// shown when sending.
#include <QString>
#include <QStringList>
#include <optional>

namespace DocumentNaming {

// "Untitled" + counter (at least two digits) + ".bas", raising the counter
// until no open window has that title. `counter` is the program-wide window
// counter, already raised for the new window.
QString MakeUntitledName(int& counter, const QStringList& openTitles, const QString& base = QStringLiteral("Untitled"));

// Base name of an object-code document: the first ".bas", ".ba", ".b",
// ".obj", ".ob", ".o" and "." removed in turn (a program name stored in
// eight bytes may arrive with its extension cut).
QString ObjectBaseName(const QString& name);

// Save As proposal: "walk.bas" -> "walk Copy.bas", "x.rsf" -> "x Copy.rsf";
// nothing for any other title (an object document cannot be saved as source).
struct SaveAsProposal {
    QString name;
    bool roboscript = false;  // the ".rsf" document type
};
std::optional<SaveAsProposal> SaveAsDefaultName(const QString& title);

// The program name of a window title: up to its first ".".
QString ProgramNameOfTitle(const QString& title);
// "Program:walk(Size:1234 Byte）" — the send question's message, for the
// program name "walk" or "walk.bas".
QString SendConfirmMessage(const QString& name, qsizetype bytes);
// "[Total: 1234 Byte]" — the object-size label.
QString ObjectSizeText(qsizetype bytes);

}  // namespace DocumentNaming
