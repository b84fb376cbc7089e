#pragma once
// The scale factor of FormSkalieren: users with large screens can have every
// form enlarged, switched on and stepped by per-user INI settings.
#include <optional>
#include <string>

namespace zelsap {

// BildschirmAufloesung's text, for example "1024 X 768".
std::string BildschirmAufloesungText(int width, int height);

// The factor for a screen `bildschirmBreite` pixels wide and the INI values
// "Skalieren" (Section1) and "SkFaktor" (Section2); nullopt when the form is
// not to be scaled. An 800-pixel screen and a switch that is empty or "0"
// never scale; "SkFaktor" "10" gives 2.0; otherwise the step k is corrected
// for the screen width and the factor is the number written "1," followed
// by k (k = 2 gives 1.2, k = 25 gives 1.25, k = 10 gives 2.0).
std::optional<float> ComputeSkalierFaktor(int bildschirmBreite, const std::string& scaling,
                                            const std::string& skFactor);

// Reads the two values from the INI file at `iniPath` and computes the factor.
std::optional<float> FindSkalierFaktor(int bildschirmBreite, const std::string& iniPath);

// The factor, at most `factor`, at which a form of `width` × `height` pixels
// with a window frame of `frameWidth` × `frameHeight` still fits into an
// area of `areaWidth` × `areaHeight`: a form never grows beyond the
// screen. Never below 1: a form too large already keeps its design size.
float LimitSkalierFaktor(float factor, int width, int height, int frameWidth, int frameHeight,
                             int areaWidth, int areaHeight);

struct Font {
    std::string name;
    double size = 0;
};

// A control's font after scaling: "Small Fonts" cannot be enlarged, so such
// a control takes the form's font name first; the size is multiplied either way.
Font scaledFont(const Font& font, const std::string& formFontName, float factor);

} // namespace zelsap
