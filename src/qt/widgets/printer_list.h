#pragma once
// The printer box cmbPrinter as the printer procedures see it, on a Qt
// combo box. A name that is not among the entries shows as the box's
// placeholder, as the original's editable box showed any text.
#include "protocol/printer_selection.h"

class QComboBox;

namespace zelsap {

class PrinterList : public PrinterComboBox {
public:
    explicit PrinterList(QComboBox& box) : box_(box) {}

    void AddItem(const std::string& text) override;
    int ListCount() const override;
    std::string List(int index) const override;
    int NewIndex() const override { return newIndex_; }
    std::int32_t ItemData(int index) const override;
    void setItemData(int index, std::int32_t data) override;
    int ListIndex() const override;
    void setListIndex(int index) override;
    std::string Text() const override;
    void setText(const std::string& text) override;

private:
    void check(int index) const;

    QComboBox& box_;
    int newIndex_ = -1;
};

} // namespace zelsap
