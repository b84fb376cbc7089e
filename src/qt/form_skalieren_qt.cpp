#include "qt/form_skalieren_qt.h"

#include "values/form_skalieren.h"
#include "values/ini_lesen.h"
#include "qt/qt_screen.h"

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace zelsap {
namespace {

QRect times(const QRect& r, float f)
{
    return QRect(qRound(r.x() * f), qRound(r.y() * f), qRound(r.width() * f), qRound(r.height() * f));
}

QFont scaled(const QFont& font, const std::string& formFontName, float factor)
{
    const Font fresh = scaledFont({font.family().toStdString(), font.pointSizeF()}, formFontName, factor);
    QFont out = font;
    out.setFamily(QString::fromStdString(fresh.name));
    out.setPointSizeF(fresh.size);
    return out;
}

// The window manager's frame around the window (title bar and border),
// which Qt learns only once the window is shown: what common frames take.
constexpr int FrameWidth = 10;
constexpr int FrameHeight = 40;

// A window that was placed by the form (not by the system) is moved back
// onto the screen where its scaled position would put part of it off.
void onTheScreen(QWidget& form, const ScreenArea& area)
{
    if (!form.isWindow() || !form.testAttribute(Qt::WA_Moved))
        return;
    const int right = area.left + area.width - FrameWidth - form.width();
    const int bottom = area.top + area.height - FrameHeight - form.height();
    form.move(std::max(area.left, std::min(form.x(), right)), std::max(area.top, std::min(form.y(), bottom)));
}

} // namespace

void FormSkalieren(QWidget& form, float factor, bool formSize, bool formFont)
{
    const std::string formFontName = form.font().family().toStdString();
    // Fonts are read before any is changed: a control that takes its font
    // from the form would otherwise be enlarged twice.
    struct Control {
        QWidget* widget;
        QFont font;
    };
    std::vector<Control> controls;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // The parts Qt builds inside a control (a combo box's edit, a list's
        // viewport) follow their control; only the form's own controls count.
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            controls.push_back({w, w->font()});
    }
    // A window that was never placed is placed by the system (a dialog over
    // its owner), so only its size grows.
    if (formSize && form.isWindow() && !form.testAttribute(Qt::WA_Moved))
        form.resize(qRound(form.width() * factor), qRound(form.height() * factor));
    else if (formSize)
        form.setGeometry(times(form.geometry(), factor));
    if (formFont)
        form.setFont(scaled(form.font(), formFontName, factor));
    for (const Control& c : controls) {
        c.widget->setGeometry(times(c.widget->geometry(), factor));
        if (formFont)
            c.widget->setFont(scaled(c.font, formFontName, factor));
    }
}


std::optional<float> FormSkalieren(QWidget& form, const ScreenPort& screen, const std::string& iniPath)
{
    auto factor = FindSkalierFaktor(screen.widthPixels(), iniPath);
    if (!factor)
        return factor;
    const ScreenArea area = screen.availableArea();
    *factor = LimitSkalierFaktor(*factor, form.width(), form.height(), FrameWidth, FrameHeight, area.width,
                                     area.height);
    FormSkalieren(form, *factor);
    onTheScreen(form, area);
    return factor;
}

std::optional<float> FormSkalieren(QWidget& form) { return FormSkalieren(form, QtScreen(), iniDateiPath()); }

} // namespace zelsap
