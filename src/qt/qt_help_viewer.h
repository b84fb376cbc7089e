#pragma once
// Shows the help page in the program's own help window (HelpWindow), so
// that F1 works on a workstation without a browser; a file the window
// cannot show (a PDF) goes to the desktop's viewer for its kind.
#include "qt/help_window.h"
#include "ui/help_viewer.h"

#include <QPointer>

namespace zelsap {

class QtHelpViewer : public HelpViewer {
public:
    ~QtHelpViewer() override;
    // The context is a number of the host's help-context table; the page
    // is shown at its anchor "kontext-<number>" where it has one, else at
    // its start. One window per owner: the second F1 brings it up again.
    void open(const std::string& helpFile, std::int32_t context) override;
    // The window last opened, while it is open.
    HelpWindow* window() const { return window_; }

private:
    QPointer<HelpWindow> window_;
};

} // namespace zelsap
