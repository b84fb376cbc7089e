#pragma once
// A one-line label for a path: where the text is wider than the label, its
// middle gives way ("/srv/hv/…/transfer/wsasap.txt"), so that the start and
// the file name at its end always show; the whole text is its tooltip.
#include <QLabel>

namespace zelsap {

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The text as the label shows it in its present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect textRect() const;
};

} // namespace zelsap
