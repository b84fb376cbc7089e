#include "values/form_skalieren.h"

#include "values/ini_lesen.h"
#include "values/number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelsap {
namespace {

// "SkFaktor" as a number, with a decimal comma or point; nullopt for text
// that is no number.
std::optional<double> stepValue(const std::string& text)
{
    if (text.empty())
        return 0.0; // an empty step reads as 0
    std::string normal = text;
    for (char& c : normal)
        if (c == ',')
            c = '.';
    return textToDouble(normal);
}

} // namespace

std::string BildschirmAufloesungText(int breite, int hoehe)
{
    return std::to_string(breite) + " X " + std::to_string(hoehe);
}

std::optional<float> ComputeSkalierFaktor(int bildschirmBreite, const std::string& skalieren,
                                            const std::string& skFaktor)
{
    if (bildschirmBreite == 800 || skalieren.empty() || skalieren == "0")
        return std::nullopt;
    if (skFaktor == "10")
        return 2.0f;
    // A step that cannot be read, or a negative one, leaves the form as
    // designed rather than multiplying it by a factor of 0.
    const std::optional<double> step = stepValue(skFaktor);
    if (!step || *step < 0)
        return std::nullopt;
    double k = *step;
    if (bildschirmBreite == 1024)
        k = k * 10 / 3;
    else if (bildschirmBreite == 1280)
        k = k * 10 / 5;
    else if (bildschirmBreite > 1280)
        k = k * 10 / 8;
    // "1," followed by k only reads as a number for a whole k. A corrected
    // step with a fraction (1 on a 1024-pixel screen gives 3.33) is rounded
    // to the nearest whole step, so every factor is one a whole step gives
    // too and neighbouring settings stay in order (3.33 -> 1.3, 6.67 -> 1.7).
    const long long whole = std::llround(k);
    if (whole == 10)
        return 2.0f;
    double scale = 10;
    while (scale <= static_cast<double>(whole))
        scale *= 10;
    return static_cast<float>(1.0 + static_cast<double>(whole) / scale);
}

float LimitSkalierFaktor(float faktor, int breite, int hoehe, int rahmenBreite, int rahmenHoehe,
                             int flaecheBreite, int flaecheHoehe)
{
    if (breite <= 0 || hoehe <= 0)
        return faktor;
    const double passt = std::min(static_cast<double>(flaecheBreite - rahmenBreite) / breite,
                                  static_cast<double>(flaecheHoehe - rahmenHoehe) / hoehe);
    if (passt >= faktor)
        return faktor;
    // Rounded down to hundredths, so that the rounded pixels fit too.
    return static_cast<float>(std::max(1.0, std::floor(passt * 100) / 100));
}

Font scaledFont(const Font& schrift, const std::string& formSchriftName, float faktor)
{
    Font out = schrift;
    if (out.name == "Small Fonts")
        out.name = formSchriftName;
    out.groesse = schrift.groesse * static_cast<double>(faktor);
    return out;
}

std::optional<float> FindSkalierFaktor(int bildschirmBreite, const std::string& iniPfad)
{
    if (bildschirmBreite == 800)
        return std::nullopt;
    return ComputeSkalierFaktor(bildschirmBreite, IniLesen(iniPfad, "Section1", "Skalieren"),
                                  IniLesen(iniPfad, "Section2", "SkFaktor"));
}

} // namespace zelsap
