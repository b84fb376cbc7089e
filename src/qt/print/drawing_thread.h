#pragma once
// The protocol's pages drawn on a thread of their own, so that a run's data
// work and its drawing share the two cores instead of taking turns on one.
#include "qt/print/page_sink.h"

#include <cstddef>
#include <memory>

namespace zelsap {

// A sink that hands the texts, rules and page breaks of a document to a
// drawing thread, which draws them into `sink` in the order given; they
// wait in a bounded queue, so memory stays flat however long the document.
// The document is begun, finished and discarded on the calling thread,
// once the drawing thread has drawn (or, on discard, dropped) what waits:
// a file is put in place, a job sent or a warning given where the run is.
// A failure of the device while drawing is raised by the next call after
// it (at the latest by finish), as the direct drawing raises it.
// `capacity`: how many drawing commands may wait.
std::unique_ptr<PageSink> drawnOnOwnThread(std::unique_ptr<PageSink> sink, std::size_t capacity = 16384);

} // namespace zelsap
