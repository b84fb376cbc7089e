#pragma once
// The window of the selection program: the client's objects, units or
// accounts in a list with a search field. Return or a double click takes the marked row,
// Esc leaves without a choice; the arrow keys move through the list while
// the search field has the focus.
#include "data/selection_list.h"

#include <QDialog>

#include <memory>
#include <vector>

class QSortFilterProxyModel;
class QStandardItemModel;

namespace Ui {
class SelectionWindow;
}

namespace zelsap {

class SelectionWindow : public QDialog {
public:
    SelectionWindow(SelectionKind art, const std::vector<SelectionRow>& lines, QWidget* owner = nullptr);
    ~SelectionWindow() override;

    // The row taken; object 0 when the window was left without a choice.
    SelectionResult selection() const { return selection_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void filter(const QString& text);
    void commit();
    void chooseLine(int line);

    std::unique_ptr<Ui::SelectionWindow> ui_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* filter_;
    SelectionResult selection_;
};

} // namespace zelsap
