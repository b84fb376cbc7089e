#pragma once
// The month field of the forms and dialogs: a line edit for "MM.JJ" with at
// most 7 characters. Empty or "0" means nothing was entered; the value
// converts to the first day of the month typed. Its background is the
// button face, as the host's masked fields have it.
#include <QLineEdit>

// moc (Qt 6.4) cannot parse the C++20 library headers that date.h brings.
#ifndef Q_MOC_RUN
#include "values/date.h"
#endif

#include <optional>
#include <string>

namespace zelsap {

class InputFeld : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int MaxChars = 7;

    explicit InputFeld(QWidget* parent = nullptr);

    // The month as typed, with the dot put in where only the digits of
    // "MMJJ" or "MMJJJJ" were typed ("" or "0" when nothing was entered).
    std::string value() const;
    void setValue(const std::string& text);
    // Clears the field (the value 0).
    void empty() { clear(); }
    bool isEmpty() const;
    // The first day of the month typed; nullopt when it is no month.
    std::optional<Date> date() const;
};

// "0124" -> "01.24", "012024" -> "01.2024"; any other text unchanged.
std::string MonthWithDot(const std::string& text);

} // namespace zelsap
