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

std::string BildschirmAufloesungText(int width, int height)
{
    return std::to_string(width) + " X " + std::to_string(height);
}

std::optional<float> ComputeSkalierFaktor(int bildschirmBreite, const std::string& scaling,
                                            const std::string& skFactor)
{
    if (bildschirmBreite == 800 || scaling.empty() || scaling == "0")
        return std::nullopt;
    if (skFactor == "10")
        return 2.0f;
    // A step that cannot be read, or a negative one, leaves the form as
    // designed rather than multiplying it by a factor of 0.
    const std::optional<double> step = stepValue(skFactor);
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

float LimitSkalierFaktor(float factor, int width, int height, int frameWidth, int frameHeight,
                             int areaWidth, int areaHeight)
{
    if (width <= 0 || height <= 0)
        return factor;
    const double fits = std::min(static_cast<double>(areaWidth - frameWidth) / width,
                                  static_cast<double>(areaHeight - frameHeight) / height);
    if (fits >= factor)
        return factor;
    // Rounded down to hundredths, so that the rounded pixels fit too.
    return static_cast<float>(std::max(1.0, std::floor(fits * 100) / 100));
}

Font scaledFont(const Font& font, const std::string& formFontName, float factor)
{
    Font out = font;
    if (out.name == "Small Fonts")
        out.name = formFontName;
    out.size = font.size * static_cast<double>(factor);
    return out;
}

std::optional<float> FindSkalierFaktor(int bildschirmBreite, const std::string& iniPath)
{
    if (bildschirmBreite == 800)
        return std::nullopt;
    return ComputeSkalierFaktor(bildschirmBreite, IniLesen(iniPath, "Section1", "Skalieren"),
                                  IniLesen(iniPath, "Section2", "SkFaktor"));
}

} // namespace zelsap
