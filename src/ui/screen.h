#pragma once
// The screen the forms are shown on, in pixels, and its mouse pointer.
#include <vector>

namespace zelsap {

class ScreenPort {
public:
    virtual ~ScreenPort() = default;
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
    // 0 default, 11 hourglass, as the system numbers its pointers.
    virtual void setMousePointer(int pointer) = 0;
};

// For batch runs and tests: a screen of a given size that keeps the
// pointers it was given.
class FixedScreen : public ScreenPort {
public:
    FixedScreen(int width, int height) : width_(width), height_(height) {}
    int widthPixels() const override { return width_; }
    int heightPixels() const override { return height_; }
    void setMousePointer(int pointer) override { pointers.push_back(pointer); }
    std::vector<int> pointers;

private:
    int width_;
    int height_;
};

} // namespace zelsap
