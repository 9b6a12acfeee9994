#pragma once
// The up/down arrows control every window with a stepped value uses: two
// small arrow buttons stacked, which never take the keyboard focus (the
// field beside them keeps it). Holding a button repeats its signal.
#include <QWidget>

class QToolButton;

class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);
    QToolButton* upButton() const { return mUp; }
    QToolButton* downButton() const { return mDown; }
    QSize sizeHint() const override { return {13, 23}; }

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* mUp;
    QToolButton* mDown;
};
