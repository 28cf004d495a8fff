#pragma once

#include <QAbstractButton>

namespace quorlen {

// A flat coloured panel that works as a push button: a left press and
// release over it is one click. It never takes the focus and shows no
// pressed or hover state. Background and caption colours are the palette's
// Button and ButtonText roles.
class PanelButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PanelButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // QWidget turns the second press of a double click into a press, which
    // would click a second time; it is no click here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace quorlen
