#pragma once
// Which bytes of each command's data the decoded view shows, under which
// label and by which renderer: one list per command (or group of commands
// sharing a layout), for requests, confirms and indications.
#include <QString>
#include <utility>
#include <vector>

namespace btmodule {

enum class RbtShow : unsigned char {
    Count,            // read into a count, not shown
    ValStr,           // decimal bytes under the label
    Hex,              // the digits under the label
    Str,              // characters under the label
    Bool,             // True/False under the label
    Status,           // the generic status line
    SecurityMode,     // the byte at the field's position
    ScanMode,         // from the whole data
    RfTest,           // from the whole data
    InquiryDuration,  // the inquiry length in seconds
    PowerSave,        // from the field's position to the end of the data
    AclError,         // from the field's position to the end of the data
    Number,           // the field's value handed to a decoder
};

// Widths and offsets may depend on a count read earlier in the same list;
// counts are named by a letter ('L', 'N', 'A').
struct RbtField {
    RbtShow show;
    const char* label = nullptr;
    int offset = 0;      // bytes from the first data byte
    int bytes = 1;       // the width, or the bytes per unit of widthBy
    char offsetBy = 0;   // a count added to the offset
    char widthBy = 0;    // a count that gives the width
    char sets = 0;       // the count that takes this field's value
    QString (*number)(int) = nullptr;

    constexpr RbtField after(char count) const {
        RbtField f = *this;
        f.offsetBy = count;
        return f;
    }
    constexpr RbtField per(char count) const {
        RbtField f = *this;
        f.widthBy = count;
        return f;
    }
    constexpr RbtField into(char count) const {
        RbtField f = *this;
        f.sets = count;
        return f;
    }
};

struct RbtFieldList {
    RbtFieldList(std::vector<const char*> n, std::vector<RbtField> f) : names(std::move(n)), fields(std::move(f)) {}
    RbtFieldList(std::vector<const char*> n, std::vector<RbtField> f, char count, int first, std::vector<RbtField> e)
        : names(std::move(n)), fields(std::move(f)), repeatBy(count), from(first), element(std::move(e)) {}

    std::vector<const char*> names;
    std::vector<RbtField> fields;
    // Repeated elements behind the fields: as many as the count repeatBy
    // says, the first at offset `from`, each next one right behind the
    // previous one's last field.
    char repeatBy = 0;
    int from = 0;
    std::vector<RbtField> element;
};

// The lists for packets of a type (request, confirm, indication), in the
// order they are tried; empty for any other type.
const std::vector<RbtFieldList>& RbtFieldListsOf(int type);

}  // namespace btmodule
