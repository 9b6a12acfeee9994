/*
 * Keeps requests in order together with one selected index, which remains -1 or a valid row
 * through every edit, so the buttons, removal and moves can rely on it. Loading replaces the rows
 * and drops the selection; storing writes them to two parallel lists.
 */
#include "btmodule/RbtRequestList.h"

#include <algorithm>
#include <utility>

#include "btmodule/RbtModule.h"
#include "btmodule/RbtPacket.h"

namespace btmodule {

namespace {
constexpr int kFixedPinOpcode = 0x17;
}

void RbtRequestList::select(int row) { mSelected = row >= 0 && row < int(mRows.size()) ? row : -1; }

RbtRequestButtons RbtRequestList::buttons() const {
    const bool any = mSelected >= 0;
    return {any, any, mSelected > 0, any && mSelected < int(mRows.size()) - 1};
}

void RbtRequestList::add(const RbtRequestRow& row) { mRows.push_back(row); }

void RbtRequestList::removeSelected() {
    if (mSelected < 0) return;
    mRows.erase(mRows.begin() + mSelected);
    // Removing the last of 3 rows selects min(2, 1) = 1; removing the only row gives min(0, -1) =
    // -1, no selection.
    select(std::min(mSelected, int(mRows.size()) - 1));
}

void RbtRequestList::moveUp() {
    if (mSelected <= 0) return;
    std::swap(mRows[size_t(mSelected)], mRows[size_t(mSelected - 1)]);
    --mSelected;
}

void RbtRequestList::moveDown() {
    if (mSelected < 0 || mSelected >= int(mRows.size()) - 1) return;
    std::swap(mRows[size_t(mSelected)], mRows[size_t(mSelected + 1)]);
    ++mSelected;
}

void RbtRequestList::load(const QStringList& names, const QStringList& texts) {
    mRows.clear();
    mSelected = -1;
    // The texts decide the row count; value(i) supplies an empty name where names is shorter.
    for (qsizetype i = 0; i < texts.size(); ++i) mRows.push_back({names.value(i), texts[i]});
}

// Name or bytes alone suffice, so a row loaded without its name is still recognised: "02 52 17"
// has the type at byte 1 and the opcode at byte 2.
bool RbtRequestList::SetsFixedPin(const RbtRequestRow& row) {
    if (row.name == QLatin1String("GAP_SET_FIXED_PIN")) return true;
    const QByteArray bytes = RbtRequestTextToBytes(row.text).bytes;
    return bytes.size() >= 3 && quint8(bytes[1]) == kTypeREQ && quint8(bytes[2]) == kFixedPinOpcode;
}

void RbtRequestList::store(QStringList* names, QStringList* texts) const {
    names->clear();
    texts->clear();
    for (const RbtRequestRow& row : mRows) {
        if (SetsFixedPin(row)) continue;
        *names << row.name;
        *texts << row.text;
    }
}

}  // namespace btmodule
