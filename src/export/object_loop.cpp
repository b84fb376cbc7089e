// The objects of a run and their units: which objects, and the loop that
// prints and writes them.
#include "export/object_loop.h"

#include "values/field_text.h"
#include "values/format.h"
#include "values/letzter_monatstag.h"
#include "component/shared_state.h"
#include "common/mwst_tabelle.h"
#include "export/export_form_view.h"
#include "export/finding.h"
#include "export/form_variant.h"
#include "export/run_display.h"
#include "export/run_options.h"
#include "export/run_records.h"
#include "export/run_reporter.h"
#include "export/run_yield.h"
#include "export/sap_file.h"
#include "protocol/control_totals_page.h"
#include "protocol/page_frame.h"
#include "protocol/protocol_content.h"
#include "ui/message_box.h"

namespace zelsap {
namespace {

Date lastDay(Date date) { return LetzterMonatsTag(date); }

} // namespace

// Members are built in declaration order, so header_ exists before frame_ takes it, and frame_
// before content_ takes *frame_.
ObjectLoop::ObjectLoop(const RunPorts& ports, RunReporter& reporter, RunRecords& records, const RunOptions& options,
                       SapFile& sapFile)
    : u_(ports), reporter_(reporter), r_(records), o_(options), sapFile_(sapFile), variant_(formVariant(ports.form)),
      header_(records, options), frame_(std::make_unique<PageFrame>(u_.printer, r_.run, header_)),
      content_(std::make_unique<ProtocolContent>(r_, *frame_))
{
}

ObjectLoop::~ObjectLoop() = default;

// accountsUnits_ is not cleared here; objectCondition rebuilds it on each query.
void ObjectLoop::beginRun()
{
    questionField_.reset();
    cancelOpen_ = false;
}

bool ObjectLoop::QueryObjects()
{
    SharedState& s = u_.state;
    s.gAbbruch = false; // a cancel of an earlier run does not stop this one
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    const bool queryOk = p.step([&] {
        r_.OO_Data.setRecordSource(std::string("SELECT ") + "ObjNummer," + "ObjTypus," + "ObjAnschrift," + "ObjPlz,"
                                + "ObjNationalitätSymb," + "ObjOrt," + "ObjNutzflSchlNr," + "ObjRdStatusDatum,"
                                + "ObjGueltigBisDatum, " + "ObjDaten.ObjUID, " + "ObjDaten.ObjReName, "
                                + "ObjDaten.ObjReStr, " + "ObjDaten.ObjRePost, " + "ObjDaten.ObjReOrt "
                                + "FROM ObjDaten" + " WHERE " + objectCondition() + " AND ObjMonübKz <> 1 "
                                + "ORDER By ObjNummer");
        r_.OO_Data.refresh();
    });
    // Lets pending events run before the result is judged, so a gAbbruch set meanwhile is seen
    // below.
    u_.yield.DoEvents();
    u_.display.normalPointer();
    // A failed query counts as empty, so both cases show the same message; a cancel alone returns
    // false silently.
    const bool leer = !queryOk || r_.OO_Data.recordset().recordCount() == 0;
    if (!leer && !s.gAbbruch)
        return true;
    s.gObjEnde = true;
    if (leer) {
        u_.display.normalPointer();
        u_.messages.show("Keine Objekte zum Exportieren gefunden");
    }
    return false;
}

void ObjectLoop::process()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    VerarbeitungStart();
    // One unit past the gPagesLimit that VerarbeitungStart has just set, so a page test such as
    // currentY plus height above the limit finds the page full before the first line.
    p.step([&] { u_.printer.setCurrentY((r_.run.gPagesLimit + Currency::fromUnits(1)).toDouble()); });
    objectLoop();
    // Called before and after finishObjects: the first ends a cancel confirmed during the loop,
    // the second one confirmed during the final steps; cancelOpen_ makes a repeat call return at
    // once.
    completeCancel();
    if (!s.gAbbruch)
        finishObjects();
    completeCancel();
}

void ObjectLoop::finishObjects()
{
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    if (r_.run.UnitCounter == 0 && r_.run.ObjZaehler == 0)
        u_.messages.show("Mit dieser Auswahl keine Bestandseinheiten für Zinsliste gefunden");
    // Skipped after a stopping error, whose protocol has been discarded.
    if (u_.state.PrintControlTotals && !reporter_.stoppingError()) {
        // A page of its own, continuing neither the units nor the totals.
        r_.run.runObjSummen = r_.run.runUnitLines = false;
        p.step([&] { controlTotalsPage(*frame_, r_.sapExport->balance().controlTotals); });
    }
    // The records are on the disk before the protocol is handed on.
    p.step([&] { sapFile_.save(); });
    // A cancelled run has already been ended by completeCancel, objectStatusQuestion or
    // WriteErrorCancel.
    if (!u_.state.gAbbruch)
        VerarbeitungEnde();
}

void ObjectLoop::objectLoop()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, variant_.location("cmdOK_Click"));
    Recordset& oo = r_.OO_Data.recordset();
    // The loop ends when gObjEnde is set (at eof, by a status question answered "Ja", by
    // completeCancel or by WriteErrorCancel) or when gAbbruch breaks it.
    s.gObjEnde = false;
    p.step([&] { oo.moveFirst(); });
    while (!s.gObjEnde) {
        ObjVerarbeitung();
        // Only once the object is done, so that its units and totals read
        // the rows as a trial does; a trial writes nothing.
        if (!o_.trial)
            r_.collection->WriteVatCorrections(variant_.location("ObjVerarbeitung"));
        // Checked after the corrections are written, so an object interrupted by a cancel still
        // writes its corrections.
        if (s.gAbbruch)
            break;
        p.step([&] { oo.moveNext(); });
        u_.yield.DoEvents();
        if (oo.eof()) {
            s.gObjEnde = true;
            // eof leaves no current row; moveLast puts the recordset back on the last object
            // before the grand totals are built.
            if (r_.run.UnitCounter > 0 && !s.gAbbruch) {
                p.step([&] { oo.moveLast(); });
                p.step([&] { content_->GesamtSelect(); });
            }
        }
    }
}

// True only for "Ja", which stops the whole run: it records the field, sets both end flags, prints
// the cancel note and ends processing. "Nein" or a closed box lets the run go on with this object.
bool ObjectLoop::objectStatusQuestion(const std::string& objStatus, const std::string& input, Date inputDate,
                                  const std::string& hint, Control focus)
{
    const std::string text = "Objekt-Nr: " + r_.run.ObjNrText + "\n" + objStatus + "\n" + "eingegebenes \"" + input
        + "\"  " + Format(inputDate, "mm.yy") + "\n\n" + hint + "\n\n" + "Abbrechen ... \"JA\" klicken" + "\n"
        + "Nicht Abbrechen ... \"NEIN\" klicken";
    if (u_.messages.show(text, MsgButtons::YesNo, MsgIcon::None, "Hinweis") != MsgResult::Yes)
        return false;
    questionField_ = focus;
    u_.state.gObjEnde = true;
    u_.state.gAbbruch = true;
    NoteCancelled();
    VerarbeitungEnde();
    return true;
}

void ObjectLoop::ObjVerarbeitung()
{
    Procedure p(reporter_, variant_.location("ObjVerarbeitung"));
    Recordset& oo = r_.OO_Data.recordset();
    // An ObjNummer of 105 gives "00105".
    p.step([&] { r_.run.ObjNrText = Format(static_cast<long long>(oo.field("ObjNummer").asLong()), "00000"); });
    Date objStatus;
    p.step([&] { objStatus = oo.field("ObjRdStatusDatum").asDate(); });
    // False only when a status question stopped the run; the object is then neither processed nor
    // counted.
    if (!objectPeriod(p, objStatus))
        return;
    u_.display.position(r_.run.ObjNrText, "");

    r_.run.ObjUnitCounter = 0;
    // The previous object's totals are over: its continuation note must not
    // head this object's first page.
    r_.run.runObjSummen = false;
    r_.run.totals.vatNotShown = Currency();
    p.step([&] { frame_->BeginObject(); });
    p.step([&] { r_.collection->PostenSummenVorbereiten(); });

    // If the unit query fails, the object is left with no units, no count and no totals.
    if (!p.step([&] {
            r_.BE_Data.setRecordSource(unitsOfObjectSql(o_.period, r_.run.ObjNrText, o_.fromUnit, o_.toUnit,
                                                     accountsUnitsCondition()));
            r_.BE_Data.refresh();
        }))
        return;
    Recordset& be = r_.BE_Data.recordset();
    if (be.recordCount() > 0) {
        // Counts every object whose query returned units, whether or not they get printed.
        ++r_.run.ObjZaehler;
        // A confirmed cancel stops at the next unit.
        while (!be.eof() && !u_.state.gAbbruch) {
            BeVerarbeitung();
            if (!p.step([&] { be.moveNext(); }))
                break;
            u_.yield.DoEvents();
        }
    }
    // Totals are built only when the object had units and the run was not cancelled;
    // objSummenVerarb is true only while they are built.
    if (!u_.state.gAbbruch && r_.run.ObjUnitCounter > 0) {
        r_.run.objSummenVerarb = true;
        p.step([&] { content_->ObjektSummenBildenAlleBe(); });
        r_.run.objSummenVerarb = false;
    }
}

bool ObjectLoop::objectPeriod(Procedure& p, Date objStatus)
{
    r_.run.mode = o_.period;
    // In Standard mode the period is the object's status month, from the status date to the last
    // day of that month.
    if (o_.period == PeriodOption::Standard) {
        r_.run.ObjStatusDate = objStatus;
        r_.run.PeriodeVon = objStatus;
        p.step([&] { r_.run.PeriodeBis = lastDay(objStatus); });
        return true;
    }
    // Other modes keep the selected period and ask only when it lies beyond the status. The range
    // end is checked only in PeriodRange, against the last day of the status month.
    if (r_.run.PeriodeVon > objStatus
        && objectStatusQuestion("Objekt-Status-MM.JJ:  " + Format(objStatus, "mm.yy"), r_.run.AuswahlText,
                             r_.run.PeriodeVon, "Hinweis: AuswahlPeriode ist größer dem Objekt-Monatsstatus.",
                             Control::inpAuswPeriode))
        return false;
    if (o_.period == PeriodOption::PeriodRange && r_.run.PeriodeBis > lastDay(objStatus)
        && objectStatusQuestion("Objekt-Status MM.JJ:  " + Format(objStatus, "mm.yy"), "Auswahl bis MM.JJ:",
                             r_.run.PeriodeBis, "Hinweis: Auswahl bis Periode ist größer dem Objekt-Monatsstatus.",
                             Control::inpAuswPeriodeBis))
        return false;
    return true;
}

void ObjectLoop::BeVerarbeitung()
{
    Procedure p(reporter_, variant_.location("BeVerarbeitung"));
    Recordset& be = r_.BE_Data.recordset();
    p.step([&] { r_.run.BeNrText = Format(static_cast<long long>(be.field("BeBeNr").asLong()), "0000"); });
    p.step([&] { r_.run.BnNrText = Format(static_cast<long long>(be.field("BeAktuellBnNr").asLong()), "00"); });
    p.step([&] {
        // "0042" gives 42; units outside VonBeNr..BisBeNr are still processed, with printing
        // suppressed.
        const long beNr = std::stol(r_.run.BeNrText);
        r_.run.gPrintSuppressed = beNr < r_.run.VonBeNr || beNr > r_.run.BisBeNr;
    });
    p.step([&] {
        const Variant vat = be.field("BnMwstProzent");
        // Reset to zero and published before the field is read, so a failing field leaves zero
        // rather than the previous unit's rate.
        r_.run.BeMwst = Currency();
        u_.vat.BeMwst = r_.run.BeMwst;
        try {
            // A null rate counts as zero; a value that cannot be converted becomes a finding
            // naming the object, the unit and the field.
            r_.run.BeMwst = vat.isNull() ? Currency() : vat.asCurrency();
        } catch (const RuntimeError&) {
            throw findingError(amountInvalidText("Objekt " + r_.run.ObjNrText + ", Einheit " + r_.run.BeNrText + ": ",
                                                   "BnMwstProzent", vat));
        }
        u_.vat.BeMwst = r_.run.BeMwst;
    });
    u_.display.position(r_.run.ObjNrText, r_.run.BeNrText);
    // A rate of 7 gives "07".
    p.step([&] { r_.run.BeMwstText = Format(r_.run.BeMwst, "00"); });
    p.step([&] {
        const Variant name = be.field("BnName");
        // A null name gives an empty text; trailing blanks are cut.
        r_.run.BnNameText = name.isNull() ? std::string() : RTrim(name.asText());
    });
    // After the unit, suppression is lifted unless a cancel is set; then the suppression set by
    // the cancel path stays.
    p.step([&] { content_->BeZinslistendruck(); });
    // After a confirmed cancel nothing is printed any more.
    if (!u_.state.gAbbruch)
        r_.run.gPrintSuppressed = false;
}

} // namespace zelsap
