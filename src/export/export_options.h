#pragma once
// What one export without a window is asked to do, and the run options
// those wishes make of what the opened run starts from.
#include "component/form_port.h"
#include "component/shared_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelsap {

class ExportRun;
struct RunOptions;

struct ExportOptions {
    std::string db;
    // frmBeSAP selects by account numbers and writes into its own folder.
    ExportForm form = ExportForm::frmZELSAP;
    // The range: object numbers, or account numbers on the account form.
    std::string fromObject = "0";
    std::string toObject = "99999";
    enum class Mode { Standard, Month, Period } mode = Mode::Standard;
    std::string monthFrom;  // MM.JJ
    std::string monthTo;  // MM.JJ (period mode)
    std::string statusMonth; // MM.YYYY; empty: the client's status month
    std::string file;     // empty: the form's own file name
    // The account form's folder, chosen as with its path button; empty:
    // the folder of setting 350.
    std::string outputFolder;
    std::string pdf;       // empty: beside the SAP file
    // A printer instead of a PDF: a queue name (any case) or "default".
    std::optional<std::string> printer;
    bool answerYes = true;
    std::int32_t workstation = 1;
    // Progress on standard error while the run lasts (--quiet: none).
    bool progress = true;
    // A trial run: counts and prints, writes nothing but its protocol.
    bool trialRun = false;
    // The last protocol page "Kontrollsummen".
    bool controlTotals = false;
    // Check boxes of the protocol; unset keeps the stored setting.
    std::optional<bool> grandTotals, euro, shippingAddress, bsst, leer, postenNr, invoiceDuplicate;
};

// A client on a server has no folder of its own: frmZELSAP writes into the
// local folder of the shared state, which the options' folder sets before
// the form loads. Every other form takes that folder from its path
// button's question once loaded. Returns whether the folder went into the
// shared state.
bool presetOutputFolder(const ExportOptions& options, ExportForm form, SharedState& state);

// The options of the run: those the opened run starts from (`defaults`,
// see ExportRun::open), changed as the wishes say. The account form's
// folder is taken as its path button takes it, unless presetOutputFolder
// took it (`folderPreset`); settings the wishes change are stored by the
// run when it starts for real.
RunOptions exportRunOptions(const ExportOptions& options, RunOptions defaults, ExportRun& run, SharedState& state,
                            bool folderPreset);

} // namespace zelsap
