// Opening the client of a run: its connection, settings and output folder.
#include "export/export_run.h"

#include "component/entry_parameters.h"
#include "data/client_connection.h"
#include "data/work_database.h"
#include "export/background_check.h"
#include "files/output_lock.h"

namespace zelsap {

// Members are built in declaration order: r_ takes o_, sapFile_ and variant_, loop_ takes r_, and
// settings_ reads r_.AEData. The reporter's callback reaches loop_ only when a report is made,
// after construction.
ExportRun::ExportRun(RunPorts ports)
    : u_(ports), reporter_(u_.errors, [this] { loop_.WriteErrorCancel(); }), variant_(formVariant(u_.form)),
      sapFile_(u_.sapWriter),
      r_(u_.state, u_.engine, u_.vat, u_.messages, u_.yield, u_.display, reporter_, variant_, o_, sapFile_),
      loop_(u_, reporter_, r_, o_, sapFile_),
      ledger_(reporter_, variant_.location("cmdOK_Click")),
      settings_(u_.state, r_.AEData, reporter_, variant_, u_.singleRun)
{
    o_.form = u_.form;
}

ExportRun::~ExportRun() = default;

RunOptions ExportRun::open()
{
    SharedState& s = u_.state;
    // The errors of opening are those of the form's load.
    Procedure p(reporter_, variant_.location("Form_Load"));
    // Runs outside any step, so it happens even when connecting fails.
    setWithoutUnitCount(s);
    p.step([&] {
        for (DataSource* source : r_.dataSources())
            source->setDatabaseName(s.gDbName);
        ConnectionContext ctx{s, u_.engine, reporter_, u_.messages, {}};
        // As in the loop above, r_ hands out its data sources on each call.
        DatenquellenVerbinden(ctx, r_.dataSources(), variant_.location("Form_Load"));
    });
    p.step([&] {
        r_.MA_Data.setRecordSource("SELECT * FROM AllgMandDaten; ");
        r_.MA_Data.refresh();
    });
    // The settings must be read before saved is taken and before the run fields below are set from
    // it.
    settings_.read(variant_.location("AESelect"));
    const RentRollSettings& saved = settings_.stored();
    r_.separateBlocks = saved.bsstSeperat;
    r_.emptyFixedTerm = SettingAsNumber(saved.emptyFixedTerm);
    r_.euro.EuroAusweisen = s.EuroAusweisen;
    RunOptions o;
    o.form = u_.form;
    o.fileName = variant_.fileName;
    // The stored path stands when outputFolder fails.
    o.folder = saved.sapPath;
    p.step([&] { o.folder = settings_.outputFolder(); });
    o.grandTotals = saved.printGrandTotals;
    o.dispatchAddress = saved.printShippingAddress;
    o.euro = s.EuroAusweisen ? 1 : 0;
    // The options take the values just copied into r_, so both start alike.
    o.separateBlocks = r_.separateBlocks;
    o.emptyFixedTerm = r_.emptyFixedTerm;
    WorkDbsCheckAnlegen(s, u_.engine, reporter_, u_.messages);
    // The folder always ends in '/', e.g. "out" becomes "out/".
    if (o.folder.empty() || o.folder.back() != '/')
        o.folder += '/';
    return o;
}

} // namespace zelsap
