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

Date lastDay(Date datum) { return LetzterMonatsTag(datum); }

} // namespace

ObjectLoop::ObjectLoop(const RunPorts& ports, RunReporter& reporter, RunRecords& records, const RunOptions& options,
                       SapFile& sapFile)
    : u_(ports), reporter_(reporter), r_(records), o_(options), sapFile_(sapFile), variant_(formVariant(ports.form)),
      header_(records, options), frame_(std::make_unique<PageFrame>(u_.printer, r_.lauf, header_)),
      content_(std::make_unique<ProtocolContent>(r_, *frame_))
{
}

ObjectLoop::~ObjectLoop() = default;

std::string ObjectLoop::ort(const char* prozedur) const { return variant_.program() + ", in " + prozedur; }

void ObjectLoop::beginRun()
{
    questionField_.reset();
    cancelOpen_ = false;
}

bool ObjectLoop::QueryObjects()
{
    SharedState& s = u_.state;
    s.gAbbruch = false; // a cancel of an earlier run does not stop this one
    Procedure p(reporter_, ort("cmdOK_Click"));
    const bool abfrageOk = p.step([&] {
        r_.OO_Data.setRecordSource(std::string("SELECT ") + "ObjNummer," + "ObjTypus," + "ObjAnschrift," + "ObjPlz,"
                                + "ObjNationalitätSymb," + "ObjOrt," + "ObjNutzflSchlNr," + "ObjRdStatusDatum,"
                                + "ObjGueltigBisDatum, " + "ObjDaten.ObjUID, " + "ObjDaten.ObjReName, "
                                + "ObjDaten.ObjReStr, " + "ObjDaten.ObjRePost, " + "ObjDaten.ObjReOrt "
                                + "FROM ObjDaten" + " WHERE " + objectCondition() + " AND ObjMonübKz <> 1 "
                                + "ORDER By ObjNummer");
        r_.OO_Data.refresh();
    });
    u_.yield.DoEvents();
    u_.display.normalPointer();
    const bool leer = !abfrageOk || r_.OO_Data.recordset().recordCount() == 0;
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
    Procedure p(reporter_, ort("cmdOK_Click"));
    VerarbeitungStart();
    p.step([&] { u_.printer.setCurrentY((r_.lauf.gSeitenLimit + Currency::fromUnits(1)).toDouble()); });
    objectLoop();
    completeCancel();
    if (!s.gAbbruch)
        finishObjects();
    completeCancel();
}

void ObjectLoop::finishObjects()
{
    Procedure p(reporter_, ort("cmdOK_Click"));
    if (r_.lauf.UnitCounter == 0 && r_.lauf.ObjZaehler == 0)
        u_.messages.show("Mit dieser Auswahl keine Bestandseinheiten für Zinsliste gefunden");
    if (u_.state.PrintControlTotals && !reporter_.stoppingError()) {
        // A page of its own, continuing neither the units nor the totals.
        r_.lauf.objSummenLaufen = r_.lauf.beZeilenLaufen = false;
        p.step([&] { controlTotalsPage(*frame_, r_.sapExport->balance().controlTotals); });
    }
    // The records are on the disk before the protocol is handed on.
    p.step([&] { sapFile_.save(); });
    if (!u_.state.gAbbruch)
        VerarbeitungEnde();
}

void ObjectLoop::objectLoop()
{
    SharedState& s = u_.state;
    Procedure p(reporter_, ort("cmdOK_Click"));
    Recordset& oo = r_.OO_Data.recordset();
    s.gObjEnde = false;
    p.step([&] { oo.moveFirst(); });
    while (!s.gObjEnde) {
        ObjVerarbeitung();
        // Only once the object is done, so that its units and totals read
        // the rows as a trial does; a trial writes nothing.
        if (!o_.trial)
            r_.sammlung->WriteVatCorrections(ort("ObjVerarbeitung"));
        if (s.gAbbruch)
            break;
        p.step([&] { oo.moveNext(); });
        u_.yield.DoEvents();
        if (oo.eof()) {
            s.gObjEnde = true;
            if (r_.lauf.UnitCounter > 0 && !s.gAbbruch) {
                p.step([&] { oo.moveLast(); });
                p.step([&] { content_->GesamtSelect(); });
            }
        }
    }
}

bool ObjectLoop::objectStatusQuestion(const std::string& objStatus, const std::string& eingabe, Date eingabeDatum,
                                  const std::string& hinweis, Control fokus)
{
    const std::string text = "Objekt-Nr: " + r_.lauf.ObjNrText + "\n" + objStatus + "\n" + "eingegebenes \"" + eingabe
        + "\"  " + Format(eingabeDatum, "mm.yy") + "\n\n" + hinweis + "\n\n" + "Abbrechen ... \"JA\" klicken" + "\n"
        + "Nicht Abbrechen ... \"NEIN\" klicken";
    if (u_.messages.show(text, MsgButtons::YesNo, MsgIcon::None, "Hinweis") != MsgResult::Yes)
        return false;
    questionField_ = fokus;
    u_.state.gObjEnde = true;
    u_.state.gAbbruch = true;
    NoteCancelled();
    VerarbeitungEnde();
    return true;
}

void ObjectLoop::ObjVerarbeitung()
{
    Procedure p(reporter_, ort("ObjVerarbeitung"));
    Recordset& oo = r_.OO_Data.recordset();
    p.step([&] { r_.lauf.ObjNrText = Format(static_cast<long long>(oo.field("ObjNummer").asLong()), "00000"); });
    Date objStatus;
    p.step([&] { objStatus = oo.field("ObjRdStatusDatum").asDate(); });
    if (!objectPeriod(p, objStatus))
        return;
    u_.display.position(r_.lauf.ObjNrText, "");

    r_.lauf.ObjUnitCounter = 0;
    // The previous object's totals are over: its continuation note must not
    // head this object's first page.
    r_.lauf.objSummenLaufen = false;
    r_.lauf.summen.mwstNichtAusgewiesen = Currency();
    p.step([&] { frame_->BeginObject(); });
    p.step([&] { r_.sammlung->PostenSummenVorbereiten(); });

    if (!p.step([&] {
            r_.BE_Data.setRecordSource(unitsOfObjectSql(o_.period, r_.lauf.ObjNrText, o_.fromUnit, o_.toUnit,
                                                     accountsUnitsCondition()));
            r_.BE_Data.refresh();
        }))
        return;
    Recordset& be = r_.BE_Data.recordset();
    if (be.recordCount() > 0) {
        ++r_.lauf.ObjZaehler;
        // A confirmed cancel stops at the next unit.
        while (!be.eof() && !u_.state.gAbbruch) {
            BeVerarbeitung();
            if (!p.step([&] { be.moveNext(); }))
                break;
            u_.yield.DoEvents();
        }
    }
    if (!u_.state.gAbbruch && r_.lauf.ObjUnitCounter > 0) {
        r_.lauf.objSummenVerarb = true;
        p.step([&] { content_->ObjektSummenBildenAlleBe(); });
        r_.lauf.objSummenVerarb = false;
    }
}

bool ObjectLoop::objectPeriod(Procedure& p, Date objStatus)
{
    r_.lauf.modus = o_.period;
    if (o_.period == PeriodOption::Standard) {
        r_.lauf.ObjStatusDate = objStatus;
        r_.lauf.PeriodeVon = objStatus;
        p.step([&] { r_.lauf.PeriodeBis = lastDay(objStatus); });
        return true;
    }
    if (r_.lauf.PeriodeVon > objStatus
        && objectStatusQuestion("Objekt-Status-MM.JJ:  " + Format(objStatus, "mm.yy"), r_.lauf.AuswahlText,
                             r_.lauf.PeriodeVon, "Hinweis: AuswahlPeriode ist größer dem Objekt-Monatsstatus.",
                             Control::inpAuswPeriode))
        return false;
    if (o_.period == PeriodOption::PeriodRange && r_.lauf.PeriodeBis > lastDay(objStatus)
        && objectStatusQuestion("Objekt-Status MM.JJ:  " + Format(objStatus, "mm.yy"), "Auswahl bis MM.JJ:",
                             r_.lauf.PeriodeBis, "Hinweis: Auswahl bis Periode ist größer dem Objekt-Monatsstatus.",
                             Control::inpAuswPeriodeBis))
        return false;
    return true;
}

void ObjectLoop::BeVerarbeitung()
{
    Procedure p(reporter_, ort("BeVerarbeitung"));
    Recordset& be = r_.BE_Data.recordset();
    p.step([&] { r_.lauf.BeNrText = Format(static_cast<long long>(be.field("BeBeNr").asLong()), "0000"); });
    p.step([&] { r_.lauf.BnNrText = Format(static_cast<long long>(be.field("BeAktuellBnNr").asLong()), "00"); });
    p.step([&] {
        const long beNr = std::stol(r_.lauf.BeNrText);
        r_.lauf.gDruckUnterdrueckt = beNr < r_.lauf.VonBeNr || beNr > r_.lauf.BisBeNr;
    });
    p.step([&] {
        const Variant mwst = be.field("BnMwstProzent");
        r_.lauf.BeMwst = Currency();
        u_.mwst.BeMwst = r_.lauf.BeMwst;
        try {
            r_.lauf.BeMwst = mwst.isNull() ? Currency() : mwst.asCurrency();
        } catch (const RuntimeError&) {
            throw findingError(amountInvalidText("Objekt " + r_.lauf.ObjNrText + ", Einheit " + r_.lauf.BeNrText + ": ",
                                                   "BnMwstProzent", mwst));
        }
        u_.mwst.BeMwst = r_.lauf.BeMwst;
    });
    u_.display.position(r_.lauf.ObjNrText, r_.lauf.BeNrText);
    p.step([&] { r_.lauf.BeMwstText = Format(r_.lauf.BeMwst, "00"); });
    p.step([&] {
        const Variant name = be.field("BnName");
        r_.lauf.BnNameText = name.isNull() ? std::string() : RTrim(name.asText());
    });
    p.step([&] { content_->BeZinslistendruck(); });
    // After a confirmed cancel nothing is printed any more.
    if (!u_.state.gAbbruch)
        r_.lauf.gDruckUnterdrueckt = false;
}

} // namespace zelsap
