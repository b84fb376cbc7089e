/*
 * Tests drawnOnOwnThread, which wraps a PageSink so that text, line and newPage reach the device
 * on a separate thread, while begin, finish and discard stay on the caller's thread. ListSink
 * writes every call and its thread id into a Calls record shared with the test under one mutex,
 * and it can be made slow or made to fail. draw produces a long mixed document, and the tests
 * compare the threaded records with a direct run, check that device errors reach the caller, and
 * check that discard drops commands still waiting.
 */
#include "qt/print/drawing_thread.h"

#include "values/runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelsap::test {
namespace {

// Keeps what reaches the device, the thread each call came on, and fails
// from its Nth text on when asked to.
class ListSink : public PageSink {
public:
    // Calls belongs to the test and must outlive the sink. The wrapper owns the ListSink, while
    // the test reads these fields as the drawing thread writes them, so every access goes through
    // the mutex.
    struct Calls {
        std::mutex mutex;
        std::vector<std::string> drawn;     // "T family size bold|text@x,y", "L x1-x2@y", "P"
        std::vector<std::string> document;  // begin, finish, discard
        std::vector<std::thread::id> drawingThreads;
        std::vector<std::thread::id> documentThreads;
        // With failFromText set, the counted texts include the failing call. A value of 1 makes
        // the very first text throw, and every text after the first failure throws too.
        int failFromText = 0; // 0: never
        std::chrono::microseconds slowness{0};
        int texts = 0;
    };

    explicit ListSink(Calls& calls) : c_(calls) {}

    std::string deviceName() const override { return "Liste"; }
    void begin() override { document("begin"); }
    void text(const QFont& font, const QRectF& box, std::string_view text) override
    {
        // The sleep comes before the lock, so a slow device delays the drawing thread without
        // blocking the test's reads.
        std::this_thread::sleep_for(c_.slowness);
        std::lock_guard lock(c_.mutex);
        if (c_.failFromText > 0 && ++c_.texts >= c_.failFromText)
            throw RuntimeError(75, "Gerät weg").markStopsRun();
        drawn("T " + font.family().toStdString() + " " + std::to_string(font.pointSizeF())
              + (font.bold() ? " bold" : "") + (font.kerning() ? " kerning" : "") + "|" + std::string(text) + "@"
              + std::to_string(box.x()) + "," + std::to_string(box.y()));
    }
    void line(double x1, double x2, double y) override
    {
        std::lock_guard lock(c_.mutex);
        drawn("L " + std::to_string(x1) + "-" + std::to_string(x2) + "@" + std::to_string(y));
    }
    void newPage() override
    {
        std::lock_guard lock(c_.mutex);
        drawn("P");
    }
    void finish() override { document("finish"); }
    void discard() override { document("discard"); }

private:
    // drawn assumes its caller already holds the mutex, as text, line and newPage do. document
    // takes the lock itself.
    void drawn(std::string what)
    {
        c_.drawn.push_back(std::move(what));
        c_.drawingThreads.push_back(std::this_thread::get_id());
    }
    void document(const std::string& what)
    {
        std::lock_guard lock(c_.mutex);
        c_.document.push_back(what);
        c_.documentThreads.push_back(std::this_thread::get_id());
    }

    Calls& c_;
};

QFont font(const char* family, double size, bool bold)
{
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    // Kerning is switched off and text() records the flag, so the record would show it if the font
    // reaching the device differed.
    f.setKerning(false);
    return f;
}

// A document of many batches: texts in three fonts, of several lengths and
// with umlauts, rules and page breaks.
void draw(PageSink& sink, int lines)
{
    const QFont fonts[] = {font("Liberation Sans Narrow", 9, false), font("Liberation Sans Narrow", 11, true),
                           font("Liberation Serif", 10, false)};
    sink.begin();
    for (int i = 0; i < lines; ++i) {
        // i = 0 gives "0 Überweisung" at (0, 0) in the 9 pt font, and i = 1 gives "1" in the bold
        // 11 pt font. Every fifth text carries the umlaut.
        sink.text(fonts[i % 3], QRectF(i % 185, i % 270, 0, 0), std::to_string(i) + (i % 5 ? "" : " Überweisung"));
        // With 5000 lines this yields 715 rules (at 0, 7, …, 4998) and 50 page breaks (at 99, 199,
        // …, 4999). No finish is sent; that is left to the caller.
        if (i % 7 == 0)
            sink.line(0, 185, i % 270);
        if (i % 100 == 99)
            sink.newPage();
    }
}

TEST(DrawingThread, DrawsEverythingInOrderOnItsThreadAndTheDocumentOnTheCallers)
{
    ListSink::Calls direct, threaded;
    {
        ListSink sink(direct);
        draw(sink, 5000);
        sink.finish();
    }
    {
        auto sink = drawnOnOwnThread(std::make_unique<ListSink>(threaded), 1024);
        draw(*sink, 5000);
        sink->finish();
        // A second document on the same sink starts over, fonts and all.
        draw(*sink, 10);
        sink->finish();
    }
    // The second document of 10 lines adds 10 texts plus the rules at 0 and 7, hence 12.
    ASSERT_EQ(threaded.drawn.size(), direct.drawn.size() + 12);
    // The first document reaches the device unchanged and in the same order as the direct run.
    EXPECT_TRUE(std::equal(direct.drawn.begin(), direct.drawn.end(), threaded.drawn.begin()));
    EXPECT_EQ(threaded.drawn.back(), direct.drawn[9 + 2]); // text "9" after the rules of 0 and 7
    // The umlaut survives the trip to the drawing thread.
    EXPECT_NE(threaded.drawn[0].find("|0 Überweisung@"), std::string::npos);
    for (const auto id : threaded.drawingThreads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(threaded.document, (std::vector<std::string>{"begin", "finish", "begin", "finish"}));
    for (const auto id : threaded.documentThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(DrawingThread, AFailingDeviceIsRaisedToTheCallerAndNothingIsDrawnAfterIt)
{
    // The device fails on the first text, on one in the middle, and on the second-to-last.
    for (const int failAt : {1, 300, 4999}) {
        SCOPED_TRACE(failAt);
        ListSink::Calls calls;
        calls.failFromText = failAt;
        auto sink = drawnOnOwnThread(std::make_unique<ListSink>(calls), 512);
        int raised = 0;
        try {
            // The error must surface once, from whichever call follows the failure on the drawing
            // thread.
            draw(*sink, 5000);
            sink->finish();
        } catch (const RuntimeError& e) {
            ++raised;
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.stopsRun());
        }
        EXPECT_EQ(raised, 1);
        // Each later call raises it again, as the device itself would.
        EXPECT_THROW(sink->text(QFont(), QRectF(), "x"), RuntimeError);
        EXPECT_THROW(sink->finish(), RuntimeError);
        // discard is still accepted after the failure, and it records "discard" in place of
        // "finish".
        sink->discard();
        std::lock_guard lock(calls.mutex);
        const auto texts = std::count_if(calls.drawn.begin(), calls.drawn.end(),
                                         [](const std::string& d) { return d[0] == 'T'; });
        // Exactly the texts before the failing one are drawn; nothing queued after it reaches the
        // device.
        EXPECT_EQ(texts, failAt - 1);
        EXPECT_EQ(calls.document, (std::vector<std::string>{"begin", "discard"}));
    }
}

TEST(DrawingThread, DiscardDropsWhatWaitsAndASlowDeviceHoldsTheCallerBack)
{
    ListSink::Calls calls;
    // At 200 µs a text, the device is slower than draw produces commands.
    calls.slowness = std::chrono::microseconds(200);
    auto sink = drawnOnOwnThread(std::make_unique<ListSink>(calls), 512);
    const auto drawn = [&] {
        std::lock_guard lock(calls.mutex);
        return calls.drawn.size();
    };
    draw(*sink, 3000);
    // 429 rules fall at 0, 7, …, 2996, and 30 page breaks at 99, 199, …, 2999.
    const std::size_t commands = 3000 + 429 + 30; // texts, rules, page breaks
    // Two batches wait at most, one is being drawn, one is being filled.
    EXPECT_GE(drawn(), commands - 4 * 256);
    sink->discard();
    const std::size_t afterDiscard = drawn();
    EXPECT_LT(afterDiscard, commands);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Twenty milliseconds later the count has not moved, so the discarded commands were dropped
    // rather than drawn late.
    EXPECT_EQ(drawn(), afterDiscard);
    EXPECT_EQ(calls.document, (std::vector<std::string>{"begin", "discard"}));
}

} // namespace
} // namespace zelsap::test
