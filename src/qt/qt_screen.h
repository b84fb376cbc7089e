#pragma once
// The application's primary screen: its size, the area windows may take,
// and the mouse pointer over it.
#include "ui/screen.h"

namespace zelsap {

class QtScreen : public ScreenPort {
public:
    ~QtScreen() override { setMousePointer(0); }
    int widthPixels() const override;
    int heightPixels() const override;
    ScreenArea availableArea() const override;
    void setMousePointer(int pointer) override;

private:
    bool hourglass_ = false;
};

} // namespace zelsap
