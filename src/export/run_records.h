#pragma once
// What the protocol reads of a running export (RunContext): the run's
// data controls positioned on the object, unit and client of the moment,
// its counters and totals, the charges it gathers and the SAP records it
// writes. The run drives it; the protocol only reads and counts. The page
// header reads the run through a RunHeader over it.
#include "common/error_reporter.h"
#include "common/euro_ausweis.h"
#include "common/mwst_tabelle.h"
#include "component/shared_state.h"
#include "data/data_source.h"
#include "export/charge_collection.h"
#include "export/form_variant.h"
#include "export/run_display.h"
#include "export/run_options.h"
#include "export/run_yield.h"
#include "export/sap_export.h"
#include "export/sap_file.h"
#include "protocol/run_context.h"
#include "protocol/run_state.h"
#include "ui/message_box.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelsap {

class RunRecords : public RunContext {
public:
    RunRecords(SharedState& state, Engine& engine, MwstTabelle& vat, MessageBoxPort& messages, RunYieldPort& yield,
               RunDisplay& display, ErrorReporter& reporter, const FormVariant& variant, const RunOptions& options,
               SapFile& sapFile);
    ~RunRecords() override;

    // Every data control of the run, the account master's on frmBeSAP.
    std::vector<DataSource*> dataSources();

    // --- RunContext ---
    RunState& state() override { return run; }
    std::string FormAbbreviation() const override { return variant_.abbreviation; }
    ErrorReporter& errors() override { return reporter_; }
    MessageBoxPort& messageBox() override { return messages_; }
    Variant UnitField(std::string_view name) const override;
    Variant ObjField(std::string_view name) const override;
    Variant ClientField(std::string_view name) const override;
    int bsstMode() const override { return separateBlocks; }
    bool EmptyFixedTerm() const override { return emptyFixedTerm == 1; }
    bool PrintShippingAddress() const override { return o_.dispatchAddress == 1; }
    bool PoNrDrucken() const override { return state_.PoNrDrucken; }
    bool EuroAusweisen() const override { return state_.EuroAusweisen; }
    bool PrintGrandTotals() const override { return o_.grandTotals == 1; }
    bool WithoutUnitCount() const override { return state_.gOhneBeAnzahl; }
    std::string FromObjNrText() const override { return fromNumber; }
    std::string ToObjNrText() const override { return toNumber; }
    bool Cancel() const override { return state_.gAbbruch; }
    void MarkVatCorrection(std::int32_t objPoNr, Date voPoAbDatum, Currency mwstProzent) override
    {
        collection->MarkVatCorrection(objPoNr, voPoAbDatum, mwstProzent);
    }
    void ShowSingleUnitCount(std::int32_t count) override { display_.printedUnits(count); }
    void MauszeigerNormal() override { display_.normalPointer(); }
    void DoEvents() override { yield_.DoEvents(); }
    Database& clientDatabase() override;
    Recordset& ZliRecordset() override { return collection->ZliRecordset(); }
    void PeriodeVoSelect() override;
    void ObjPeriodeVoSelect() override { collection->ObjPeriodeVoSelect(); }
    Recordset ZliAfterKey() override { return collection->ZliAfterKey(); }
    Variant AllgSchlDataSelect(std::int32_t keyNo) override { return collection->AllgSchlDataSelect(keyNo); }
    ExportColumnsValues ExportColumns(std::int32_t objPoNr, const Variant& voPoMwstProzent) override;
    MwstTabelle& mwstTabelle() override { return vat_; }
    EuroSelection& euroSelection() override { return euro; }

    RunState run;
    mutable DataSource BE_Data, BN_Data, OP_Data, WrkOP_Data, OP2_Data, OO_Data, MA_Data, SL_Data, SL2_Data,
        ALLGSchlData, NFLSL_Data, PO_Data, EZ_Data, VO_Data1, VO_Data2, AEData, VS_Data;
    // frmBeSAP: the accounts of the run.
    DataSource KK_Data;
    EuroSelection euro;
    std::unique_ptr<ChargeCollection> collection;
    std::unique_ptr<SapExport> sapExport;
    std::int16_t separateBlocks = 0; // the run's Block/Stiege/Stock/Tür mode
    std::int16_t emptyFixedTerm = 0;
    // The range as checked.
    std::string fromNumber;
    std::string toNumber;

private:
    UnitKey unit() const;

    SharedState& state_;
    MwstTabelle& vat_;
    MessageBoxPort& messages_;
    RunYieldPort& yield_;
    RunDisplay& display_;
    ErrorReporter& reporter_;
    const FormVariant& variant_;
    const RunOptions& o_;
};

} // namespace zelsap
