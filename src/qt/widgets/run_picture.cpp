#include "qt/widgets/run_picture.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace zelsap {
namespace {

constexpr int TickMs = 150;
constexpr int Traces = 6; // footprints visible at once

// One sole: an oval with a smaller heel behind it.
void base(QPainter& p, QPointF middle, double size, bool links)
{
    const double offset = links ? -size * 0.35 : size * 0.35;
    p.drawEllipse(QPointF(middle.x() + size * 0.25, middle.y() + offset), size * 0.55, size * 0.3);
    p.drawEllipse(QPointF(middle.x() - size * 0.55, middle.y() + offset), size * 0.28, size * 0.22);
}

} // namespace

RunPicture::RunPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RunPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const double size = height() * 0.32;
    const double gap = width() / double(Traces + 1);
    p.setPen(Qt::NoPen);
    // The walk crosses the picture, rests two ticks and starts again; the
    // newest print is dark, older ones fade behind it.
    const int header = step_ % (Traces + 2);
    for (int i = 0; i < Traces && i <= header; ++i) {
        QColor color(0, 0, 128);
        color.setAlphaF(std::max(0.2, 1.0 - 0.18 * (header - i)));
        p.setBrush(color);
        base(p, QPointF(gap * (i + 1), height() / 2.0), size, i % 2 == 0);
    }
}

void RunPicture::showEvent(QShowEvent*) { timer_.start(TickMs, this); }

void RunPicture::hideEvent(QHideEvent*) { timer_.stop(); }

void RunPicture::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId())
        return QWidget::timerEvent(event);
    ++step_;
    update();
}

} // namespace zelsap
