#include "protocol/printer_selection.h"

#include "values/runtime_error.h"

namespace zelsap {

namespace {
constexpr std::int32_t InvalidPropertyValue = 380;
constexpr std::int32_t InvalidPropertyArrayIndex = 381;
} // namespace

void PlainPrinterComboBox::AddItem(const std::string& text)
{
    entries_.push_back({text, 0});
    newIndex_ = static_cast<int>(entries_.size()) - 1;
}

const PlainPrinterComboBox::Entry& PlainPrinterComboBox::entry(int index) const
{
    if (index < 0 || index >= ListCount())
        throw RuntimeError(InvalidPropertyArrayIndex, "Ungültiger Index für Eigenschaftenfeld");
    return entries_[static_cast<std::size_t>(index)];
}

std::string PlainPrinterComboBox::List(int index) const
{
    // Reading past the list gives an empty text, as the combo box does.
    if (index < 0 || index >= ListCount())
        return {};
    return entries_[static_cast<std::size_t>(index)].text;
}

std::int32_t PlainPrinterComboBox::ItemData(int index) const { return entry(index).itemData; }

void PlainPrinterComboBox::setItemData(int index, std::int32_t data)
{
    entry(index);
    entries_[static_cast<std::size_t>(index)].itemData = data;
}

void PlainPrinterComboBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        throw RuntimeError(InvalidPropertyValue, "Ungültiger Eigenschaftswert");
    listIndex_ = index;
    text_ = index < 0 ? std::string() : entries_[static_cast<std::size_t>(index)].text;
}

void PlainPrinterComboBox::setText(const std::string& text)
{
    // An editable combo box: the text need not be one of the entries; when
    // it is, that entry becomes the chosen one.
    text_ = text;
    listIndex_ = -1;
    for (int i = 0; i < ListCount(); ++i) {
        if (entries_[static_cast<std::size_t>(i)].text == text) {
            listIndex_ = i;
            break;
        }
    }
}

} // namespace zelsap
