#pragma once
// The client's settings as a run reads and stores them: the boxes it
// starts from, the output folder, and what a real run keeps for the next.
// A trial run stores nothing; a setting that cannot be stored is reported
// and the run goes on.
#include "common/error_reporter.h"
#include "component/shared_state.h"
#include "data/data_source.h"
#include "data/settings_rows.h"
#include "export/form_variant.h"
#include "export/run_options.h"

#include <cstdint>
#include <string>

namespace zelsap {

class RunSettings {
public:
    // `settings`: the settings table's data control; with `singleRun` (the
    // command line) the rows are never laid out by reading them.
    RunSettings(SharedState& state, DataSource& settings, ErrorReporter& reporter, const FormVariant& variant,
                bool singleRun);

    // AESelect: reads the stored settings into the shared flags.
    void read(const std::string& location);
    const RentRollSettings& stored() const { return saved_; }
    // The folder the SAP file goes to, from setting 350 and the client's place.
    std::string outputFolder();
    // EinstellungenSpeichern: what a real run of `options` keeps for the next.
    void storeForRun(const RunOptions& options, const std::string& location);
    // Stores setting `number` at once; false when it could not be stored (reported).
    bool store(std::int32_t number, const std::string& value, const std::string& location);
    // frmBeSAP: setting 350 as stored, which a chosen folder is compared with.
    const std::string& storedFolder() const { return pathSaved_; }
    const DataSource& source() const { return ae_; }

private:
    SharedState& state_;
    DataSource& ae_;
    ErrorReporter& reporter_;
    const FormVariant& variant_;
    bool singleRun_;
    RentRollSettings saved_;
    // frmBeSAP: setting 350 as stored.
    std::string pathSaved_;
};

} // namespace zelsap
