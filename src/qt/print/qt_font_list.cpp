/*
 * Maps Windows font names to metric-compatible Liberation faces through one table of four pairs.
 * The same table extends the font list offered to the user and chooses the family a font is
 * actually drawn with.
 */
#include "qt/print/qt_font_list.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <utility>

namespace zelsap {

namespace {

// Faces drawn to the same widths as the fonts they replace.
constexpr std::array<std::pair<const char*, const char*>, 4> Pairs = {{
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
}};

} // namespace

std::string metricCompatibleFace(const std::string& name)
{
    // The comparison is exact and case-sensitive. A name not in the table yields an empty string,
    // which installedFamilyFor reads as "no replacement".
    for (const auto& [original, replacement] : Pairs) {
        if (name == original)
            return replacement;
    }
    return {};
}

std::vector<std::string> QtFontList::fontNames() const
{
    const QStringList families = QFontDatabase::families();
    std::vector<std::string> names;
    for (const QString& family : families) {
        names.push_back(family.toStdString());
        for (const auto& [original, replacement] : Pairs) {
            // The original's name is added right after its replacement. So an installed
            // "Liberation Serif" without "Times New Roman" lists both names, and an installed
            // original is never listed twice.
            if (family == QLatin1String(replacement) && !families.contains(QLatin1String(original)))
                names.emplace_back(original);
        }
    }
    return names;
}

std::string installedFamilyFor(const std::string& name)
{
    const QStringList families = QFontDatabase::families();
    // This is checked first, so an installed Windows font wins over its replacement.
    if (families.contains(QString::fromStdString(name)))
        return name;
    std::string replacement = metricCompatibleFace(name);
    if (!replacement.empty() && families.contains(QString::fromStdString(replacement)))
        return replacement;
    return name;
}

} // namespace zelsap
