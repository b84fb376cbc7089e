#pragma once
// What one export is asked to do, as plain values: the form variant, the
// range, the period, the check boxes of the form and its options, the file
// and folder. The window takes them from its controls, the command line
// from its arguments; the run reads nothing else of either.
#include "component/form_port.h"
#include "protocol/header_source.h"

#include <cstdint>
#include <map>
#include <string>

namespace zelsap {

struct RunOptions {
    ExportForm form = ExportForm::frmZELSAP;
    // The range as typed: object numbers, or account numbers on frmBeSAP;
    // and the unit numbers behind them.
    std::string fromNumber;
    std::string toNumber;
    std::string fromUnit = "0";
    std::string toUnit = "9999";
    PeriodOption period = PeriodOption::Standard;
    std::string periodFrom; // MM.JJ
    std::string periodTo;   // MM.JJ (period mode)
    // The check boxes, with the values the form's boxes hold (1 ticked).
    std::int16_t grandTotals = 0;
    std::int16_t euro = 0;
    std::int16_t dispatchAddress = 0;
    std::int16_t separateBlocks = 0;
    std::int16_t emptyFixedTerm = 0;
    std::int16_t invoiceDuplicate = 0;
    // A trial: the run writes no SAP file, no settings, no corrected charge
    // row and no ledger entry.
    bool trial = false;
    // The folder ends in '/'.
    std::string folder;
    std::string fileName;
    // Settings the run stores when it starts for real, by number, so that a
    // refused run stores nothing.
    std::map<std::int32_t, std::string> settingsToStore;
    std::string sapPath() const { return folder + fileName; }
    // Where the protocol is kept as a PDF file: beside the SAP file with its
    // name, a trial's under a name of its own, so that it never takes the
    // place of a real run's protocol.
    std::string protocolPdfPath() const;
};

} // namespace zelsap
