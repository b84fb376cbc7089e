#pragma once
// What the export form shows: captions, colours, visibility, enabled state,
// focus and the default button of its controls. The form logic sends every
// change here; the Qt window applies it, tests record it, the batch host
// ignores it.
#include <cstdint>
#include <map>
#include <string>

namespace zelsap {

enum class Control {
    frmZELSAP, // the form itself (caption)
    inpVonObnr, inpBisObnr, inpVonBenr, inpBisBenr,
    OptZliStandard, optZliMonAusw, optZliPeriodeAusw,
    inpAuswPeriode, inpAuswPeriodeBis, inpAuswPeriodeTxt, inpAuswPeriodeBisTxt,
    cmdMonatAuswahl, cmdVonBisPeriodeAusw,
    chkGesSummeDrucken, chkEuroAusweisen, chkVersandadrDrucken, chkBSSTSeperat, chkLeer, chkZLalsRE,
    cmbPrinter, txt_dateiname, lblEzPfadName, lblAuswMonStatus,
    lblObjNr, lblBeNr, lblAnzEinzelBe,
    cmdOK, cmdBeenden, cmdDruckenAbbrechen, picLatsch, lblPrintRunning,
    cmdOptionen, cmdHilfe, cmdBeStamm, cmdBeAusw, cmdObjAusw, cmdMandStamm, cmdPoStamm,
    // The label of the range fields ("Objekt-Nr"; frmBeSAP sets "Konto-Nr")
    // and the path button, which acts on frmBeSAP only.
    Label7, cmd_pfad,
};

// Windows colour values (0x00BBGGRR) as the form uses them.
namespace color {
inline constexpr std::uint32_t DarkBlue = 0x800000;
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Gray = 0x808080;
inline constexpr std::uint32_t LightGray = 0xE0E0E0;
inline constexpr std::uint32_t LightRed = 0x9080FF;
// System colours: the face and the text of buttons.
inline constexpr std::uint32_t Button = 0x8000000F;
inline constexpr std::uint32_t Schaltflaechentext = 0x80000012;
} // namespace farbe

class ExportFormView {
public:
    virtual ~ExportFormView() = default;
    virtual void setCaption(Control control, const std::string& text) = 0;
    virtual void setVisible(Control control, bool visible) = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    virtual void setColours(Control control, std::uint32_t back, std::uint32_t fore) = 0;
    virtual void setFocus(Control control) = 0;
    virtual void setDefault(Control control) = 0;
    // The value of a check box (0, 1) or an option button (1 selected).
    virtual void setValue(Control control, int value) = 0;
    // Repaints the control at once (labels updated during a run).
    virtual void refresh(Control control) = 0;
    // 0 default, 11 hourglass.
    virtual void setMousePointer(int pointer) = 0;
};

// A form without a window: shows nothing.
class SilentExportFormView : public ExportFormView {
public:
    void setCaption(Control, const std::string&) override {}
    void setVisible(Control, bool) override {}
    void setEnabled(Control, bool) override {}
    void setColours(Control, std::uint32_t, std::uint32_t) override {}
    void setFocus(Control) override {}
    void setDefault(Control) override {}
    void setValue(Control, int) override {}
    void refresh(Control) override {}
    void setMousePointer(int) override {}
};

// Keeps the latest state of every control, for tests. Holds one entry per
// control, so a long run does not make it grow.
class RecordingExportFormView : public ExportFormView {
public:
    struct State {
        std::string caption;
        bool visible = true;
        bool enabled = true;
        std::uint32_t back = 0;
        std::uint32_t fore = 0;
        int value = 0;
    };

    void setCaption(Control control, const std::string& text) override { controls_[control].caption = text; }
    void setVisible(Control control, bool visible) override { controls_[control].visible = visible; }
    void setEnabled(Control control, bool enabled) override { controls_[control].enabled = enabled; }
    void setColours(Control control, std::uint32_t back, std::uint32_t fore) override
    {
        controls_[control].back = back;
        controls_[control].fore = fore;
    }
    void setFocus(Control control) override { focus = control; }
    void setDefault(Control control) override { defaultButton = control; }
    void setValue(Control control, int value) override { controls_[control].value = value; }
    void refresh(Control) override { ++refreshes; }
    void setMousePointer(int pointer) override { mousePointer = pointer; }

    const State& state(Control control) { return controls_[control]; }
    std::string caption(Control control) { return controls_[control].caption; }
    bool visible(Control control) { return controls_[control].visible; }

    Control focus = Control::inpVonObnr;
    Control defaultButton = Control::cmdOK;
    int mousePointer = 0;
    long refreshes = 0;

private:
    std::map<Control, State> controls_;
};

} // namespace zelsap
