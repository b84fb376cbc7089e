#pragma once
// One export without a window, as the export form runs it after
// ZELSAP_Aufruf (or BeSAP_Aufruf for the account form): shared by
// "zelsap export" and "zelsap demo".
#include "common/currency.h"
#include "common/variant.h"
#include "component/form_port.h"
#include "export/run_outcome.h"
#include "payroll/control_totals.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QGuiApplication;

namespace zelsap::app {

struct ExportOptions {
    std::string db;
    // frmBeSAP selects by account numbers and writes into its own folder.
    ExportForm formular = ExportForm::frmZELSAP;
    // The range: object numbers, or account numbers on the account form.
    std::string vonObjekt = "0";
    std::string bisObjekt = "99999";
    enum class Modus { Standard, Monat, Periode } modus = Modus::Standard;
    std::string monatVon;  // MM.JJ
    std::string monatBis;  // MM.JJ (period mode)
    std::string statusMonat; // MM.YYYY; empty: the client's status month
    std::string datei;     // empty: the form's own file name
    // The account form's folder, chosen as with its path button; empty:
    // the folder of setting 350.
    std::string ausgabeOrdner;
    std::string pdf;       // empty: beside the SAP file
    // A printer instead of a PDF: a queue name (any case) or "default".
    std::optional<std::string> drucker;
    bool antwortJa = true;
    std::int32_t arbeitsplatz = 1;
    // Progress on standard error while the run lasts (--quiet: none).
    bool progress = true;
    // A trial run: counts and prints, writes nothing but its protocol.
    bool probelauf = false;
    // The last protocol page "Kontrollsummen".
    bool controlTotals = false;
    // Check boxes of the protocol; unset keeps the stored setting.
    std::optional<bool> gesamtSummen, euro, versandadresse, bsst, leer, postenNr, rechnungsDuplikat;
};

struct ExportResult {
    std::string sapPfad;
    std::string protokollPfad; // empty when no protocol file was written
    std::string druckAuftrag;  // "Drucker NAME, Auftrag NAME-ID" when a printer took the protocol
    bool protokollFehlgeschlagen = false; // the protocol could not be finished or printed
    std::int64_t saetze = 0;
    Currency summe;
    ControlTotals controlTotals;
    std::int64_t findings = 0; // of the plausibility check of the selection
    RunOutcome outcome;
    // The difference to the last finished run of the SAP file, one line; empty when there was none.
    std::string vergleich;
};

// The exit status of zelsap export for how the run ended: 0 finished and
// wrote everything, 3 finished but left records out or reported errors,
// 1 did not start, was stopped or failed.
int exitStatus(const RunOutcome& outcome);

// The Qt application a batch run draws its protocol with; without a
// display it renders offscreen.
class BatchQtApplication {
public:
    BatchQtApplication();
    ~BatchQtApplication();
    BatchQtApplication(const BatchQtApplication&) = delete;
    BatchQtApplication& operator=(const BatchQtApplication&) = delete;

private:
    // Qt keeps a reference to the argument count for the application's life.
    int argc_ = 1;
    char name_[7] = "zelsap";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// The call parameters a host hands the component for a client database:
// 0 its absolute path, 2, 5 the status month (the text MM.JJJJ when given,
// else the client record's), 53 the workstation. Throws RuntimeError when
// the database is missing or the status month cannot be read.
std::vector<Variant> callParametersFor(const std::string& db, const std::string& statusMonat,
                                         std::int32_t arbeitsplatz);

// What a run wrote: the paths, the number of records and their sum.
void printResult(const ExportResult& ergebnis, std::ostream& out);

// Runs the export; messages and questions go to standard error. Throws
// RuntimeError when the component refuses the call (a missing database).
// The environment variable ZELSAP_TEST_FAIL_WRITE=N makes the Nth write of
// the SAP file and the protocol PDF (counted together) and every later one
// fail as on a full disk: a test seam. The protocol is drawn on a thread of
// its own; ZELSAP_TEST_DIRECT_DRAWING=1 draws it on the run's thread, as a
// test compares. ZELSAP_TEST_PROGRESS_STEP_MS=N makes the progress display's
// clock advance by N milliseconds at every reading instead of with time.
ExportResult runBatchExport(const ExportOptions& optionen);

} // namespace zelsap::app
