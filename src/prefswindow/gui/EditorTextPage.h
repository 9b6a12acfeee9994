#pragma once
// The "Editor Text" page: the fonts and sizes of the source and object-code
// editors and the nine syntax colours, each previewed the moment it is
// chosen. It shows and edits a CommonSession's pages; nothing outside the
// window changes before OK.
#include <QGroupBox>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace platform {
class Choosers;
}

namespace prefswindow {

class CommonSession;

class EditorTextPage : public QGroupBox {
    Q_OBJECT
public:
    EditorTextPage(CommonSession& session, platform::Choosers& choosers, QWidget* parent = nullptr);

    void SyntaxColorLB_DoubleClick();

    QLabel* StaticText1;
    QComboBox* FontsPopup;
    QComboBox* FontSizePopup;
    QTableWidget* SyntaxColorLB;
    QLabel* StaticText2;
    QComboBox* HexFontsPopup;
    QComboBox* HexFontSizePopup;
    QPlainTextEdit* SampleEF;

private:
    void showSourceFont();
    void showHexFont();
    void showColors();

    CommonSession& mSession;
    platform::Choosers& mChoosers;
};

// The family a font row stands for ("System" is the system's own font).
QString FamilyOfFontRow(const QString& row);
// The installed family a stored font that this machine lacks is drawn in:
// the system's fixed-width face.
QString MissingFontFamily();

}  // namespace prefswindow
