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

QRect mal(const QRect& r, float f)
{
    return QRect(qRound(r.x() * f), qRound(r.y() * f), qRound(r.width() * f), qRound(r.height() * f));
}

QFont scaled(const QFont& font, const std::string& formSchriftName, float faktor)
{
    const Font neu = scaledFont({font.family().toStdString(), font.pointSizeF()}, formSchriftName, faktor);
    QFont out = font;
    out.setFamily(QString::fromStdString(neu.name));
    out.setPointSizeF(neu.groesse);
    return out;
}

// The window manager's frame around the window (title bar and border),
// which Qt learns only once the window is shown: what common frames take.
constexpr int FrameWidth = 10;
constexpr int FrameHeight = 40;

// A window that was placed by the form (not by the system) is moved back
// onto the screen where its scaled position would put part of it off.
void onTheScreen(QWidget& form, const ScreenArea& flaeche)
{
    if (!form.isWindow() || !form.testAttribute(Qt::WA_Moved))
        return;
    const int rechts = flaeche.left + flaeche.width - FrameWidth - form.width();
    const int unten = flaeche.top + flaeche.height - FrameHeight - form.height();
    form.move(std::max(flaeche.left, std::min(form.x(), rechts)), std::max(flaeche.top, std::min(form.y(), unten)));
}

} // namespace

void FormSkalieren(QWidget& form, float faktor, bool formGroesse, bool formSchrift)
{
    const std::string formSchriftName = form.font().family().toStdString();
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
    if (formGroesse && form.isWindow() && !form.testAttribute(Qt::WA_Moved))
        form.resize(qRound(form.width() * faktor), qRound(form.height() * faktor));
    else if (formGroesse)
        form.setGeometry(mal(form.geometry(), faktor));
    if (formSchrift)
        form.setFont(scaled(form.font(), formSchriftName, faktor));
    for (const Control& c : controls) {
        c.widget->setGeometry(mal(c.widget->geometry(), faktor));
        if (formSchrift)
            c.widget->setFont(scaled(c.font, formSchriftName, faktor));
    }
}


std::optional<float> FormSkalieren(QWidget& form, const ScreenPort& bildschirm, const std::string& iniPfad)
{
    auto faktor = FindSkalierFaktor(bildschirm.widthPixels(), iniPfad);
    if (!faktor)
        return faktor;
    const ScreenArea flaeche = bildschirm.availableArea();
    *faktor = LimitSkalierFaktor(*faktor, form.width(), form.height(), FrameWidth, FrameHeight, flaeche.width,
                                     flaeche.height);
    FormSkalieren(form, *faktor);
    onTheScreen(form, flaeche);
    return faktor;
}

std::optional<float> FormSkalieren(QWidget& form) { return FormSkalieren(form, QtScreen(), iniDateiPath()); }

} // namespace zelsap
