/*
 * Lets the user choose a font and size for two editors and the syntax colours, with the previews
 * on the same page. The popups start from the rows held in the session's pages. A new choice is
 * written there first and then redraws its preview: the colour list for the source editor, the
 * sample text for the object editor. Colours take another path: a double-click on a list row calls
 * ChooseSyntaxColor, and the list is recoloured when that returns true.
 */
#include "prefswindow/gui/EditorTextPage.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <utility>

#include "platform/Localization.h"
#include "prefswindow/CommonSession.h"
#include "prefswindow/gui/CommonPageControls.h"

namespace prefswindow {

namespace {

QComboBox* fontPopup(QWidget* parent, const QStringList& rows, int row, const QRect& r) {
    auto* p = new QComboBox(parent);
    p->setFont(PageFont(11));
    for (const QString& text : rows) {
        // A separator takes up an index of its own, so popup indexes stay equal to positions in
        // rows: with "A", "-", "B" the entry "B" is index 2 in both. A "-" in first place becomes
        // an ordinary item, which keeps the count the same.
        if (text == QLatin1String("-") && p->count() > 0)
            p->insertSeparator(p->count());
        else
            p->addItem(text);
    }
    p->setCurrentIndex(row);
    p->setGeometry(r);
    return p;
}

QComboBox* sizePopup(QWidget* parent, const QList<int>& rows, int row, const QRect& r) {
    auto* p = new QComboBox(parent);
    p->setFont(PageFont(11));
    for (int size : rows) p->addItem(QString::number(size));
    p->setCurrentIndex(row);
    p->setGeometry(r);
    return p;
}

// A family the machine lacks falls back to a fixed-width face, as in the
// editors, never to a proportional one.
QFont rowFont(const QString& row, int size) {
    QFont f = Plain(QFont(FamilyOfFontRow(row)));
    f.setStyleHint(QFont::TypeWriter);
    // An empty size popup gives the text "", which toInt turns into 0. Qt does not accept a pixel
    // size of 0 or less, so 1 is the lowest used.
    f.setPixelSize(qMax(1, size));
    return f;
}

}  // namespace

// QFontInfo reports the family actually found on the machine, which can differ from the one the
// QFont asks for.
QString MissingFontFamily() { return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family(); }

QString FamilyOfFontRow(const QString& row) {
    // "System" is a row label and not a family name, so it is replaced by the general system
    // font's family. Other rows are family names already.
    if (row == QLatin1String("System")) return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return row;
}

EditorTextPage::EditorTextPage(CommonSession& session, platform::Choosers& choosers, QWidget* parent)
    : QGroupBox(parent), mSession(session), mChoosers(choosers) {
    SetUpPage(this, KV7_TEXT("PreferencesWindow.kEditorText", "Editor Text"));
    CommonPages& p = mSession.pages;

    StaticText1 = PageLabel(this, KV7_TEXT("PreferencesWindow.kSourceEditor", "Source Editor:"), QRect(15, 26, 200, 18), 11);
    FontsPopup = fontPopup(this, p.fontRows, p.fontRow, QRect(15, 46, 230, 24));
    FontSizePopup = sizePopup(this, p.sizeRows, p.sizeRow, QRect(252, 46, 64, 24));

    SyntaxColorLB = new QTableWidget(kSyntaxColorCount, 1, this);
    SyntaxColorLB->setHorizontalHeaderLabels({KV7_TEXT("PreferencesWindow.kColoring", "Coloring")});
    SyntaxColorLB->horizontalHeader()->setFont(PageFont(12));
    SyntaxColorLB->horizontalHeader()->setStretchLastSection(true);
    SyntaxColorLB->horizontalHeader()->setSectionsClickable(false);
    SyntaxColorLB->verticalHeader()->hide();
    SyntaxColorLB->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SyntaxColorLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SyntaxColorLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this a double-click would open the cell's text editor, while here it chooses a
    // colour.
    SyntaxColorLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SyntaxColorLB->setSelectionMode(QAbstractItemView::SingleSelection);
    SyntaxColorLB->setSelectionBehavior(QAbstractItemView::SelectRows);
    SyntaxColorLB->setShowGrid(false);
    for (int row = 0; row < kSyntaxColorCount; ++row)
        SyntaxColorLB->setItem(row, 0, new QTableWidgetItem(SyntaxColorRows().at(row)));
    SyntaxColorLB->setGeometry(15, 76, 301, 150);

    StaticText2 = PageLabel(this, KV7_TEXT("PreferencesWindow.kObjectEditor", "Object Editor"), QRect(15, 236, 200, 18), 11);
    HexFontsPopup = fontPopup(this, p.hexFontRows, p.hexFontRow, QRect(15, 256, 230, 24));
    HexFontSizePopup = sizePopup(this, p.hexSizeRows, p.hexSizeRow, QRect(252, 256, 64, 24));

    SampleEF = new QPlainTextEdit(HexSample(), this);
    SampleEF->setReadOnly(true);
    SampleEF->setGeometry(15, 286, 370, 62);

    // The popups got their rows before any signal was connected, so the first previews have to be
    // drawn by hand. showColors also needs the items created above, since it uses them without a
    // null check.
    showSourceFont();
    showHexFont();
    showColors();

    // Each popup's row into the pages, then its preview at once.
    const std::pair<QComboBox*, int CommonPages::*> popups[] = {{FontsPopup, &CommonPages::fontRow},
                                                                {FontSizePopup, &CommonPages::sizeRow},
                                                                {HexFontsPopup, &CommonPages::hexFontRow},
                                                                {HexFontSizePopup, &CommonPages::hexSizeRow}};
    for (const auto& [popup, row] : popups) {
        // Decides once per popup which preview its slot redraws; the slot keeps the result as a
        // copy.
        const bool source = popup == FontsPopup || popup == FontSizePopup;
        connect(popup, &QComboBox::currentIndexChanged, this, [this, row = row, source](int chosen) {
            // The signal comes after the popup has changed, so the preview functions can read the
            // new currentText. The index goes straight into the session's pages, with no later
            // collecting step.
            mSession.pages.*row = chosen;
            source ? showSourceFont() : showHexFont();
        });
    }
    connect(SyntaxColorLB, &QTableWidget::cellDoubleClicked, this, [this] { SyntaxColorLB_DoubleClick(); });
}

// The colour list stands for the source editor: its font and size, rows
// four pixels taller than the text.
void EditorTextPage::showSourceFont() {
    const int size = FontSizePopup->currentText().toInt();
    SyntaxColorLB->setFont(rowFont(FontsPopup->currentText(), size));
    // The header's minimum would otherwise hold back small rows, so it is lowered before the
    // heights are set. A size of 9 gives rows of 13 pixels.
    SyntaxColorLB->verticalHeader()->setMinimumSectionSize(1);
    SyntaxColorLB->verticalHeader()->setDefaultSectionSize(size + 4);
    for (int row = 0; row < SyntaxColorLB->rowCount(); ++row) SyntaxColorLB->setRowHeight(row, size + 4);
    SyntaxColorLB->viewport()->update();
}

void EditorTextPage::showHexFont() {
    SampleEF->setFont(rowFont(HexFontsPopup->currentText(), HexFontSizePopup->currentText().toInt()));
}

void EditorTextPage::showColors() {
    // fromRgb ignores the alpha part of the stored value, so the text is always drawn opaque.
    for (int row = 0; row < kSyntaxColorCount; ++row)
        SyntaxColorLB->item(row, 0)->setForeground(QColor::fromRgb(mSession.pages.syntaxColor[row]));
}

void EditorTextPage::SyntaxColorLB_DoubleClick() {
    const int row = SyntaxColorLB->currentRow();
    // The current row is -1 when there is none, and a row can be current without being selected;
    // neither case opens the chooser.
    if (row < 0 || !SyntaxColorLB->item(row, 0)->isSelected()) return;
    if (mSession.ChooseSyntaxColor(row, mChoosers)) showColors();
    // The selection is dropped whether or not a colour was chosen, since its highlight would cover
    // the row's own colour. Clearing the current item as well puts currentRow back to -1.
    SyntaxColorLB->clearSelection();
    SyntaxColorLB->setCurrentItem(nullptr);
}

}  // namespace prefswindow
