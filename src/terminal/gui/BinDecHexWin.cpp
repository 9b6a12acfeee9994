/*
 * Lays out seven rows of a field and a button and fills the other six fields from the row whose
 * button is pressed. Caption, CnvEF, CnvPB and the fields of a CnvResult all share one row index,
 * so the row order must be changed in all of them together. ConvertCnvRow does the conversion; the
 * window only hands it text and shows what comes back. ShowWindow makes the window or raises the
 * one that exists, while instance never makes one.
 */
#include "terminal/gui/BinDecHexWin.h"
#include "platform/Localization.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/UiSink.h"
#include "terminal/ByteConverter.h"
#include "terminal/gui/ToolWindowParts.h"
#include "app/widgets/WindowFront.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace terminal {

namespace {

// QPointer turns null when the window is destroyed, so the next ShowWindow makes a fresh one.
QPointer<BinDecHexWin>& theWindow() {
    static QPointer<BinDecHexWin> window;
    return window;
}

QString Caption(int row) {
    const QString captions[kCnvRows] = {KV7_TEXT("BinDecHexWin.kBin", "Bin"),
                                        KV7_TEXT("BinDecHexWin.kBinReversed", "Bin rvrs"),
                                        KV7_TEXT("BinDecHexWin.kDec", "Dec"),
                                        KV7_TEXT("BinDecHexWin.kDecReversed", "Dec rvrs"),
                                        KV7_TEXT("BinDecHexWin.kHex", "Hex"),
                                        KV7_TEXT("BinDecHexWin.kHexReversed", "Hex rvrs"),
                                        QStringLiteral("ASCII")};
    return captions[row];
}

}  // namespace

BinDecHexWin* BinDecHexWin::instance() { return theWindow(); }

BinDecHexWin* BinDecHexWin::ShowWindow() {
    if (!theWindow()) theWindow() = new BinDecHexWin;
    ShowInFront(theWindow());
    return theWindow();
}

BinDecHexWin::BinDecHexWin(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Fills mMenuBar, which the fields below need for their context menu.
    QWidget* content = ToolWindowForm(this, this, KV7_TEXT("BinDecHexWin.kTitle", "Bin Dec Hex Ascii Util"),
                                      {kWidth, kHeight}, &mMenuBar);

    // Row 5 starts at 16 + 5 * 32 = 176 and ends at 200, so the text row at 226 leaves a gap of 26
    // instead of the usual 8.
    for (int i = 0; i < kCnvRows; ++i) {
        // The text row stands a little apart below the six number rows.
        const int y = i < kCnvAscii ? 16 + i * 32 : 226;
        CnvEF[i] = new QLineEdit(content);
        CnvEF[i]->setGeometry(16, y, 324, 24);
        UseEditMenuAsContextMenu(CnvEF[i], mMenuBar);
        CnvPB[i] = new QPushButton(Caption(i), content);
        CnvPB[i]->setGeometry(352, y - 1, 94, 26);
        CnvPB[i]->setAutoDefault(false);
        connect(CnvPB[i], &QPushButton::clicked, this, [this, i] { CnvPB_Action(i); });
    }
    // Fields 0-2, their buttons, fields 3-5, their buttons, then the text row's button before its field.
    const QList<QWidget*> order = {CnvEF[0], CnvEF[1], CnvEF[2], CnvPB[0], CnvPB[1], CnvPB[2], CnvEF[3],
                                   CnvEF[4], CnvEF[5], CnvPB[3], CnvPB[4], CnvPB[5], CnvPB[6], CnvEF[6]};
    // Links neighbours in pairs: 14 widgets make 13 links.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void BinDecHexWin::CnvPB_Action(int index) {
    if (index < 0 || index >= kCnvRows) return;
    const CnvResult r = ConvertCnvRow(index, CnvEF[index]->text());
    // Written before r.ok is looked at, so a refused input leaves no older results beside it. The
    // source field keeps what was typed.
    for (int i = 0; i < kCnvRows; ++i)
        if (i != index) CnvEF[i]->setText(r.fields[i]);
    if (r.ok) return;
    platform::Beep();
    // The emptied fields alone said nothing of why.
    dazaRorirUtil::MsgDlg(1, QString(), QString(), QString(), r.problem, QString(), QString());
}

bool BinDecHexWin::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    return FieldEditAction(this, name);
}

void BinDecHexWin::enableMenuItems(QSet<QString>& enabled) {
    enabled.insert(QStringLiteral("FileClose"));
    FieldEditItems(this, enabled);
}

}  // namespace terminal
