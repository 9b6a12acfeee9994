#pragma once
// The servo lists of the per-type pages: list k shows servos 6k..6k+5 of
// group "G6A".."G6D" in columns 1..6 under a heading of the group name and
// the servo numbers; column 0 holds the row captions. The cells are text to
// edit in place or centred check boxes. Every list of every page is one
// width, wide enough to show six built-in servo names side by side, so a
// servo's column stays where it is from page to page.
#include <QStringList>
#include <QTableWidget>
#include <array>

namespace prefswindow {

class ServoList : public QTableWidget {
    Q_OBJECT
public:
    enum class Cells { Text, Checks };
    ServoList(int group, const QStringList& rowCaptions, Cells cells, int captionWidth, int rowHeight,
              QWidget* parent);

    static int ChannelOf(int group, int column) { return 6 * group + column - 1; }
    // The width of every list, from the font and style of the lists of `page`.
    static int Width(const QWidget* page);
    int group() const { return mGroup; }
    // The list's height for its rows, heading and frame.
    int fullHeight() const;
    // A cell being typed in takes the typed text now.
    void commitEditing();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int mGroup = 0;
};

// The four lists of one page, addressed by servo channel 0..23.
class ServoLists {
public:
    // Lists stacked downwards from `top`, `gap` apart.
    ServoLists(QWidget* parent, const QStringList& rowCaptions, ServoList::Cells cells, int captionWidth,
               int rowHeight, int left, int top, int gap);

    QString text(int row, int channel) const;
    void setText(int row, int channel, const QString& text);
    bool checked(int row, int channel) const;
    void setChecked(int row, int channel, bool on);
    // The cell selected and shown, its list focused.
    void select(int row, int channel);
    void commitEditing();
    ServoList* list(int k) const { return mLists[size_t(k)]; }
    int bottom() const;
    int right() const;

private:
    QTableWidgetItem* item(int row, int channel) const;
    std::array<ServoList*, 4> mLists{};
};

}  // namespace prefswindow
