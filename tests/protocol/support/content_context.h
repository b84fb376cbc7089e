#pragma once
// A run context for the protocol content over a real client database and a
// real work database, printing through the page-frame fixture: the run's
// values are plain fields, the unit's charges are put into the work table
// by the test, and the export columns are read from the client database
// the way the export does (the unit's current tenant, the item's wage code).
#include "common/euro_ausweis.h"
#include "common/mwst_tabelle.h"
#include "data/database.h"
#include "data/recordset.h"
#include "protocol/protocol_content.h"
#include "protocol/run_context.h"
#include "protocol/support/frame_fixture.h"
#include "ui/message_box.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zelsap::test {

struct ContentContext : RunContext {
    ContentContext(FrameFixture& frame, Database& client, Database& work, Recordset& zli, Engine& engine,
                   std::string clientPath);

    // --- the run's values, as the test sets them (the keys, counters,
    // totals and period of the run are in state()) ---
    std::string abbreviation = "ZELSAP";
    std::map<std::string, Variant> be;   // unit row with tenant (BE_Data)
    std::map<std::string, Variant> obj;  // object row (OO_Data)
    std::map<std::string, Variant> clientRows; // client record (MA_Data)
    bool bsst = false;
    bool shipping = false;
    bool poNr = false;
    bool euro = false;
    bool totalSum = false;
    bool withoutUnitCount = false;
    std::string fromObj = "105";
    std::string toObj = "106";
    bool cancel = false;

    // --- what the content did to the run ---
    std::vector<std::int32_t> shown; // captions of lblAnzEinzelBe
    // The VAT corrections a trial run kept: item, start date, percentage.
    std::vector<std::tuple<std::int32_t, Date, Currency>> vatCorrections;
    int mauszeigerNormal = 0;
    int doEvents = 0;
    int periodVoSelects = 0;
    int objPeriodVoSelects = 0;
    std::vector<std::int32_t> exportColumnsFor;
    // Runs in PeriodeVoSelect / ObjPeriodeVoSelect after the work table is emptied.
    std::function<void()> collectOnUnit;
    std::function<void()> collectOnObject;

    RecordingErrorReporter& reporter;
    ScriptedMessageBox messages;
    MwstTabelle vat;
    EuroSelection euroModule;

    // --- RunContext ---
    // The page frame's run state, as a run shares one with its frame.
    RunState& state() override { return frame_.state; }
    std::string FormAbbreviation() const override { return abbreviation; }
    ErrorReporter& errors() override { return reporter; }
    MessageBoxPort& messageBox() override { return messages; }
    Variant UnitField(std::string_view name) const override { return field(be, name); }
    Variant ObjField(std::string_view name) const override { return field(obj, name); }
    Variant ClientField(std::string_view name) const override { return field(clientRows, name); }
    int bsstMode() const override { return bsst ? 1 : 0; }
    bool EmptyFixedTerm() const override { return false; }
    bool PrintShippingAddress() const override { return shipping; }
    bool PoNrDrucken() const override { return poNr; }
    bool EuroAusweisen() const override { return euro; }
    bool PrintGrandTotals() const override { return totalSum; }
    bool WithoutUnitCount() const override { return withoutUnitCount; }
    std::string FromObjNrText() const override { return fromObj; }
    std::string ToObjNrText() const override { return toObj; }
    bool Cancel() const override { return cancel; }
    void MarkVatCorrection(std::int32_t objPoNr, Date ab, Currency percent) override
    {
        vatCorrections.emplace_back(objPoNr, ab, percent);
    }
    void ShowSingleUnitCount(std::int32_t count) override { shown.push_back(count); }
    void MauszeigerNormal() override { ++mauszeigerNormal; }
    void DoEvents() override { ++doEvents; }
    MwstTabelle& mwstTabelle() override { return vat; }
    EuroSelection& euroSelection() override { return euroModule; }
    Database& clientDatabase() override { return client_; }
    Recordset& ZliRecordset() override { return zli_; }
    void PeriodeVoSelect() override;
    void ObjPeriodeVoSelect() override;
    Recordset ZliAfterKey() override;
    Variant AllgSchlDataSelect(std::int32_t keyNo) override;
    ExportColumnsValues ExportColumns(std::int32_t objPoNr, const Variant& voPoMwstProzent) override;

private:
    static Variant field(const std::map<std::string, Variant>& values, std::string_view name);

    FrameFixture& frame_;
    Database& client_;
    Database& work_;
    Recordset& zli_;
};

// A client database with the schema, a work database with the work table,
// the page frame on fixed metrics and the context over all of them.
struct ContentFixture {
    explicit ContentFixture(const std::string& name);

    // Runs a statement on the client database.
    void sql(const std::string& statement) { client.execute(statement); }
    // Adds a line to the work table (as the charge collection folds one);
    // the work table is then on its first line.
    void line(std::int32_t plazierung, std::int32_t poNr, const std::string& text, double amount,
               double poMwstProz, double mwstProzent, double vatAmount, Date ab, Date to);
    // Empties the work table (as each gathering starts).
    void empty();
    // Reads one value of the client database.
    Variant value(const std::string& query);

    FrameFixture frame;
    Engine engine;
    std::string clientPath;
    Database client;
    Database work;
    Recordset zli;
    std::unique_ptr<ContentContext> ctx;
    std::unique_ptr<ProtocolContent> content;
};

} // namespace zelsap::test
