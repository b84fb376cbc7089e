#include "qt/widgets/printer_list.h"

#include "values/runtime_error.h"

#include <QComboBox>

namespace zelsap {
namespace {
constexpr std::int32_t InvalidPropertyValue = 380;
constexpr std::int32_t InvalidPropertyArrayIndex = 381;
} // namespace

void DruckerListe::pruefen(int index) const
{
    if (index < 0 || index >= box_.count())
        throw RuntimeError(InvalidPropertyArrayIndex, "Ungültiger Index für Eigenschaftenfeld");
}

void DruckerListe::AddItem(const std::string& text)
{
    box_.addItem(QString::fromStdString(text), 0);
    newIndex_ = box_.count() - 1;
}

int DruckerListe::ListCount() const { return box_.count(); }

std::string DruckerListe::List(int index) const
{
    if (index < 0 || index >= box_.count())
        return {};
    return box_.itemText(index).toStdString();
}

std::int32_t DruckerListe::ItemData(int index) const
{
    pruefen(index);
    return box_.itemData(index).toInt();
}

void DruckerListe::setItemData(int index, std::int32_t data)
{
    pruefen(index);
    box_.setItemData(index, data);
}

int DruckerListe::ListIndex() const { return box_.currentIndex(); }

void DruckerListe::setListIndex(int index)
{
    if (index < -1 || index >= box_.count())
        throw RuntimeError(InvalidPropertyValue, "Ungültiger Eigenschaftswert");
    box_.setCurrentIndex(index);
}

std::string DruckerListe::Text() const
{
    return (box_.currentIndex() < 0 ? box_.placeholderText() : box_.currentText()).toStdString();
}

void DruckerListe::setText(const std::string& text)
{
    const QString t = QString::fromStdString(text);
    box_.setCurrentIndex(box_.findText(t, Qt::MatchExactly));
    box_.setPlaceholderText(box_.currentIndex() < 0 ? t : QString());
}

} // namespace zelsap
