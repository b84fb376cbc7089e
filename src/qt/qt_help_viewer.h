#pragma once
// Opens the help file with the desktop's viewer for its kind (a browser
// for HTML, a PDF viewer for PDF).
#include "ui/help_viewer.h"

namespace zelsap {

class QtHelpViewer : public HelpViewer {
public:
    // The context is a number of the host's help-context table; a desktop
    // viewer has no notion of it, so an HTML page gets it as its anchor
    // ("#kontext-30") and any other file opens at its start.
    void open(const std::string& helpFile, std::int32_t context) override;
};

} // namespace zelsap
