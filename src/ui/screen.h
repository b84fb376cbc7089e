#pragma once
// The screen the forms are shown on, in pixels, and its mouse pointer.
#include <vector>

namespace zelsap {

// The part of the screen windows may take: without panels and docks.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class ScreenPort {
public:
    virtual ~ScreenPort() = default;
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
    virtual ScreenArea availableArea() const { return {0, 0, widthPixels(), heightPixels()}; }
    // 0 default, 11 hourglass, as the system numbers its pointers.
    virtual void setMousePointer(int pointer) = 0;
};

// For batch runs and tests: a screen of a given size that keeps the
// pointers it was given.
class FixedScreen : public ScreenPort {
public:
    FixedScreen(int width, int height) : FixedScreen(width, height, {0, 0, width, height}) {}
    FixedScreen(int width, int height, ScreenArea available) : width_(width), height_(height), available_(available) {}
    int widthPixels() const override { return width_; }
    int heightPixels() const override { return height_; }
    ScreenArea availableArea() const override { return available_; }
    void setMousePointer(int pointer) override { pointers.push_back(pointer); }
    std::vector<int> pointers;

private:
    int width_;
    int height_;
    ScreenArea available_;
};

} // namespace zelsap
