#pragma once
// The editor's context menu: its entries in order, with the conditions under
// which they are present and enabled, and the commands they stand for.
#include <QList>
#include <QString>

namespace editing {

enum class MenuCommand {
    Separator,
    CheckSource, BuildObject, SendObject,
    Cut, Copy, Paste, CopyAsHtml,
    SendMoveData,
    PasteG24, PasteG6ABCD, PasteG6A, PasteG6B, PasteG6C, PasteG6D,
    ServoAllOn, ServoAllOff,
    OpenObjectFile, SpeechSelection,
};

struct MenuEntry {
    MenuCommand command = MenuCommand::Separator;
    QString text;  // "-" for a separator
    bool enabled = true;
};

QList<MenuEntry> ContextMenuEntries(bool hasSelection, bool pasteEnabled);
// The localized text of a command.
QString MenuText(MenuCommand command);
// The command whose text equals `text` (letter case ignored); Separator when none.
MenuCommand MenuCommandForText(const QString& text);
// The servo read group of a read command ("MOTOR G24" ...); empty for others.
QString ReadGroupOf(MenuCommand command);

}  // namespace editing
