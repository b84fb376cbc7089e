#pragma once
// The protocol PDF of a batch run lies beside the SAP file, whose folder
// the export form knows only once it has loaded (setting 350 on the
// account form): the file is named when the document begins.
#include "qt/print/page_sink.h"

#include <functional>
#include <memory>
#include <string>

namespace zelsap::app {

class PdfNamedAtBegin : public PageSink {
public:
    // `pairOf`: where the finished document waits for the SAP file.
    PdfNamedAtBegin(std::function<std::string()> path, ByteSinkWrapper writer, OutputPair& pairOf)
        : path_(std::move(path)), writer_(std::move(writer)), pair_(pairOf) {}

    std::string deviceName() const override { return path_(); }
    std::string outputFile() const override { return path_(); }
    void begin() override
    {
        inner_ = makePdfSink(path_(), writer_, &pair_);
        inner_->begin();
    }
    void text(const QFont& font, const QRectF& boxMm, std::string_view text) override { inner_->text(font, boxMm, text); }
    void line(double x1Mm, double x2Mm, double yMm) override { inner_->line(x1Mm, x2Mm, yMm); }
    void newPage() override { inner_->newPage(); }
    void finish() override
    {
        if (inner_)
            inner_->finish();
    }
    void discard() override
    {
        if (inner_)
            inner_->discard();
    }

private:
    std::function<std::string()> path_;
    ByteSinkWrapper writer_;
    OutputPair& pair_;
    std::unique_ptr<PageSink> inner_;
};

} // namespace zelsap::app
