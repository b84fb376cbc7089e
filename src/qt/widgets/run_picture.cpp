#include "qt/widgets/run_picture.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace zelsap {
namespace {

constexpr int TickMs = 150;
constexpr int Traces = 6; // footprints visible at once

// One sole: an oval with a smaller heel behind it.
void base(QPainter& p, QPointF mitte, double groesse, bool links)
{
    const double versatz = links ? -groesse * 0.35 : groesse * 0.35;
    p.drawEllipse(QPointF(mitte.x() + groesse * 0.25, mitte.y() + versatz), groesse * 0.55, groesse * 0.3);
    p.drawEllipse(QPointF(mitte.x() - groesse * 0.55, mitte.y() + versatz), groesse * 0.28, groesse * 0.22);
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
    const double groesse = height() * 0.32;
    const double abstand = width() / double(Traces + 1);
    p.setPen(Qt::NoPen);
    // The walk crosses the picture, rests two ticks and starts again; the
    // newest print is dark, older ones fade behind it.
    const int header = step_ % (Traces + 2);
    for (int i = 0; i < Traces && i <= header; ++i) {
        QColor farbe(0, 0, 128);
        farbe.setAlphaF(std::max(0.2, 1.0 - 0.18 * (header - i)));
        p.setBrush(farbe);
        base(p, QPointF(abstand * (i + 1), height() / 2.0), groesse, i % 2 == 0);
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
