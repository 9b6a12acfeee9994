/*
 * Builds the program's menu bar as a tree of item records and answers questions about it by item
 * name. Constant names go through Text, which asks the localization for a translation of the
 * English default; item(), literal(), sep() and menu() wrap the results into records, and build()
 * arranges them. MenuBar1 runs build() at its first call and keeps the tree, so the localization
 * has to be ready before then. Item names tie the parts together: FindMenuDef searches the tree
 * for them, and the enabled and hidden sets list them apart from it.
 */
#include "app/core/MenuTable.h"

#include <QHash>

#include "app/core/MenuMnemonics.h"
#include "app/core/MotorNames.h"
#include "platform/Localization.h"

namespace MenuLocalizeModule {
namespace {
struct Constant {
    const char* name;
    const char* english;
};
// Each name stands here once, as defaults() would keep only the last of two equal ones. A constant
// used by item() needs a row here, or its English default is empty.
constexpr Constant kConstants[] = {
    {"kMenu_FileMenu", "&File"},
    {"kMenu_FileNew", "&New"},
    {"kMenu_FileOpen", "&Open..."},
    {"kMenu_FileOpenRecent", "Open &Recent"},
    {"kMenu_FileShowSnapshotFolder", "Show Snapshot &Folder..."},
    {"kMenu_FileClose", "&Close"},
    {"kMenu_FileSave", "&Save"},
    {"kMenu_FileSaveAs", "Save &As..."},
    {"kMenu_FilePageSetting", "Page Set&up..."},
    {"kMenu_FilePrint", "&Print..."},
    {"kMenu_FilePreferences", "Pr&eferences..."},
    {"kMenu_FileQuit", "&Quit KV7Basic"},
    {"kMenu_EditMenu", "&Edit"},
    {"kMenu_EditUndo", "&Undo"},
    {"kMenu_EditRedo", "&Redo"},
    {"kMenu_EditCut", "Cu&t"},
    {"kMenu_EditCopy", "&Copy"},
    {"kMenu_EditPaste", "&Paste"},
    {"kMenu_EditClear", "C&lear"},
    {"kMenu_EditComment", "C&omment"},
    {"kMenu_EditFind", "&Find..."},
    {"kMenu_EditFindNext", "Find &Next"},
    {"kMenu_EditCompare", "&Differences"},
    {"kMenu_EditGotoLine", "&Go to line..."},
    {"kMenu_EditMusic", "Edit &Music..."},
    {"kMenu_EditSelectAll", "Select &All"},
    {"kMenu_TextSize", "Text &Size"},
    {"kMenu_CompileMenu", "&Compile"},
    {"kMenu_CompileSourceCheck", "&Check Source code"},
    {"kMenu_CompileMakeObject", "&Make Object code"},
    {"kMenu_CompileSendObject", "Make Object code and &Send..."},
    {"kMenu_CompileGetProgram", "&Download the sent code from controller..."},
    {"kMenu_ControllerMenu", "C&ontroller"},
    {"kMenu_ControllerControllerInfo", "Controller &Information..."},
    {"kMenu_ControllerZeroPointSetting", "Set Motor &Zero Point..."},
    {"kMenu_ControllerMoterControl", "Motor &control..."},
    {"kMenu_ControllerHumanoidMoterControl", "&Humanoid Motor Control..."},
    {"kMenu_SettingAIMoterSetting2", "&AI Motor Setting..."},
    {"kMenu_ControllerDeleteProgram", "&Delete Program"},
    {"kMenu_ControllerRunProgram", "&Run Program"},
    {"kMenu_ControllerStopProgram", "&Stop Program"},
    {"kMenu_ControllerResetProgram", "R&eset Program"},
    {"kMenu_CommandTest", "Command &Test..."},
    {"kMenu_GetADPort", "Get Controller &Value..."},
    {"kMenu_ControllerTerminal", "Termi&nal..."},
    {"kMenu_WindowMenu", "&Window"},
    {"kMenu_WindowShowControllerWindow", "&Controller Window"},
    {"kMenu_ShowSnaplistWindow", "Show &Snaplist"},
    {"kMenu_HelpMenu", "&Help"},
    {"kMenu_HelpHideCommandList", "Hide &Command List"},
    {"kMenu_AboutApplication", "&About KV7Basic..."},
};
// Built at the first call and then shared. Names are read as Latin-1 and texts as UTF-8, so only
// the texts may hold letters of other scripts.
const QHash<QString, QString>& defaults() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const Constant& c : kConstants) t.insert(QLatin1String(c.name), QString::fromUtf8(c.english));
        return t;
    }();
    return table;
}
}  // namespace

// The result has a key whenever the English default has one: a translation "開く..." of "&Open..."
// comes back as "開く(&O)...". A translation with its own key is passed on as it is.
QString Text(const QString& constant) {
    const QString english = defaults().value(constant);
    const QString text = platform::Localization::text(QStringLiteral("MenuLocalizeModule.") + constant, english);
    // A translation that gives no key keeps the English one, written after it.
    if (text != english && dazaRorirUtil::MnemonicOf(text).isNull() && !dazaRorirUtil::MnemonicOf(english).isNull())
        return dazaRorirUtil::WithKeyAfter(text, dazaRorirUtil::MnemonicOf(english));
    return text;
}

QString PlainText(const QString& constant) { return dazaRorirUtil::WithoutMnemonic(Text(constant)); }

QStringList ConstantNames() {
    QStringList names;
    for (const Constant& c : kConstants) names << QLatin1String(c.name);
    return names;
}

}  // namespace MenuLocalizeModule

namespace dazaRorirUtil {
namespace {
using Role = MenuItemDef::Role;

// The text is translated here and stored, not looked up when shown. The name is what handlers
// search for and may differ from the constant: "ControllerTest" takes its text from
// "kMenu_CommandTest".
MenuItemDef item(const char* name, const char* constant, const char* shortcut = "", bool autoEnable = true,
                 Role role = Role::Plain) {
    MenuItemDef d;
    d.name = QString::fromUtf8(name);
    d.text = MenuLocalizeModule::Text(QLatin1String(constant));
    d.shortcut = QString::fromUtf8(shortcut);
    d.autoEnable = autoEnable;
    d.role = role;
    return d;
}
// For texts that have no row in kConstants: sizes, language names, or texts the caller has already
// localized. They get no shortcut and keep the index -1 unless the caller sets one.
MenuItemDef literal(const char* name, const QString& text, bool autoEnable = true) {
    MenuItemDef d;
    d.name = QString::fromUtf8(name);
    d.text = text;
    d.autoEnable = autoEnable;
    return d;
}
// Separators have names too, so that a single one can be hidden, as HiddenItems does with
// "UntitledSeparator0".
MenuItemDef sep(const char* name, bool autoEnable = true) {
    MenuItemDef d;
    d.name = QString::fromUtf8(name);
    d.text = QStringLiteral("-");
    d.autoEnable = autoEnable;
    d.role = Role::Separator;
    return d;
}
// Turns a finished item into a submenu and overwrites the role it had. The children may be empty:
// "FileOpenRecent" starts without entries.
MenuItemDef menu(MenuItemDef d, QList<MenuItemDef> children) {
    d.role = Role::Submenu;
    d.children = std::move(children);
    return d;
}

// One Help submenu: ten literal entries, "(Web translation)" a caption.
QList<MenuItemDef> helpLinks(const char* const names[10], bool englishSecond) {
    // Each with its key; a name in its own script takes its key after it.
    static const char* const languages[] = {"日本語(&J)", "", "", "한국어(&K)", "&Deutsche", "&Italiana",
                                            "&Française", "E&spañola", "&Portuguesa", "这边中文版(&C)"};
    QList<MenuItemDef> out;
    for (int i = 0; i < 10; ++i) {
        QString text = QString::fromUtf8(languages[i]);
        const QString web = KV7_TEXT("MenuLocalizeModule.kMenu_HelpWebTranslation", "(&Web translation)");
        if (i == 1) text = englishSecond ? QStringLiteral("&English") : web;
        if (i == 2) text = englishSecond ? web : QStringLiteral("&English");
        out << literal(names[i], text);
    }
    return out;
}

// The same names feed helpLinks and AppEnabledItems, so a change here reaches both. In this list
// the web caption comes second, which is why build() passes englishSecond as false.
const char* const kManualNames[10] = {
    "KV7BasicManual日本語",    "KV7BasicmanualWebtranslation", "KV7BasicManualEnglish",   "KV7BasicManual한국어",
    "KV7BasicManualDeutsche",  "KV7BasicManualItaliana",       "KV7BasicManualFrançaise", "KV7BasicManualEspañola",
    "KV7BasicManualPortuguesa", "KV7BasicManual这边中文版"};
const char* const kBlogNames[10] = {
    "QUENTALBlog日本語",    "QUENTALBlogWebtranslation", "QUENTALBlogEnglish",   "QUENTALBlog한국어",
    "QUENTALBlogDeutsche",  "QUENTALBlogItaliana",       "QUENTALBlogFrançaise", "QUENTALBlogEspañola",
    "QUENTALBlogPortuguesa", "QUENTALBlog这边中文版"};
// Here English comes second and the web caption third, so this list needs englishSecond true; with
// false, the names and the texts of places 1 and 2 would be crossed.
const char* const kSoftwareNames[10] = {
    "QUENTALSoftwares日本語",    "QUENTALSoftwaresEnglish",  "QUENTALSoftwaresWebtranslation",
    "QUENTALSoftwares한국어",    "QUENTALSoftwaresDeutsche", "QUENTARSoftwaresItaliana",
    "QUENTALSoftwaresFrançaise", "QUENTALSoftwaresEspañola", "QUENTALSoftwaresPortuguesa",
    "QUENTALSoftwares这边中文版"};

QList<MenuItemDef> build() {
    QList<MenuItemDef> bar;
    bar << menu(item("FileMenu", "kMenu_FileMenu"),
                {item("FileNew", "kMenu_FileNew", "Ctrl+N"), item("FileOpen", "kMenu_FileOpen", "Ctrl+O"),
                 menu(item("FileOpenRecent", "kMenu_FileOpenRecent"), {}),
                 item("FileShowSnapshotFolder", "kMenu_FileShowSnapshotFolder"),
                 item("FileClose", "kMenu_FileClose", "Ctrl+W"), sep("UntitledMenu17"),
                 item("FileSave", "kMenu_FileSave", "Ctrl+S"), item("FileSaveAs", "kMenu_FileSaveAs"),
                 sep("UntitledMenu16"), item("FilePageSetting", "kMenu_FilePageSetting"),
                 item("FilePrint", "kMenu_FilePrint", "Ctrl+P"), sep("UntitledMenu15"),
                 item("FilePreferences", "kMenu_FilePreferences", "Ctrl+,", true, Role::Preferences),
                 sep("UntitledMenu14"), item("FileQuit", "kMenu_FileQuit", "Ctrl+Q", true, Role::Quit)});

    QList<MenuItemDef> sizes;
    // "8" stands above "6" in the menu; the indexes still run by size.
    const int sizeTexts[] = {8, 6, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24};
    // Both arrays run in step: the first entry reads "8" with index 1, the second "6" with index
    // 0, and from "9" with index 2 on, place and index agree.
    const int sizeIndexes[] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 12; ++i) {
        // All twelve share one name, so FindMenuDef("TextSizeMenu") can give only the first, "8".
        MenuItemDef d = literal("TextSizeMenu", QString::number(sizeTexts[i]));
        d.index = sizeIndexes[i];
        sizes << d;
    }
    // "kMenu_EditMenuTextSize" is an item name although it looks like a constant; AppEnabledItems
    // lists it in this spelling, and its text comes from "kMenu_TextSize".
    bar << menu(item("EditMenu", "kMenu_EditMenu"),
                {item("EditUndo", "kMenu_EditUndo", "Ctrl+Z"), item("EditRedo", "kMenu_EditRedo", "Ctrl+Alt+Z"),
                 sep("UntitledMenu13"), item("EditCut", "kMenu_EditCut", "Ctrl+X"),
                 item("EditCopy", "kMenu_EditCopy", "Ctrl+C"), item("EditPaste", "kMenu_EditPaste", "Ctrl+V"),
                 item("EditClear", "kMenu_EditClear"), sep("UntitledMenu12", false),
                 item("EditComment", "kMenu_EditComment", "Ctrl+'"), sep("UntitledMenu11"),
                 item("EditFind", "kMenu_EditFind", "Ctrl+F", false),
                 item("EditFindNext", "kMenu_EditFindNext", "Ctrl+G"), sep("UntitledSeparator4"),
                 item("EditCompare", "kMenu_EditCompare"), sep("UntitledSeparator0"),
                 item("EditMenuGotoLine", "kMenu_EditGotoLine", "Ctrl+L"), sep("UntitledMenu10", false),
                 item("EditMusic", "kMenu_EditMusic", "", false), sep("UntitledMenu9"),
                 item("EditSelectAll", "kMenu_EditSelectAll", "Ctrl+A"), sep("UntitledSeparator2"),
                 menu(item("kMenu_EditMenuTextSize", "kMenu_TextSize"), sizes)});

    bar << menu(item("CompileMenu", "kMenu_CompileMenu"),
                {item("CompileSourceCheck", "kMenu_CompileSourceCheck", "Ctrl+K"),
                 item("CompileMakeObject", "kMenu_CompileMakeObject", "Ctrl+M"),
                 item("CompileSendObject", "kMenu_CompileSendObject", "Ctrl+T"), sep("UntitledMenu8"),
                 item("CompileGetProgram", "kMenu_CompileGetProgram")});

    // The English texts of kIRRemocon and kGamePad carry no key, so WithUniqueMnemonics has to
    // find one: in an English menu I, R and E are already taken, so the first becomes "IR
    // Re&mocon", and the second "&Game Pad".
    bar << menu(item("ControllerMenu", "kMenu_ControllerMenu"),
                {item("ControllerControllerInfo", "kMenu_ControllerControllerInfo", "Ctrl+I"), sep("UntitledMenu7"),
                 item("ControllerZeroPointSetting", "kMenu_ControllerZeroPointSetting", "Ctrl+0"),
                 sep("UntitledMenu6"), item("ControllerMoterControl", "kMenu_ControllerMoterControl"),
                 item("ControllerHumanoidMoterControl", "kMenu_ControllerHumanoidMoterControl"),
                 sep("UntitledMenu5"), item("SettingAIMoterSetting2", "kMenu_SettingAIMoterSetting2"),
                 sep("UntitledMenu4"), item("ControllerDeleteProgram", "kMenu_ControllerDeleteProgram"),
                 item("ControllerRunProgram", "kMenu_ControllerRunProgram"),
                 item("ControllerStopProgram", "kMenu_ControllerStopProgram"),
                 item("ControllerResetProgram", "kMenu_ControllerResetProgram"), sep("UntitledMenu3"),
                 item("ControllerTest", "kMenu_CommandTest"), item("ControllerMenuADIN", "kMenu_GetADPort"),
                 sep("UntitledSeparator"), literal("ControllerMenuIRRemocon", kIRRemocon()),
                 literal("ControllerMenuGamePad", kGamePad()), sep("UntitledSeparator1"),
                 item("ControllerTerminal", "kMenu_ControllerTerminal")});

    // These three entries, separator included, are what kWindowMenuFixedItems counts; the
    // code-window entries follow them, so adding or removing one here needs the same change in
    // that constant.
    bar << menu(item("WindowMenu", "kMenu_WindowMenu"),
                {item("WindowShowControllerWindow", "kMenu_WindowShowControllerWindow"),
                 item("WindowShowSnaplist", "kMenu_ShowSnaplistWindow"), sep("UntitledMenu2", false)});

    bar << menu(item("HelpMenu", "kMenu_HelpMenu"),
                {item("HelpShowCommandList", "kMenu_HelpHideCommandList", "", false), sep("UntitledMenu0"),
                 menu(literal("kMenu_HelpMenuKV7BasicManual",
                              KV7_TEXT("MenuLocalizeModule.kMenu_HelpManual", "KV7Basic &manual")),
                      helpLinks(kManualNames, false)),
                 menu(literal("HelpTaviskUtilitiesURL",
                              KV7_TEXT("MenuLocalizeModule.kMenu_HelpBlog", "QUENTAL (&Blog)"), false),
                      helpLinks(kBlogNames, false)),
                 menu(literal("HelpKV7BasicURL",
                              KV7_TEXT("MenuLocalizeModule.kMenu_HelpSoftware", "QUENTAL (&Softwares)")),
                      helpLinks(kSoftwareNames, true)),
                 sep("UntitledSeparator3"),
                 item("AboutApplication", "kMenu_AboutApplication", "", true, Role::About)});
    return bar;
}

// Looks at an item before its children and stops at the first match, so of equal names the one
// higher in the menu wins. The pointer leads into the given list and holds as long as that list is
// unchanged.
const MenuItemDef* findIn(const QList<MenuItemDef>& items, const QString& name) {
    for (const MenuItemDef& d : items) {
        if (d.name == name) return &d;
        if (const MenuItemDef* f = findIn(d.children, name)) return f;
    }
    return nullptr;
}
}  // namespace

const QList<MenuItemDef>& MenuBar1() {
    // Built once, so the texts are those of the language current at start-up.
    static const QList<MenuItemDef> bar = build();
    return bar;
}

// The tree is constant and lives until the program ends, so the pointer may be kept.
const MenuItemDef* FindMenuDef(const QString& name) { return findIn(MenuBar1(), name); }

// The names are plain strings, not checked against the table, so a renamed item has to be renamed
// here as well. The set does not depend on autoEnable: "EditMusic" has that flag off and is still
// listed.
const QSet<QString>& AppEnabledItems() {
    static const QSet<QString> items = [] {
        QSet<QString> s = {
            QStringLiteral("AboutApplication"), QStringLiteral("FileNew"), QStringLiteral("FileOpen"),
            QStringLiteral("FileShowSnapshotFolder"), QStringLiteral("FilePreferences"), QStringLiteral("FileQuit"),
            QStringLiteral("EditMusic"), QStringLiteral("CompileGetProgram"),
            QStringLiteral("ControllerControllerInfo"), QStringLiteral("ControllerDeleteProgram"),
            QStringLiteral("ControllerStopProgram"), QStringLiteral("ControllerRunProgram"),
            QStringLiteral("ControllerResetProgram"), QStringLiteral("ControllerTest"),
            QStringLiteral("ControllerMenuADIN"), QStringLiteral("ControllerMenuIRRemocon"),
            QStringLiteral("ControllerMenuGamePad"), QStringLiteral("ControllerTerminal"),
            QStringLiteral("WindowShowControllerWindow"), QStringLiteral("WindowShowSnaplist"),
            QStringLiteral("HelpShowCommandList"), QStringLiteral("HelpKV7BasicURL"),
            QStringLiteral("HelpTaviskUtilitiesURL"), QStringLiteral("kMenu_HelpMenuKV7BasicManual"),
            QStringLiteral("FileOpenRecent"), QStringLiteral("kMenu_EditMenuTextSize"),
        };
        // Adds the language entries of the three Help submenus and leaves out their web captions:
        // 30 names less 3 give 27.
        for (const char* const* names : {kManualNames, kBlogNames, kSoftwareNames}) {
            for (int i = 0; i < 10; ++i) {
                const QString n = QString::fromUtf8(names[i]);
                if (!n.endsWith(QLatin1String("Webtranslation"))) s.insert(n);
            }
        }
        return s;
    }();
    return items;
}

// The items stay in the table and can still be found by name. The separator goes along because
// hiding "EditCompare" alone would leave "UntitledSeparator4" and "UntitledSeparator0" side by
// side.
const QSet<QString>& HiddenItems() {
    static const QSet<QString> items = {QStringLiteral("EditCompare"), QStringLiteral("UntitledSeparator0")};
    return items;
}

}  // namespace dazaRorirUtil
