#pragma once
// The module terminal's request list: requests kept to be sent again one by
// one, reordered and removed, with the selection that its buttons follow,
// and the form in which the settings remember it.
#include <QString>
#include <QStringList>
#include <vector>

namespace btmodule {

struct RbtRequestRow {
    QString name;  // the command name
    QString text;  // the request text as it stood in the request field
};

// Which of the list's buttons may be pressed.
struct RbtRequestButtons {
    bool remove = false;
    bool send = false;
    bool up = false;
    bool down = false;
};

class RbtRequestList {
public:
    const std::vector<RbtRequestRow>& rows() const { return mRows; }
    int selected() const { return mSelected; }  // -1 for none
    void select(int row);                      // out of range: none
    RbtRequestButtons buttons() const;

    void add(const RbtRequestRow& row);  // at the end; the selection stays
    // The selected row goes; the row now at its place, or the new bottom row, is selected.
    void removeSelected();
    // The selected row swaps with its neighbour and stays selected.
    void moveUp();
    void moveDown();

    // From the settings' two arrays (entry i is row i); the selection is cleared.
    void load(const QStringList& names, const QStringList& texts);
    // Into the settings' two arrays. Requests that set the module's fixed PIN
    // are left out: the settings file is plain text.
    void store(QStringList* names, QStringList* texts) const;
    static bool SetsFixedPin(const RbtRequestRow& row);

private:
    std::vector<RbtRequestRow> mRows;
    int mSelected = -1;
};

}  // namespace btmodule
