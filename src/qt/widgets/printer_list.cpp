/*
 * Adapts a QComboBox to the PrinterComboBox interface. Out-of-range indices raise error 381 in
 * ItemData and setItemData and error 380 in setListIndex, while List returns "" for them. A text
 * that matches no item clears the selection and is shown as the placeholder, which Text then reads
 * back.
 */
#include "qt/widgets/printer_list.h"

#include "values/runtime_error.h"

#include <QComboBox>

namespace zelsap {
namespace {
constexpr std::int32_t InvalidPropertyValue = 380;
constexpr std::int32_t InvalidPropertyArrayIndex = 381;
} // namespace

void PrinterList::check(int index) const
{
    if (index < 0 || index >= box_.count())
        throw RuntimeError(InvalidPropertyArrayIndex, "Ungültiger Index für Eigenschaftenfeld");
}

void PrinterList::AddItem(const std::string& text)
{
    // Each new item starts with item data 0. addItem appends, so NewIndex is always the last
    // position.
    box_.addItem(QString::fromStdString(text), 0);
    newIndex_ = box_.count() - 1;
}

int PrinterList::ListCount() const { return box_.count(); }

std::string PrinterList::List(int index) const
{
    if (index < 0 || index >= box_.count())
        return {};
    return box_.itemText(index).toStdString();
}

std::int32_t PrinterList::ItemData(int index) const
{
    check(index);
    return box_.itemData(index).toInt();
}

void PrinterList::setItemData(int index, std::int32_t data)
{
    check(index);
    box_.setItemData(index, data);
}

int PrinterList::ListIndex() const { return box_.currentIndex(); }

void PrinterList::setListIndex(int index)
{
    // -1 is accepted here and clears the selection.
    if (index < -1 || index >= box_.count())
        throw RuntimeError(InvalidPropertyValue, "Ungültiger Eigenschaftswert");
    box_.setCurrentIndex(index);
}

std::string PrinterList::Text() const
{
    // With no selection, the placeholder stands in for the text, so a name passed to setText that
    // matched no item reads back unchanged.
    return (box_.currentIndex() < 0 ? box_.placeholderText() : box_.currentText()).toStdString();
}

void PrinterList::setText(const std::string& text)
{
    const QString t = QString::fromStdString(text);
    // findText returns -1 when no item matches exactly, which clears the selection. The
    // placeholder then holds the text; on a match it is cleared.
    box_.setCurrentIndex(box_.findText(t, Qt::MatchExactly));
    box_.setPlaceholderText(box_.currentIndex() < 0 ? t : QString());
}

} // namespace zelsap
