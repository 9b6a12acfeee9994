#include "codewindow/editing/EditorMenu.h"

#include "platform/Localization.h"

namespace editing {

QString MenuText(MenuCommand c) {
    switch (c) {
    case MenuCommand::Separator: return QStringLiteral("-");
    case MenuCommand::CheckSource: return KV7_TEXT("CodeWindow.kCM_CheckSource", "Check Source Code");
    case MenuCommand::BuildObject: return KV7_TEXT("CodeWindow.kCM_BuildObject", "Make Object Code");
    case MenuCommand::SendObject: return KV7_TEXT("CodeWindow.kCM_SendObject", "Make Object Code and Send...");
    case MenuCommand::Cut: return KV7_TEXT("CodeWindow.kCM_Cut", "Cut");
    case MenuCommand::Copy: return KV7_TEXT("CodeWindow.kCM_Copy", "Copy");
    case MenuCommand::Paste: return KV7_TEXT("CodeWindow.kCM_Paste", "Paste");
    case MenuCommand::CopyAsHtml: return KV7_TEXT("CodeWindow.kCM_CopyAsHTML", "Copy as HTML");
    case MenuCommand::SendMoveData:
        return KV7_TEXT("CodeWindow.kCM_SendMoveData", "Move the motors to \"MOVE\" command data of the cursor line.");
    case MenuCommand::PasteG24: return KV7_TEXT("CodeWindow.kCM_PasteG24Data", "Read and Paste G24 motors...");
    case MenuCommand::PasteG6ABCD: return KV7_TEXT("CodeWindow.kCM_PasteG6ABCDData", "Read and Paste G6A,B,C,D motors...");
    case MenuCommand::PasteG6A: return KV7_TEXT("CodeWindow.kCM_PasteG6AData", "Read and Paste G6A motors...");
    case MenuCommand::PasteG6B: return KV7_TEXT("CodeWindow.kCM_PasteG6BData", "Read and Paste G6B motors...");
    case MenuCommand::PasteG6C: return KV7_TEXT("CodeWindow.kCM_PasteG6CData", "Read and Paste G6C motors...");
    case MenuCommand::PasteG6D: return KV7_TEXT("CodeWindow.kCM_PasteG6DData", "Read and Paste G6D motors...");
    case MenuCommand::ServoAllOn: return KV7_TEXT("CodeWindow.kCM_ServoAllON", "Motor All On");
    case MenuCommand::ServoAllOff: return KV7_TEXT("CodeWindow.kCM_ServoAllOFF", "Motor All Off");
    case MenuCommand::OpenObjectFile: return KV7_TEXT("CodeWindow.kCM_OpenObjectFile", "Open object file of this source...");
    case MenuCommand::SpeechSelection: return KV7_TEXT("CodeWindow.kCM_SpeechSelection", "Speech Selection...");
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
    add(MenuCommand::Cut, hasSelection);
    add(MenuCommand::Copy, hasSelection);
    add(MenuCommand::Paste, pasteEnabled);
    add(MenuCommand::Separator);
    if (hasSelection) {
        add(MenuCommand::CopyAsHtml);
        add(MenuCommand::Separator);
    }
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
    for (MenuCommand c : order)
        if (MenuText(c).compare(text, Qt::CaseInsensitive) == 0) return c;
    return MenuCommand::Separator;
}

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
