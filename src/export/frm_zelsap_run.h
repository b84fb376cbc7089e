#pragma once
// The export form's controls while a run lasts: the form in run mode and
// back (VerarbeitungStart, VerarbeitungEnde), where the run is, how many
// units it printed, and once it is over how it ended.
#include "export/run_display.h"

#include <cstdint>
#include <string>

namespace zelsap {

class ExportFormView;
struct RunOutcome;

class FormRunDisplay : public RunDisplay {
public:
    explicit FormRunDisplay(ExportFormView& view) : view_(view) {}

    void runStarts() override { VerarbeitungStart(); }
    void runEnds() override { VerarbeitungEnde(); }
    void position(const std::string& object, const std::string& unit) override;
    void printedUnits(std::int32_t count) override;
    void normalPointer() override { MauszeigerNormal(); }
    void MauszeigerNormal();
    // Once a run is over the progress label says how it ended, in the words
    // of the closing message.
    void showOutcome(const RunOutcome& outcome);

private:
    void VerarbeitungStart();
    void VerarbeitungEnde();

    ExportFormView& view_;
};

} // namespace zelsap
