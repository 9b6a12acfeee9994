#pragma once
// The editor's look and help-tag settings taken from the program settings.
#include "app/core/PreferClass.h"
#include "codewindow/editing/HelpTag.h"
#include "codewindow/editing/StyledHtml.h"

namespace editing {

// Source font and size, and the syntax colours mTextBlack ... mTextNumbers.
SyntaxPalette PaletteFromPrefs(const dazaRorirUtil::PreferClass& pref);
HelpTagSettings HelpTagSettingsFromPrefs(const dazaRorirUtil::PreferClass& pref);

}  // namespace editing
