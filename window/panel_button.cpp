#include "panel_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorlen {

PanelButton::PanelButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize PanelButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return text + QSize(16, 8);
}

void PanelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void PanelButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace quorlen
