// The run's data controls and what the protocol reads of them; opening the
// client and reading its settings and output folder.
#include "export/export_run.h"

#include "component/entry_parameters.h"
#include "data/client_connection.h"
#include "data/client_location.h"
#include "data/work_database.h"
#include "protocol/content_text.h"

namespace zelsap {

// Each data control is bound to the engine under its own name; the reporter's write-error callback
// calls SchreibfehlerAbbruch, and it runs only when a report is made, not during construction.
ExportRun::ExportRun(RunPorts ports)
    : u_(ports), reporter_(u_.errors, [this] { SchreibfehlerAbbruch(); }), variante_(formVariant(u_.form)),
      BE_Data(u_.engine, "BE_Data"), BN_Data(u_.engine, "BN_Data"), OP_Data(u_.engine, "OP_Data"),
      WrkOP_Data(u_.engine, "WrkOP_Data"), OP2_Data(u_.engine, "OP2_Data"), OO_Data(u_.engine, "OO_Data"),
      MA_Data(u_.engine, "MA_Data"), SL_Data(u_.engine, "SL_Data"), SL2_Data(u_.engine, "SL2_Data"),
      ALLGSchlData(u_.engine, "ALLGSchlData"), NFLSL_Data(u_.engine, "NFLSL_Data"), PO_Data(u_.engine, "PO_Data"),
      EZ_Data(u_.engine, "EZ_Data"), VO_Data1(u_.engine, "VO_Data1"), VO_Data2(u_.engine, "VO_Data2"),
      AEData(u_.engine, "AEData"), VS_Data(u_.engine, "VS_Data"), KK_Data(u_.engine, "KK_Data"),
      euro_(u_.messages, reporter_), sapFile_(u_.sapWriter)
{
    // The options carry the form from construction on, before open() hands out its own RunOptions.
    o_.form = u_.form;
    // rahmen_ must exist before inhalt_, which is built on *rahmen_.
    rahmen_ = std::make_unique<PageFrame>(u_.printer, lauf_, *this);
    inhalt_ = std::make_unique<ProtocolContent>(*this, *rahmen_);
    // The charge collection reads only OP_Data, WrkOP_Data and ALLGSchlData as its sources.
    sammlung_ = std::make_unique<ChargeCollection>(
        lauf_, u_.mwst, ChargeCollection::Quellen{OP_Data, WrkOP_Data, ALLGSchlData}, reporter_,
        u_.messages, u_.yield, variante_.programm());
    sapExport_ = std::make_unique<SapExport>(sapFile_, BN_Data, PO_Data, reporter_);
}

ExportRun::~ExportRun() = default;

// A fresh list on each call: seventeen controls always, and KK_Data as an eighteenth only when the
// variant has konten.
std::vector<DataSource*> ExportRun::datenquellen()
{
    std::vector<DataSource*> quellen{&BE_Data, &BN_Data, &OP_Data, &WrkOP_Data, &OP2_Data, &OO_Data,
                                     &MA_Data, &SL_Data, &SL2_Data, &ALLGSchlData, &NFLSL_Data, &PO_Data,
                                     &EZ_Data, &VO_Data1, &VO_Data2, &AEData, &VS_Data};
    if (variante_.konten())
        quellen.push_back(&KK_Data);
    return quellen;
}

RunOptions ExportRun::open()
{
    SharedState& s = u_.state;
    // The errors of opening are those of the form's load.
    Procedure p(reporter_, ort("Form_Load"));
    // setOhneBeAnzahl runs before and outside any step, so a failed step cannot skip it.
    setOhneBeAnzahl(s);
    // The step's result is ignored, so open() goes on to the client query and settings even when
    // the connection failed.
    p.step([&] {
        for (DataSource* quelle : datenquellen())
            quelle->setDatabaseName(s.gDbName);
        ConnectionContext ctx{s, u_.engine, reporter_, u_.messages, {}};
        DatenquellenVerbinden(ctx, datenquellen(), ort("Form_Load"));
    });
    // MA_Data holds the whole AllgMandDaten table; MandFeld and mandant() read its current row.
    p.step([&] {
        MA_Data.setRecordSource("SELECT * FROM AllgMandDaten; ");
        MA_Data.refresh();
    });
    // The settings must be read here: the euro flag, the folder and the print options below all
    // come from gespeichert_ or from the shared state that AESelect sets.
    AESelect();
    euro_.EuroAusweisen = s.EuroAusweisen;
    RunOptions o;
    o.form = u_.form;
    o.fileName = variante_.dateiname;
    // The stored path stands when the folder step fails.
    o.folder = gespeichert_.sapPfad;
    p.step([&] { o.folder = outputFolder(); });
    o.grandTotals = gespeichert_.gesSummeDrucken;
    o.dispatchAddress = gespeichert_.versandadrDrucken;
    o.euro = s.EuroAusweisen ? 1 : 0;
    o.separateBlocks = bsstModus_;
    o.emptyFixedTerm = leerModus_;
    WorkDbsCheckAnlegen(s, u_.engine, reporter_, u_.messages);
    // The folder always ends in '/', e.g. "out" becomes "out/".
    if (o.folder.empty() || o.folder.back() != '/')
        o.folder += '/';
    return o;
}

void ExportRun::AESelect()
{
    // The last argument is true except in a single run.
    gespeichert_ = EinstellungenLesen(AEData, u_.state.gDbName, reporter_, ort("AESelect"), !u_.singleRun);
    u_.state.EuroAusweisen = gespeichert_.euroAusweisen;
    u_.state.PoNrDrucken = gespeichert_.poNrDrucken;
    bsstModus_ = gespeichert_.bsstSeperat;
    leerModus_ = EinstellungAlsZahl(gespeichert_.leerBefristet);
}

// Three cases: with konten the stored folder itself; with no folder beside the database a local
// folder plus "transfer/"; otherwise "transfer/" beside the database file.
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
        // The local folder is remembered without "transfer/", which is added only to the result.
        s.gLokalerOrdner = ordner;
        ordner += "transfer/";
    } else {
        // Either separator counts, e.g. "data\\m.mdb" gives "data/transfer/" and "m.mdb" gives
        // "./transfer/".
        const auto schnitt = s.gDbName.find_last_of("/\\");
        // A bare file name lies in the working directory.
        ordner = (schnitt == std::string::npos ? std::string(".") : s.gDbName.substr(0, schnitt)) + "/transfer/";
    }
    // With konten and no folder beside the database, the local folder becomes the folder of
    // setting 350.
    if (variante_.konten() && !ClientLocation(s.gDbName).hasFolderBeside())
        s.gLokalerOrdner = ordner;
    return ordner;
}

// False when storing fails; then pfadGespeichert_ keeps its old value.
bool ExportRun::storeSetting(std::int32_t number, const std::string& value, const std::string& location)
{
    Procedure p(reporter_, location);
    if (!p.step([&] { EinstellungSetzen(AEData, number, value); }))
        return false;
    // Setting 350 also updates the remembered folder, so later reads see the new value without
    // reading the settings again.
    if (number == 350)
        pfadGespeichert_ = value;
    return true;
}

namespace {

Variant feld(const DataSource& quelle, std::string_view name)
{
    // The cast lets a const reader reach recordset(), which this code only reads from.
    auto& q = const_cast<DataSource&>(quelle);
    try {
        Recordset& r = q.recordset();
        // At either end of the rows or without the named field, the result is null instead of an
        // error.
        if (r.eof() || r.bof() || !r.hasField(name))
            return Variant::null();
        return r.field(name);
    } catch (const RuntimeError&) {
        // No query run yet: the control has no current row.
        return Variant::null();
    }
}

} // namespace

Variant ExportRun::BeFeld(std::string_view name) const { return feld(BE_Data, name); }
Variant ExportRun::ObjFeld(std::string_view name) const { return feld(OO_Data, name); }
Variant ExportRun::MandFeld(std::string_view name) const { return feld(MA_Data, name); }

Database& ExportRun::clientDatabase() { return VO_Data1.database(); }

// Every field is null while OO_Data has no current row.
ObjektKopfDaten ExportRun::objekt() const
{
    ObjektKopfDaten o;
    o.ObjAnschrift = ObjFeld("ObjAnschrift");
    o.ObjOrt = ObjFeld("ObjOrt");
    o.ObjPlz = ObjFeld("ObjPlz");
    o.ObjUID = ObjFeld("ObjUID");
    o.Objrename = ObjFeld("ObjReName");
    o.Objrestr = ObjFeld("ObjReStr");
    o.ObjRepost = ObjFeld("ObjRePost");
    o.Objreort = ObjFeld("ObjReOrt");
    return o;
}

ClientHeaderData ExportRun::mandant() const
{
    ClientHeaderData m;
    m.MandName = MandFeld("MandName");
    m.MandName2 = MandFeld("MandName2");
    m.MandName3 = MandFeld("MandName3");
    m.MandAnschrift = MandFeld("MandAnschrift");
    m.MandNation = MandFeld("MandNation");
    m.MandPlz = MandFeld("MandPlz");
    m.MandOrt = MandFeld("MandOrt");
    return m;
}

EinheitSchluessel ExportRun::einheit() const
{
    // The unit's key is taken from three fields of BE_Data's current row.
    return {BeFeld("BeObjNr"), BeFeld("BnBeNr"), BeFeld("BeAktuellBnNr")};
}

void ExportRun::PeriodeVoSelect()
{
    // The unit is always gathered first; only its writing depends on the cancel.
    sammlung_->PeriodeVoSelect();
    // A unit gathered after a confirmed cancel writes nothing more.
    if (u_.state.gAbbruch)
        return;
    // A null status date is passed as a default Date(); the rest table is written through the
    // callback, so the export decides whether and when that happens.
    sapExport_->einheitSchreiben(sammlung_->ZliRecordset(), einheit(), ObjFeld("ObjRdStatusDatum").isNull()
                                     ? Date() : ObjFeld("ObjRdStatusDatum").asDate(),
                                 [this] { return sammlung_->ortVoPostenRstTabSchreiben(); },
                                 sammlung_->nichtBewertetePosten());
}

ExportSpaltenWerte ExportRun::ExportSpalten(std::int32_t objPoNr, const Variant& voPoMwstProzent)
{
    Procedure p(reporter_, inhalt::fehlerOrt(*this, "dll", "BeVorschrZeilendruck"));
    ExportSpaltenWerte w;
    // These three stay null when the step fails before spalten returns; if only satzGeschrieben
    // fails, w keeps the values spalten gave.
    w.persnr = w.aktpas = w.lohncode = Variant::null();
    p.step([&] {
        w = sapExport_->spalten(einheit(), objPoNr);
        w.geschrieben = sapExport_->satzGeschrieben(einheit(), objPoNr, voPoMwstProzent);
    });
    return w;
}

} // namespace zelsap
