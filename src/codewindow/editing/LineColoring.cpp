#include "codewindow/editing/LineColoring.h"

#include "app/core/TextUtilModule.h"
#include "codewindow/editing/Labels.h"
#include "compiler/codegen/NumberText.h"

#include <QVarLengthArray>

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace editing {

namespace {

// One of the shared delimiters (all ASCII), looked up in a table: every
// character of every line is tested.
bool isDelimiter(QChar c) {
    static const auto table = [] {
        std::array<bool, 128> t{};
        for (const QChar d : TextUtilModule::gDIV)
            if (d.unicode() < 128) t[d.unicode()] = true;
        return t;
    }();
    return c.unicode() < 128 && table[c.unicode()];
}

bool startsWithRemark(QStringView s) {
    return s.size() >= 6 && s.left(6).compare(u"REMARK", Qt::CaseInsensitive) == 0;
}

// Calls token(start, length) for every token of a line without its leading
// TABs, in order; the tokens cover the line. Cuts: a quoted text up to its
// closing quote, a comment or a word REMARK with the rest of the line, every
// delimiter alone, and the words between.
template <typename Token>
void forEachToken(QStringView line, Token&& token) {
    const int len = int(line.size());
    int word = 0;  // start of the word being read; it ends before i
    for (int i = 0; i < len; ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (i > word) token(word, i - word);
            const int start = i;
            while (i + 1 < len) {
                ++i;
                if (line[i] == u'"') break;
            }
            token(start, i - start + 1);
            word = i + 1;
        } else if (c == u'\'' || (i - word == 6 && startsWithRemark(line.mid(word, 6)))) {
            if (c == u'\'' && i > word) token(word, i - word);
            const int start = c == u'\'' ? i : word;
            token(start, len - start);
            return;
        } else if (isDelimiter(c)) {
            if (i > word) token(word, i - word);
            token(i, 1);
            word = i + 1;
        }
    }
    if (len > word) token(word, len - word);
}

// The colour key of a word by its case fold: keywords first, then the
// block words, then the notices; Plain for any other word.
class WordKeys {
public:
    // Built once from the shared "<--W-->" lists.
    WordKeys() {
        const QStringList lists[] = {TextUtilModule::WordsOf(TextUtilModule::gColorCmd),
                                     TextUtilModule::WordsOf(TextUtilModule::gColorIFFOR),
                                     TextUtilModule::WordsOf(TextUtilModule::gColor2000)};
        const ColorKey keys[] = {ColorKey::Keyword, ColorKey::Conditional, ColorKey::Notice};
        mStore.reserve(size_t(lists[0].size() + lists[1].size() + lists[2].size()));
        for (int k = 0; k < 3; ++k) {
            for (const QString& w : lists[k]) {
                mStore.push_back(w.toCaseFolded());
                const QString& kept = mStore.back();
                // A word in two lists keeps the key of the first.
                mKeys.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(kept.utf16()), size_t(kept.size())),
                              keys[k]);
            }
        }
    }

    // Plain when the word is in none of the lists.
    ColorKey keyOf(QStringView word) const {
        constexpr int kLongest = 32;
        char16_t folded[kLongest];
        bool ascii = word.size() <= kLongest;
        for (int i = 0; ascii && i < int(word.size()); ++i) {
            const char16_t c = word[i].unicode();
            if (c >= 0x80) ascii = false;
            else folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
        if (ascii) return find(std::u16string_view(folded, size_t(word.size())));
        // Outside ASCII a letter may fold to an ASCII one (the long s is s).
        const QString f = word.toString().toCaseFolded();
        return find(std::u16string_view(reinterpret_cast<const char16_t*>(f.utf16()), size_t(f.size())));
    }

private:
    ColorKey find(std::u16string_view w) const {
        const auto it = mKeys.find(w);
        return it == mKeys.end() ? ColorKey::Plain : it->second;
    }
    std::vector<QString> mStore;
    std::unordered_map<std::u16string_view, ColorKey> mKeys;
};

const WordKeys& wordKeys() {
    static const WordKeys keys;
    return keys;
}

}  // namespace

const char* ColorKeyName(ColorKey key) {
    switch (key) {
    case ColorKey::Plain: return "Plain";
    case ColorKey::Comment: return "Comment";
    case ColorKey::Marker: return "Marker";
    case ColorKey::String: return "String";
    case ColorKey::Operator: return "Operator";
    case ColorKey::Keyword: return "Keyword";
    case ColorKey::Conditional: return "Conditional";
    case ColorKey::Notice: return "Notice";
    case ColorKey::Number: return "Number";
    }
    return "?";
}

int LeadingTabCount(QStringView line) {
    int n = 0;
    while (n < line.size() && line[n] == u'\t') ++n;
    return n;
}

QStringList TokenizeLine(QStringView whole) {
    const QStringView line = whole.mid(LeadingTabCount(whole));
    QStringList tokens;
    forEachToken(line, [&](int start, int length) { tokens.append(line.mid(start, length).toString()); });
    return tokens;
}

bool IsNumericToken(QStringView t) {
    // The compiler's reader says what a number is, so that &H41 and &B101
    // take the number colour as they are numbers to the compiler. A token
    // holds no blank or sign: those are delimiters.
    if (t.isEmpty() || t.front() == u' ' || t.front() == u'+' || t.front() == u'-') return false;
    return codegen::IsNumber(t);
}

QList<ColorRun> ClassifyLine(QStringView line) {
    QList<ColorRun> runs;
    const int sp = LeadingTabCount(line);
    const int L = int(line.size()) - sp;
    if (L <= 0) return runs;
    QVarLengthArray<ColorKey, 256> key(L);
    std::fill(key.begin(), key.end(), ColorKey::Plain);
    auto paint = [&](int from, int n, ColorKey k) {
        for (int i = std::max(0, from); i < std::min(L, from + n); ++i) key[i] = k;
    };
    const WordKeys& words = wordKeys();
    const QStringView text = line.mid(sp);
    int comment = L;      // where the comment starts
    int firstColon = -1;  // the colon a label would end at
    // Tokens are read in place: a line is coloured on every keystroke and
    // every line on opening a file.
    forEachToken(text, [&](int p, int n) {
        if (comment < L) return;
        const QStringView t = text.mid(p, n);
        if (t.startsWith(u'\'') || t.startsWith(QLatin1String("REMARK "), Qt::CaseInsensitive)) {
            paint(p, L - p, ColorKey::Comment);
            comment = p;
            return;
        }
        if (t == QLatin1String(":")) {
            if (firstColon < 0) firstColon = p;
        } else if (n >= 1 && t.front() == u'"' && t.back() == u'"') {
            paint(p, n, ColorKey::String);
        } else if (n == 1 && TextUtilModule::gDIVN.contains(t[0])) {
            // neutral delimiter: base colour
        } else if (n == 1 && TextUtilModule::gDIVC.contains(t[0])) {
            paint(p, n, ColorKey::Operator);
        } else if (const ColorKey k = words.keyOf(t); k != ColorKey::Plain) {
            paint(p, n, k);
        } else if (IsNumericToken(t)) {
            paint(p, n, ColorKey::Number);
        }
    });
    // Only a line with a colon pays for the compiler's reading of it.
    if (firstColon >= 0 && CodeDeclaresLabel(text.left(comment))) paint(0, firstColon, ColorKey::Marker);
    int i = 0;
    while (i < L) {
        int j = i + 1;
        while (j < L && key[j] == key[i]) ++j;
        runs.append({sp + i, j - i, key[i]});
        i = j;
    }
    return runs;
}

}  // namespace editing
