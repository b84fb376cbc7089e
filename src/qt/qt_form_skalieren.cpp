#include "qt/qt_form_skalieren.h"

#include "common/form_skalieren.h"
#include "common/ini_lesen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace zelsap {
namespace {

QRect mal(const QRect& r, float f)
{
    return QRect(int(std::lround(r.x() * f)), int(std::lround(r.y() * f)), int(std::lround(r.width() * f)),
                 int(std::lround(r.height() * f)));
}

QFont schriftMal(const QFont& font, const QString& formSchrift, float f)
{
    const Schrift neu = skalierteSchrift({font.family().toStdString(), font.pointSizeF()}, formSchrift.toStdString(), f);
    QFont ergebnis = font;
    ergebnis.setFamily(QString::fromStdString(neu.name));
    ergebnis.setPointSizeF(neu.groesse);
    return ergebnis;
}

// The controls of the form as the designer placed them; the parts Qt builds
// inside its own widgets (named "qt_...") follow their owner.
bool istSteuerelement(const QWidget* w)
{
    return !w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

std::optional<float> FormSkalieren(QWidget& form, bool groesse, bool schrift, int bildschirmBreite,
                                   const std::string& iniPfad)
{
    const std::optional<float> faktor = SkalierFaktorErmitteln(bildschirmBreite, iniPfad);
    if (!faktor)
        return faktor;
    const float f = *faktor;
    const QString formSchrift = form.font().family();
    if (groesse) {
        // A window's left and top are those of its frame.
        const QRect neu = mal(QRect(form.pos(), form.size()), f);
        form.move(neu.topLeft());
        form.resize(neu.size());
    }
    if (schrift)
        form.setFont(schriftMal(form.font(), formSchrift, f));
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!istSteuerelement(w))
            continue;
        w->setGeometry(mal(w->geometry(), f));
        // A control without a font of its own takes the form's, which has
        // been enlarged already; only fonts of their own are enlarged here.
        if (schrift && w->testAttribute(Qt::WA_SetFont))
            w->setFont(schriftMal(w->font(), formSchrift, f));
    }
    return faktor;
}

std::optional<float> FormSkalieren(QWidget& form, bool groesse, bool schrift)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    const int breite = screen ? screen->geometry().width() : 0;
    return FormSkalieren(form, groesse, schrift, breite, iniDateiPfad());
}

} // namespace zelsap
