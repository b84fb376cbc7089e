/*
 * Wraps another surface, passing each call through and appending a record of every text, rule,
 * page end and document end. Each record is tagged with the page it fell on.
 */
#include "protocol/recording_surface.h"

#include "values/runtime_error.h"

#include <utility>

namespace zelsap {

std::vector<RecordedOperation> RecordingSurface::texts() const
{
    std::vector<RecordedOperation> result;
    for (const auto& op : operations_) {
        if (op.kind == RecordedOperation::Kind::Text)
            result.push_back(op);
    }
    return result;
}

std::vector<RecordedOperation> RecordingSurface::printedTexts() const
{
    std::vector<RecordedOperation> result;
    for (const auto& op : operations_) {
        // An empty text only ends a line, so it is left out here.
        if (op.kind == RecordedOperation::Kind::Text && !op.text.empty())
            result.push_back(op);
    }
    return result;
}

const RecordedOperation& RecordingSurface::find(const std::string& text) const
{
    for (const auto& op : operations_) {
        if (op.kind == RecordedOperation::Kind::Text && op.text == text)
            return op;
    }
    throw RuntimeError(vb_error::InvalidProcedureCall, "Text nicht gedruckt: " + text);
}

void RecordingSurface::print(const std::string& text, LineEnd end)
{
    RecordedOperation op;
    op.kind = RecordedOperation::Kind::Text;
    op.text = text;
    // Position, width and font are read before the inner print, because that print moves CurrentX
    // or CurrentY.
    op.x = inner_.currentX();
    op.y = inner_.currentY();
    // An empty text gets width 0 without being measured.
    op.width = text.empty() ? 0.0 : inner_.textWidth(text);
    op.endsLine = end == LineEnd::EndLine;
    op.fontName = inner_.fontName();
    op.fontSize = inner_.fontSize();
    op.bold = inner_.fontBold();
    op.underline = inner_.fontUnderline();
    inner_.print(text, end);
    record(std::move(op));
}

void RecordingSurface::line(double x1, double x2, double y)
{
    // The operation is recorded only after the inner surface has carried it out, so one that
    // throws leaves no record.
    inner_.line(x1, x2, y);
    RecordedOperation op;
    op.kind = RecordedOperation::Kind::Line;
    op.x = x1;
    op.x2 = x2;
    op.y = y;
    record(std::move(op));
}

void RecordingSurface::newPage()
{
    inner_.newPage();
    RecordedOperation op;
    op.kind = RecordedOperation::Kind::NewPage;
    record(std::move(op));
    // The NewPage record keeps the number of the page it ends; only later operations get the next
    // number.
    ++page_;
}

void RecordingSurface::endDoc()
{
    inner_.endDoc();
    RecordedOperation op;
    op.kind = RecordedOperation::Kind::EndDoc;
    record(std::move(op));
    // A new document starts counting at page 1 again.
    page_ = 1;
}

void RecordingSurface::killDoc()
{
    inner_.killDoc();
    RecordedOperation op;
    op.kind = RecordedOperation::Kind::KillDoc;
    record(std::move(op));
    page_ = 1;
}

void RecordingSurface::record(RecordedOperation op)
{
    op.page = page_;
    operations_.push_back(std::move(op));
}

} // namespace zelsap
