/*
 * Implements the month field. Input is limited to digits and dots, up to MaxChars characters. The
 * value is normalised by MonthWithDot before the shared month-field rules decide whether it is
 * empty and which date it gives.
 */
#include "qt/widgets/input_feld.h"

#include "dialogs/month_field.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <cctype>

namespace zelsap {

std::string MonthWithDot(const std::string& text)
{
    const bool onlyDigits = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    // Only texts made entirely of digits and exactly 4 or 6 characters long get a dot. "124" and
    // "01.24" pass unchanged, and "" stays "" because its size is 0.
    if (!onlyDigits || (text.size() != 4 && text.size() != 6))
        return text;
    return text.substr(0, 2) + "." + text.substr(2);
}

InputFeld::InputFeld(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(MaxChars);
    // A month period: digits and the dot, no sign, no thousands separator.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    QPalette colors = palette();
    colors.setColor(QPalette::Base, colors.color(QPalette::Button));
    setPalette(colors);
}

// The text is trimmed first, so " 0124 " also becomes "01.24".
std::string InputFeld::value() const { return MonthWithDot(text().trimmed().toStdString()); }

void InputFeld::setValue(const std::string& text) { setText(QString::fromStdString(text)); }

bool InputFeld::isEmpty() const { return monthFieldEmpty(value()); }

std::optional<Date> InputFeld::date() const { return monthFieldDate(value()); }

} // namespace zelsap
