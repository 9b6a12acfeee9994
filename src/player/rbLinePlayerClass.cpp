/*
 * Fills and reads statement records whose operand list begins with an empty placeholder, so the
 * constructors append operands and the readers count them from 1.
 */
#include "player/rbLinePlayerClass.h"
#include "platform/Localization.h"

#include "model3d/robo3D.h"
#include "player/PlayerText.h"

rbLinePlayerClass::rbLinePlayerClass(int line) : mLine(line) {}

rbLinePlayerClass::rbLinePlayerClass(int line, const QString& word) : mCmd(word), mLine(line) {}

rbLinePlayerClass::rbLinePlayerClass(int line, const QString& word, const QString& operand)
    : mCmd(word), mLine(line) {
    const QString t = operand.trimmed();
    if (!t.isEmpty()) mPrm.append(t);
}

rbLinePlayerClass::rbLinePlayerClass(int line, const QString& word, const QString& text, const QString& separator)
    : mCmd(word), mLine(line) {
    if (text.trimmed().isEmpty()) return;
    for (const QString& f : playertext::Fields(text, separator)) mPrm.append(f.trimmed());
}

// Index 0 is refused although the list has an entry there, since that is the placeholder. With two
// operands the list has size 3, so k = 1 and k = 2 pass and k = 3 throws.
const QString& rbLinePlayerClass::Prm(int k) const {
    if (k < 1 || k >= mPrm.size())
        throw PlayerFault(
            KV7_TEXT("rbSrcPlayerClass.kOperandMissing", "operand %1 of %2 is missing").arg(k).arg(mCmd).toStdString());
    return mPrm.at(k);
}

// The operands must be in place before this call, because entry 6 is derived from operand 1.
void rbLinePlayerClass::SetBodyState(const QString& text) {
    mBody.resize(7);
    QString t = text;
    t.remove(QLatin1Char(' '));
    for (int k = 0; k < 6; ++k) mBody[k] = playertext::TextToNumber(playertext::Field(t, u",", k + 1).trimmed());
    for (int k = 3; k < 6; ++k) mBody[k] = robo3D::getRadian(mBody[k]);
    const QString word = mPrm.size() > 1 ? mPrm.at(1) : QString();
    mBody[6] = playertext::Same(word, u"Right") ? 1 : playertext::Same(word, u"Left") ? 2 : 0;
}

void rbLinePlayerClass::CopyBodyState(const rbLinePlayerClass& other) {
    mBody = other.mBody;
    // A source without a body state has an empty list; resizing gives this record seven zeros.
    mBody.resize(7);
}
