// Opening the client of a run: its connection, settings and output folder.
#include "export/export_run.h"

#include "component/entry_parameters.h"
#include "data/client_connection.h"
#include "data/client_location.h"
#include "data/work_database.h"

namespace zelsap {

ExportRun::ExportRun(RunPorts ports)
    : u_(ports), reporter_(u_.errors, [this] { SchreibfehlerAbbruch(); }), variante_(formVariant(u_.form)),
      sapFile_(u_.sapWriter),
      r_(u_.state, u_.engine, u_.mwst, u_.messages, u_.yield, u_.display, reporter_, variante_, o_, sapFile_),
      ledger_(reporter_, ort("cmdOK_Click"))
{
    o_.form = u_.form;
    rahmen_ = std::make_unique<PageFrame>(u_.printer, r_.lauf, r_);
    inhalt_ = std::make_unique<ProtocolContent>(r_, *rahmen_);
}

ExportRun::~ExportRun() = default;

RunOptions ExportRun::open()
{
    SharedState& s = u_.state;
    // The errors of opening are those of the form's load.
    Procedure p(reporter_, ort("Form_Load"));
    setOhneBeAnzahl(s);
    p.step([&] {
        for (DataSource* quelle : r_.datenquellen())
            quelle->setDatabaseName(s.gDbName);
        ConnectionContext ctx{s, u_.engine, reporter_, u_.messages, {}};
        DatenquellenVerbinden(ctx, r_.datenquellen(), ort("Form_Load"));
    });
    p.step([&] {
        r_.MA_Data.setRecordSource("SELECT * FROM AllgMandDaten; ");
        r_.MA_Data.refresh();
    });
    AESelect();
    r_.euro.EuroAusweisen = s.EuroAusweisen;
    RunOptions o;
    o.form = u_.form;
    o.fileName = variante_.dateiname;
    o.folder = gespeichert_.sapPfad;
    p.step([&] { o.folder = outputFolder(); });
    o.grandTotals = gespeichert_.gesSummeDrucken;
    o.dispatchAddress = gespeichert_.versandadrDrucken;
    o.euro = s.EuroAusweisen ? 1 : 0;
    o.separateBlocks = r_.separateBlocks;
    o.emptyFixedTerm = r_.emptyFixedTerm;
    WorkDbsCheckAnlegen(s, u_.engine, reporter_, u_.messages);
    if (o.folder.empty() || o.folder.back() != '/')
        o.folder += '/';
    return o;
}

void ExportRun::AESelect()
{
    gespeichert_ = EinstellungenLesen(r_.AEData, u_.state.gDbName, reporter_, ort("AESelect"), !u_.singleRun);
    u_.state.EuroAusweisen = gespeichert_.euroAusweisen;
    u_.state.PoNrDrucken = gespeichert_.poNrDrucken;
    r_.separateBlocks = gespeichert_.bsstSeperat;
    r_.emptyFixedTerm = EinstellungAlsZahl(gespeichert_.leerBefristet);
}

std::string ExportRun::outputFolder()
{
    SharedState& s = u_.state;
    std::string ordner = gespeichert_.sapPfad;
    if (variante_.konten()) {
        // The folder of setting 350; an empty setting would point at the
        // root folder, so it means its default.
        pfadGespeichert_ = ordner;
        if (ordner.empty())
            ordner = EinstellungsPfadStandard(s.gDbName);
        if (ordner.empty() || ordner.back() != '/')
            ordner += '/';
    } else if (!ClientLocation(s.gDbName).hasFolderBeside()) {
        // No folder beside a server database: the workstation's own, when
        // the host names one, else the one of setting 350 stands for it.
        if (!s.gLokalerOrdner.empty())
            ordner = s.gLokalerOrdner;
        else if (ordner.empty())
            ordner = EinstellungsPfadStandard(s.gDbName);
        if (ordner.back() != '/')
            ordner += '/';
        s.gLokalerOrdner = ordner;
        ordner += "transfer/";
    } else {
        const auto schnitt = s.gDbName.find_last_of("/\\");
        // A bare file name lies in the working directory.
        ordner = (schnitt == std::string::npos ? std::string(".") : s.gDbName.substr(0, schnitt)) + "/transfer/";
    }
    if (variante_.konten() && !ClientLocation(s.gDbName).hasFolderBeside())
        s.gLokalerOrdner = ordner;
    return ordner;
}

bool ExportRun::storeSetting(std::int32_t number, const std::string& value, const std::string& location)
{
    Procedure p(reporter_, location);
    if (!p.step([&] { EinstellungSetzen(r_.AEData, number, value); }))
        return false;
    if (number == 350)
        pfadGespeichert_ = value;
    return true;
}

} // namespace zelsap
