#pragma once
// What a run shows while it lasts: that it runs, where it is and how many
// units it printed. The export form shows it on its controls; a run
// without a window shows nothing.
#include <cstdint>
#include <string>

namespace zelsap {

class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    // The run begins its objects: the form switches into run mode.
    virtual void runStarts() = 0;
    // The run is over or stopped: the form's buttons come back.
    virtual void runEnds() = 0;
    // The object and unit being exported ("" while none).
    virtual void position(const std::string& object, const std::string& unit) = 0;
    // The units printed so far.
    virtual void printedUnits(std::int32_t count) = 0;
    // The mouse pointer back to the default.
    virtual void normalPointer() = 0;
};

class SilentRunDisplay : public RunDisplay {
public:
    void runStarts() override {}
    void runEnds() override {}
    void position(const std::string&, const std::string&) override {}
    void printedUnits(std::int32_t) override {}
    void normalPointer() override {}
};

} // namespace zelsap
