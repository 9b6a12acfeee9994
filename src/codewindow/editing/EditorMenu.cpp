/*
 * Builds the editor's context menu as plain data and translates between commands and their
 * localized texts. ContextMenuEntries sets the order and takes each text from MenuText;
 * MenuCommandForText finds the way back by comparing with those same texts, so both follow the
 * current language. ReadGroupOf turns the paste commands for motor groups into the group name to
 * read.
 */
#include "codewindow/editing/EditorMenu.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "platform/Localization.h"

namespace editing {

// A new command needs a case here, or its menu entry gets an empty text.
QString MenuText(MenuCommand c) {
    switch (c) {
    case MenuCommand::Separator: return QStringLiteral("-");
    case MenuCommand::CheckSource: return CodeWindowText::kCM_CheckSource();
    case MenuCommand::BuildObject: return CodeWindowText::kCM_BuildObject();
    case MenuCommand::SendObject: return CodeWindowText::kCM_SendObject();
    case MenuCommand::Cut: return CodeWindowText::kCM_Cut();
    case MenuCommand::Copy: return CodeWindowText::kCM_Copy();
    case MenuCommand::Paste: return CodeWindowText::kCM_Paste();
    case MenuCommand::CopyAsHtml: return CodeWindowText::kCM_CopyAsHTML();
    case MenuCommand::SendMoveData:
        return CodeWindowText::kCM_SendMoveData();
    case MenuCommand::PasteG24: return CodeWindowText::kCM_PasteG24Data();
    case MenuCommand::PasteG6ABCD: return CodeWindowText::kCM_PasteG6ABCDData();
    case MenuCommand::PasteG6A: return CodeWindowText::kCM_PasteG6AData();
    case MenuCommand::PasteG6B: return CodeWindowText::kCM_PasteG6BData();
    case MenuCommand::PasteG6C: return CodeWindowText::kCM_PasteG6CData();
    case MenuCommand::PasteG6D: return CodeWindowText::kCM_PasteG6DData();
    case MenuCommand::ServoAllOn: return CodeWindowText::kCM_ServoAllON();
    case MenuCommand::ServoAllOff: return CodeWindowText::kCM_ServoAllOFF();
    case MenuCommand::OpenObjectFile: return CodeWindowText::kCM_OpenObjectFile();
    case MenuCommand::SpeechSelection: return CodeWindowText::kCM_SpeechSelection();
    }
    return {};
}

QList<MenuEntry> ContextMenuEntries(bool hasSelection, bool pasteEnabled) {
    QList<MenuEntry> m;
    auto add = [&](MenuCommand c, bool enabled = true) { m.append({c, MenuText(c), enabled}); };
    add(MenuCommand::CheckSource);
    add(MenuCommand::BuildObject);
    add(MenuCommand::SendObject);
    add(MenuCommand::Separator);
    // Without a selection Cut and Copy stay in the menu but are disabled, so the entries keep
    // their places.
    add(MenuCommand::Cut, hasSelection);
    add(MenuCommand::Copy, hasSelection);
    add(MenuCommand::Paste, pasteEnabled);
    add(MenuCommand::Separator);
    // This entry is left out altogether, together with its separator. The menu has 24 entries
    // without a selection and 26 with one, so SendMoveData moves from index 8 to 10; code should
    // not rely on fixed positions.
    if (hasSelection) {
        add(MenuCommand::CopyAsHtml);
        add(MenuCommand::Separator);
    }
    // These entries are enabled whatever the two arguments say, since add is called with its
    // default.
    for (MenuCommand c : {MenuCommand::SendMoveData, MenuCommand::Separator, MenuCommand::PasteG24,
                          MenuCommand::PasteG6ABCD, MenuCommand::Separator, MenuCommand::PasteG6A,
                          MenuCommand::PasteG6B, MenuCommand::PasteG6C, MenuCommand::PasteG6D,
                          MenuCommand::Separator, MenuCommand::ServoAllOn, MenuCommand::ServoAllOff,
                          MenuCommand::Separator, MenuCommand::OpenObjectFile, MenuCommand::Separator,
                          MenuCommand::SpeechSelection})
        add(c);
    return m;
}

MenuCommand MenuCommandForText(const QString& text) {
    // The order in which the texts are tested.
    static const MenuCommand order[] = {
        MenuCommand::Cut,         MenuCommand::Copy,        MenuCommand::Paste,       MenuCommand::CopyAsHtml,
        MenuCommand::CheckSource, MenuCommand::BuildObject, MenuCommand::SendObject,  MenuCommand::SendMoveData,
        MenuCommand::PasteG24,    MenuCommand::PasteG6ABCD, MenuCommand::PasteG6A,    MenuCommand::PasteG6B,
        MenuCommand::PasteG6C,    MenuCommand::PasteG6D,    MenuCommand::ServoAllOff, MenuCommand::ServoAllOn,
        MenuCommand::OpenObjectFile, MenuCommand::SpeechSelection};
    // The first match wins, so the order matters if two commands ever share a text in some
    // language. A command left out of the list cannot be found by its text.
    for (MenuCommand c : order)
        if (MenuText(c).compare(text, Qt::CaseInsensitive) == 0) return c;
    // Separator is not in the list, so "-" ends here as well, and a caller cannot tell it from an
    // unknown text.
    return MenuCommand::Separator;
}

// PasteG6ABCD maps to the name without a letter, while the four single groups add theirs. An empty
// result marks a command that reads no group, such as ServoAllOn.
QString ReadGroupOf(MenuCommand c) {
    switch (c) {
    case MenuCommand::PasteG24: return QStringLiteral("MOTOR G24");
    case MenuCommand::PasteG6ABCD: return QStringLiteral("MOTOR G6");
    case MenuCommand::PasteG6A: return QStringLiteral("MOTOR G6A");
    case MenuCommand::PasteG6B: return QStringLiteral("MOTOR G6B");
    case MenuCommand::PasteG6C: return QStringLiteral("MOTOR G6C");
    case MenuCommand::PasteG6D: return QStringLiteral("MOTOR G6D");
    default: return {};
    }
}

}  // namespace editing
