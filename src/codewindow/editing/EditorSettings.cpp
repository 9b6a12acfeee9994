/*
 * Copies program preferences into the structures the editor uses, keeping no state between calls.
 */
#include "codewindow/editing/EditorSettings.h"

namespace editing {

SyntaxPalette PaletteFromPrefs(const dazaRorirUtil::PreferClass& p) {
    SyntaxPalette s;
    // An empty font name or a size of 0 or less keeps the palette's default; the colours are
    // overwritten in any case.
    if (!p.mSrcTextFont.isEmpty()) s.font = p.mSrcTextFont;
    if (p.mSrcTextSize > 0) s.size = p.mSrcTextSize;
    // Keeps the low 24 bits: 0xFF102030 becomes 0x102030.
    auto set = [&](ColorKey k, dazaRorirUtil::Color c) { s.color[size_t(k)] = c & 0xFFFFFF; };
    set(ColorKey::Plain, p.mTextBlack);
    set(ColorKey::Comment, p.mTextComments);
    set(ColorKey::Marker, p.mTextMarker);
    set(ColorKey::String, p.mTextStrings);
    set(ColorKey::Operator, p.mTextOperator);
    set(ColorKey::Keyword, p.mTextKeywords);
    set(ColorKey::Conditional, p.mTextConditional);
    set(ColorKey::Notice, p.mTextNotice);
    set(ColorKey::Number, p.mTextNumbers);
    return s;
}

HelpTagSettings HelpTagSettingsFromPrefs(const dazaRorirUtil::PreferClass& p) {
    // Filled by position, so the order must follow the fields of HelpTagSettings.
    return {p.mMotorNumHelpTag, p.mMotorNumDistanceX, p.mMotorNumDistanceY,
            {p.mMotorNumJointName, p.mMotorNumLimitValue, p.mMotorNumOtherSide}};
}

}  // namespace editing
