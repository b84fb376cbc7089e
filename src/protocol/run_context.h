#pragma once
// What the printed content of the protocol (unit block, charge lines, object
// and grand totals) reads from the running export and updates in it. The
// export run implements it; the protocol library sits below the export
// library and cannot see the run itself. What only the page header reads
// (the period, the trial-run flag, the object and client rows it prints)
// comes from the header source the page frame is given.
//
// Field accessors return Null for a missing value, the way the form's data
// controls hand out their current row.
#include "values/currency.h"
#include "values/date.h"
#include "values/variant.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace zelsap {

class Database;
class Recordset;
class ErrorReporter;
class MessageBoxPort;
class MwstTabelle;
struct RunState;
class EuroSelection;

// The export columns of one work-table line: what the SAP record writer
// decided for it, so that "ja" marks exactly the lines that got a record.
struct ExportColumnsValues {
    bool unitKeyPresent = false; // unit row's bnbenr and beobjnr both non-null and not ""
    Variant persnr;                     // persnr of the unit's current tenant (BeAktuellBnNr); Null when none
    Variant aktpas;                     // aktpas of that tenant; Null when none
    Variant lohncode;                   // Lohncode of the item; Null when none
    bool written = false;           // the line's record is in the SAP file
};

// What the object totals printed for one charge item at one VAT rate,
// added up over the objects of the run: a line of the grand totals.
struct TotalItem {
    Variant postenText = Variant::null(); // PoKurzbezeich as the first object printed it
    Currency net;
    Currency vat;
    Currency gross;
};

// Amount accumulators the totals print; the run resets them (per object,
// and the grand-totals heading reuses the object ones).
struct ProtocolTotals {
    Currency objNet;             // object net (grand net while the grand totals print)
    Currency objVat;              // object VAT
    Currency objGross;            // object gross
    Currency vatNotShown; // VAT of tenants whose BnMwstAusweis is not 1 ("Objekt n.o.a.Ust:")
    // The object-total lines of the run by item number and rate, so that
    // the grand totals are the sums of what the object totals printed.
    std::map<std::pair<std::int32_t, Currency>, TotalItem> totalItem;
};

class RunContext {
public:
    virtual ~RunContext() = default;

    // The keys of the object, unit and tenant being printed, the status
    // dates, the counters, the totals and the two continuation flags the
    // page header reads: the run's own state, read and counted in place.
    virtual RunState& state() = 0;

    // "ZELSAP" or "BeSAP": the form part of the error locations ("rdnZELSAP, in ...").
    virtual std::string FormAbbreviation() const = 0;
    // Where failed steps are reported.
    virtual ErrorReporter& errors() = 0;
    // The message box of the run (EuroAusweis may ask it).
    virtual MessageBoxPort& messageBox() = 0;

    // Field of the current unit row with its tenant (BE_Data), e.g. BnName, BeStrasse, BnMwstAusweis.
    virtual Variant UnitField(std::string_view name) const = 0;
    // Field of the current object row (OO_Data), e.g. ObjAnschrift, ObjRdStatusDatum, ObjNutzflSchlNr.
    virtual Variant ObjField(std::string_view name) const = 0;
    // Field of the client record (MA_Data), e.g. MandMonStatusDatum, MandEurKurs.
    virtual Variant ClientField(std::string_view name) const = 0;

    // 1 when chkBSSTSeperat was ticked at the start of the run, else 0: the
    // unit line then leaves room for the Block/Stiege/Stock/Tür column.
    virtual int bsstMode() const = 0;
    // Empty-and-fixed-term mode of the run (chkLeer).
    virtual bool EmptyFixedTerm() const = 0;
    // chkVersandadrDrucken ticked: print dispatch addresses.
    virtual bool PrintShippingAddress() const = 0;
    // Setting 12: print charge-item numbers.
    virtual bool PoNrDrucken() const = 0;
    // Euro flag of the run (setting 11, chkEuroAusweisen).
    virtual bool EuroAusweisen() const = 0;
    // chkGesSummeDrucken holds the value 1.
    virtual bool PrintGrandTotals() const = 0;
    // gOhneBeAnzahl of the shared state.
    virtual bool WithoutUnitCount() const = 0;
    // Object range of the run as typed (already checked to be whole numbers).
    virtual std::string FromObjNrText() const = 0;
    virtual std::string ToObjNrText() const = 0;
    // gAbbruch: the user cancelled.
    virtual bool Cancel() const = 0;
    // The current unit's charge rows of item objPoNr starting voPoAbDatum
    // take the item's VAT percentage: the run reads them so from now on
    // and, unless it is a trial, writes them so once the object is done.
    virtual void MarkVatCorrection(std::int32_t objPoNr, Date voPoAbDatum, Currency mwstProzent) = 0;

    // Shows the printed-unit counter as the caption of lblAnzEinzelBe and refreshes it.
    virtual void ShowSingleUnitCount(std::int32_t count) = 0;
    // Sets the screen's mouse pointer back to the default.
    virtual void MauszeigerNormal() = 0;
    // Lets pending window events run (the cancel button acts here).
    virtual void DoEvents() = 0;

    // The component's VAT-rate table (its BeMwst is the current tenant's).
    virtual MwstTabelle& mwstTabelle() = 0;
    // The run's Euro/ATS module (its EuroAusweisen set by the run; the totals set EuroJahr).
    virtual EuroSelection& euroSelection() = 0;
    // The client database, for the protocol's own queries and the VAT correction.
    virtual Database& clientDatabase() = 0;
    // The run's open recordset on the work table ZliVorschreibungen.
    virtual Recordset& ZliRecordset() = 0;
    // Gathers the current unit's charges into the work table (and writes its SAP records).
    virtual void PeriodeVoSelect() = 0;
    // Gathers the current object's charges into the work table.
    virtual void ObjPeriodeVoSelect() = 0;
    // The work table's lines in the order of its primary key (placement,
    // item, VAT percentage, start date), as the object totals read them;
    // ZliRecordset keeps the order the lines were added in.
    virtual Recordset ZliAfterKey() = 0;
    // SchlKurzBezeich of general key keyNo; Null when there is none (errors reported inside).
    virtual Variant AllgSchlDataSelect(std::int32_t keyNo) = 0;
    // Export columns for the current unit and its work-table line of item
    // objPoNr and VAT percentage voPoMwstProzent.
    virtual ExportColumnsValues ExportColumns(std::int32_t objPoNr, const Variant& voPoMwstProzent) = 0;
};

} // namespace zelsap
