#pragma once
// The progress picture of a running export (picLatsch): footprints that
// walk across while the run goes on, so the clerk sees the form is alive
// even when a unit takes long.
#include <QBasicTimer>
#include <QWidget>

namespace zelsap {

class RunPicture : public QWidget {
    Q_OBJECT
public:
    explicit RunPicture(QWidget* parent = nullptr);

    // The step of the walk now shown; moves on with every tick while visible.
    int step() const { return step_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int step_ = 0;
};

} // namespace zelsap
