#pragma once
// What a run needs of its caller: the shared state, the engine and the
// ports through which it asks, yields, prints and shows how far it is.
#include "component/form_port.h"
#include "files/byte_sink.h"

namespace zelsap {

class Engine;
class ErrorReporter;
class FontList;
class MessageBoxPort;
class MwstTabelle;
class OutputPair;
class PrintSurface;
class RunDisplay;
class RunYieldPort;
struct SharedState;

// Callers name every member they set (a designated initialiser): one
// object may serve as several ports.
struct RunPorts {
    SharedState& state;
    Engine& engine;
    MwstTabelle& vat;
    ErrorReporter& errors;
    MessageBoxPort& messages;
    RunYieldPort& yield;
    PrintSurface& printer;
    const FontList& fonts;
    RunDisplay& display;
    ExportForm form = ExportForm::frmZELSAP;
    // Put in front of the SAP file's writes (a test seam); none in use.
    ByteSinkWrapper sapWriter = {};
    // Where a protocol kept as a file waits for the SAP file, to go in
    // place with it; none: the run's own (nothing waits there).
    OutputPair* outputPair = nullptr;
    // The caller's life is this one run (the command line): what was
    // reported since the run was opened counts as reported by the run.
    bool singleRun = false;
};

} // namespace zelsap
