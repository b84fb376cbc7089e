// The run's data controls and what the protocol reads of them.
#include "export/run_records.h"

#include "protocol/content_text.h"

namespace zelsap {

// Each data control is bound to the engine under its own name. The collection and the export are
// built in the body, after the controls they take by reference exist. ChargeCollection reads
// OP_Data, WrkOP_Data and ALLGSchlData, and SapExport writes to sapFile with BN_Data and PO_Data.
RunRecords::RunRecords(SharedState& state, Engine& engine, MwstTabelle& vat, MessageBoxPort& messages,
                       RunYieldPort& yield, RunDisplay& display, ErrorReporter& reporter, const FormVariant& variant,
                       const RunOptions& options, SapFile& sapFile)
    : BE_Data(engine, "BE_Data"), BN_Data(engine, "BN_Data"), OP_Data(engine, "OP_Data"),
      WrkOP_Data(engine, "WrkOP_Data"), OP2_Data(engine, "OP2_Data"), OO_Data(engine, "OO_Data"),
      MA_Data(engine, "MA_Data"), SL_Data(engine, "SL_Data"), SL2_Data(engine, "SL2_Data"),
      ALLGSchlData(engine, "ALLGSchlData"), NFLSL_Data(engine, "NFLSL_Data"), PO_Data(engine, "PO_Data"),
      EZ_Data(engine, "EZ_Data"), VO_Data1(engine, "VO_Data1"), VO_Data2(engine, "VO_Data2"),
      AEData(engine, "AEData"), VS_Data(engine, "VS_Data"), KK_Data(engine, "KK_Data"), euro(messages, reporter),
      state_(state), vat_(vat), messages_(messages), yield_(yield), display_(display), reporter_(reporter),
      variant_(variant), o_(options)
{
    collection = std::make_unique<ChargeCollection>(run, vat_, ChargeCollection::Sources{OP_Data, WrkOP_Data, ALLGSchlData},
                                                  reporter_, messages_, yield_, variant_.program());
    sapExport = std::make_unique<SapExport>(sapFile, BN_Data, PO_Data, reporter_);
}

RunRecords::~RunRecords() = default;

std::vector<DataSource*> RunRecords::dataSources()
{
    std::vector<DataSource*> sources{&BE_Data, &BN_Data, &OP_Data, &WrkOP_Data, &OP2_Data, &OO_Data,
                                     &MA_Data, &SL_Data, &SL2_Data, &ALLGSchlData, &NFLSL_Data, &PO_Data,
                                     &EZ_Data, &VO_Data1, &VO_Data2, &AEData, &VS_Data};
    // KK_Data is listed only when the form variant selects by accounts; the other controls are
    // always listed.
    if (variant_.accounts())
        sources.push_back(&KK_Data);
    return sources;
}

namespace {

Variant field(const DataSource& source, std::string_view name)
{
    // const_cast is needed because recordset() is not const; this helper only reads the current
    // row.
    auto& q = const_cast<DataSource&>(source);
    try {
        Recordset& r = q.recordset();
        // A row past either end or a field the query lacks reads as null, so the protocol's field
        // readers never throw for these cases.
        if (r.eof() || r.bof() || !r.hasField(name))
            return Variant::null();
        return r.field(name);
    } catch (const RuntimeError&) {
        // No query run yet: the control has no current row.
        return Variant::null();
    }
}

} // namespace

Variant RunRecords::UnitField(std::string_view name) const { return field(BE_Data, name); }
Variant RunRecords::ObjField(std::string_view name) const { return field(OO_Data, name); }
Variant RunRecords::ClientField(std::string_view name) const { return field(MA_Data, name); }

// The client database is the one VO_Data1 is connected to.
Database& RunRecords::clientDatabase() { return VO_Data1.database(); }

UnitKey RunRecords::unit() const
{
    return {UnitField("BeObjNr"), UnitField("BnBeNr"), UnitField("BeAktuellBnNr")};
}

void RunRecords::PeriodeVoSelect()
{
    collection->PeriodeVoSelect();
    // A unit gathered after a confirmed cancel writes nothing more.
    if (state_.gAbbruch)
        return;
    // An empty object status month gives a default Date. The location is passed as a callable, so
    // it is built only when SapExport calls it.
    sapExport->writeUnit(collection->ZliRecordset(), unit(), ObjField("ObjRdStatusDatum").isNull()
                                     ? Date() : ObjField("ObjRdStatusDatum").asDate(),
                                 [this] { return collection->locationVoPostenRstTabSchreiben(); },
                                 collection->unvaluedItems());
}

ExportColumnsValues RunRecords::ExportColumns(std::int32_t objPoNr, const Variant& voPoMwstProzent)
{
    Procedure p(reporter_, content::errorLocation(*this, "dll", "BeVorschrZeilendruck"));
    ExportColumnsValues w;
    // The three columns start as null, so they stay null unless sapExport->columns returns inside
    // the step.
    w.persnr = w.aktpas = w.lohncode = Variant::null();
    p.step([&] {
        w = sapExport->columns(unit(), objPoNr);
        w.written = sapExport->recordWritten(unit(), objPoNr, voPoMwstProzent);
    });
    return w;
}

} // namespace zelsap
