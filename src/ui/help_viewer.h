#pragma once
// Opens the application's help file (HTML or PDF) at a help context.
#include <cstdint>
#include <string>
#include <vector>

namespace zelsap {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void open(const std::string& helpFile, std::int32_t context) = 0;
};

// For batch runs and tests: remembers what would have been opened.
class RecordingHelpViewer : public HelpViewer {
public:
    struct Opened {
        std::string helpFile;
        std::int32_t context;
    };
    void open(const std::string& helpFile, std::int32_t context) override { opened.push_back({helpFile, context}); }
    std::vector<Opened> opened;
};

} // namespace zelsap
