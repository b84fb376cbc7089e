#include "export/run_preconditions.h"

#include "values/field_text.h"
#include "values/format.h"
#include "values/letzter_monatstag.h"
#include "values/runtime_error.h"
#include "common/mwst_tabelle.h"
#include "data/jet_error.h"
#include "data/recordset.h"
#include "export/invalid_dates.h"

#include <map>

namespace zelsap {
namespace {

const char* const WithoutClientMaster =
    "AllgMandDaten hat keine Zeile: ohne Mandantenstamm kein Status-Monat. Bitte den Mandantenstamm anlegen.";

std::string objNr(std::int64_t nr) { return Format(static_cast<long long>(nr), "00000"); }

std::string datum(Date d) { return "datevalue('" + Format(d) + "')"; }

// A value as stored, for a text that quotes it.
std::string gespeichert(const Variant& wert) { return "'" + fieldText(wert) + "'"; }

bool isAmount(const Variant& wert)
{
    try {
        wert.asCurrency();
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// The rows of AllgMwstDaten: the first day they cover, and each value the
// VAT table cannot read.
struct VatRows {
    std::optional<Date> ersterTag;
    std::vector<Finding> fehler;
};

VatRows readVatRows(Database& db)
{
    VatRows z;
    Recordset mw = db.openRecordset("SELECT * FROM AllgMwstDaten ORDER BY MwstValidFrom");
    for (; !mw.eof(); mw.moveNext()) {
        const Variant ab = mw.field("MwstValidFrom");
        if (ab.isNull() || isNoDate(ab))
            z.fehler.push_back({FindingKind::MwstZeileInvalid, vatValidFromErrorText(ab)});
        else
            z.ersterTag = z.ersterTag ? std::min(*z.ersterTag, ab.asDate()) : ab.asDate();
        for (std::size_t k = 0; k < VatSlotCount; ++k)
            if (std::string text = vatRateErrorText(vatRowLocation(ab), k, mw.field("MwstSatz" + std::to_string(k)));
                !text.empty())
                z.fehler.push_back({FindingKind::MwstZeileInvalid, std::move(text)});
    }
    return z;
}

// Status month `status` (as stored) of a table's row, checked against the
// first day of the VAT table; `wo` names the row ("ObjDaten, Objekt 00105: "),
// `wessen` the month ("der Status-Monat des Objekts"), `stamm` where it is
// corrected. `strikt`: the lookup of the rate needs a row starting before it.
void checkStatus(std::vector<Finding>& liste, const std::string& wo, const std::string& wessen, const char* feld,
                   const Variant& status, std::optional<Date> ersterMwstTag, bool strikt, const std::string& stamm)
{
    if (status.isNull()) {
        liste.push_back({FindingKind::StatusMissing, wo + wessen + " (" + feld + ") ist leer. Bitte " + stamm
                                                       + " den Status-Monat eintragen."});
        return;
    }
    if (isNoDate(status)) {
        liste.push_back({FindingKind::StatusMissing, wo + wessen + " (" + feld + " " + gespeichert(status)
                                                       + ") ist kein Datum. Bitte " + stamm
                                                       + " den Status-Monat berichtigen."});
        return;
    }
    const Date s = status.asDate();
    if (!ersterMwstTag || !(s < *ersterMwstTag || (strikt && s == *ersterMwstTag)))
        return;
    const std::string tabelle = "AllgMwstDaten gilt ab " + Format(*ersterMwstTag);
    liste.push_back({FindingKind::StatusBeforeVat,
                     wo + wessen + " " + Format(s, "mm.yyyy") + " (" + feld + " " + Format(s) + ") "
                         + (s < *ersterMwstTag ? "liegt vor dem ersten Monat der MwSt-Tabelle (" + tabelle + ")"
                                               : "fällt auf den ersten Tag der MwSt-Tabelle (" + tabelle
                                                     + "); ihre Sätze gelten erst für die Tage danach")
                         + "; für ihn gibt es keinen MwSt-Satz. Bitte " + stamm
                         + " den Status-Monat oder die MwSt-Tabelle berichtigen."});
}

std::string unitsCondition(const Units& einheiten)
{
    if (!einheiten)
        return {};
    std::string liste;
    for (const std::int64_t be : *einheiten)
        liste += (liste.empty() ? "" : ", ") + std::to_string(be);
    return liste.empty() ? " AND 1 = 0" : " AND VoPoBeNr IN (" + liste + ")";
}

std::string rowLocation(const std::string& objNrText, const Variant& beNr, const Variant& poNr)
{
    return "Objekt " + objNrText + ", Einheit " + Format(static_cast<long long>(beNr.asLong()), "0000")
        + ": die Vorschreibung des Postens " + fieldText(poNr);
}

std::string amountText(const Variant& betrag)
{
    return isAmount(betrag) ? Format(betrag.asCurrency(), "#,##0.00") : gespeichert(betrag);
}

// The standard mode selects an object's units by their kind (BeArt < 99):
// a kind that is no number fails that query, and the whole object with it.
void unitKindsNoNumber(Database& db, const SelectedObject& objekt, std::vector<Finding>& liste)
{
    Recordset be = db.openRecordset("SELECT BeBeNr, BeArt FROM BestandseinheitsDaten WHERE BeObjNr = "
                                    + std::to_string(objekt.nr) + " AND BeArt IS NOT NULL ORDER BY BeBeNr");
    for (; !be.eof(); be.moveNext()) {
        const Variant art = be.field("BeArt");
        const std::int64_t beNr = be.field("BeBeNr").asLong();
        if (art.isNumeric() || (objekt.einheiten && !objekt.einheiten->count(beNr)))
            continue;
        liste.push_back({FindingKind::KindMissing, "BestandseinheitsDaten, Objekt " + objNr(objekt.nr) + ", Einheit "
                                                    + Format(static_cast<long long>(beNr), "0000") + ": die Art (BeArt "
                                                    + gespeichert(art)
                                                    + ") ist keine Zahl. Bitte im Einheitenstamm die Art berichtigen."});
    }
}

} // namespace

std::vector<SelectedObject> selectedObjects(Database& client, const CheckSelection& auswahl)
{
    const bool accounts = auswahl.art == CheckSelection::Art::Accounts;
    const std::string bereich = " BETWEEN " + std::to_string(auswahl.von) + " AND " + std::to_string(auswahl.bis);
    std::map<std::int64_t, Units> kontenEinheiten;
    if (accounts) {
        Recordset kk;
        try {
            kk = client.openRecordset("SELECT KtoObjNr, KtoBeNr FROM ObjKanzleiKontenstamm WHERE KtoNr" + bereich);
        } catch (const RuntimeError& e) {
            if (e.number() != jet_error::InputTableNotFound)
                throw;
            throw RuntimeError(e.number(), "Die Mandanten-Datenbank hat keinen Kontenstamm (Tabelle "
                                           "ObjKanzleiKontenstamm); eine Auswahl nach Konto-Nr ist nicht möglich.");
        }
        // An account without a unit stands for every unit of its object.
        for (; !kk.eof(); kk.moveNext()) {
            const Variant be = kk.field("KtoBeNr");
            auto [it, neu] = kontenEinheiten.try_emplace(kk.field("KtoObjNr").asLong(), std::set<std::int64_t>());
            if (be.isNull())
                it->second.reset();
            else if (it->second)
                it->second->insert(be.asLong());
        }
    }
    std::vector<SelectedObject> objekte;
    Recordset oo = client.openRecordset("SELECT ObjNummer, ObjRdStatusDatum FROM ObjDaten WHERE ObjMonübKz <> 1"
                                        + (accounts ? std::string() : " AND ObjNummer" + bereich)
                                        + " ORDER BY ObjNummer");
    for (; !oo.eof(); oo.moveNext()) {
        const std::int64_t nr = oo.field("ObjNummer").asLong();
        if (accounts && !kontenEinheiten.count(nr))
            continue;
        objekte.push_back({nr, oo.field("ObjRdStatusDatum"), accounts ? kontenEinheiten.at(nr) : Units()});
    }
    return objekte;
}

std::optional<std::pair<Date, Date>> chargePeriod(const SelectedObject& objekt, const CheckSelection& auswahl)
{
    if (auswahl.modus != PeriodOption::Standard)
        return std::pair{auswahl.periodeVon, auswahl.periodeBis};
    if (objekt.status.isNull() || isNoDate(objekt.status))
        return std::nullopt;
    Date status = objekt.status.asDate();
    return std::pair{status, LetzterMonatsTag(status)};
}

Date clientStatusMonth(Database& client)
{
    Recordset ma = client.openRecordset("SELECT MandMonStatusDatum FROM AllgMandDaten");
    std::vector<Finding> fehler;
    if (ma.recordCount() == 0)
        throw RuntimeError(vb_error::InvalidUseOfNull, WithoutClientMaster);
    const Variant status = ma.field("MandMonStatusDatum");
    checkStatus(fehler, "AllgMandDaten: ", "der Status-Monat des Mandanten", "MandMonStatusDatum", status,
                  std::nullopt, false, "im Mandantenstamm");
    if (!fehler.empty())
        throw RuntimeError(status.isNull() ? vb_error::InvalidUseOfNull : vb_error::TypeMismatch, fehler.front().text);
    return status.asDate();
}

std::optional<std::string> periodRefusal(Database& client, const CheckSelection& auswahl)
{
    if (auswahl.modus == PeriodOption::Standard)
        return std::nullopt;
    const std::optional<Date> ersterTag = readVatRows(client).ersterTag;
    if (!ersterTag || !(auswahl.periodeVon < *ersterTag))
        return std::nullopt;
    return "Der Monat " + Format(auswahl.periodeVon, "mm.yyyy")
        + " liegt vor dem ersten Monat der MwSt-Tabelle (AllgMwstDaten gilt ab " + Format(*ersterTag)
        + "); für diese Zeit gibt es keinen MwSt-Satz.";
}

std::vector<Finding> dataRefusals(Database& client, const CheckSelection& auswahl)
{
    VatRows mwst = readVatRows(client);
    std::vector<Finding> liste = std::move(mwst.fehler);
    // A table with a row that cannot be read gives no first day to rely on.
    const std::optional<Date> ersterTag = liste.empty() ? mwst.ersterTag : std::nullopt;

    Recordset ma = client.openRecordset("SELECT MandMonStatusDatum, MandEurKurs FROM AllgMandDaten");
    if (ma.recordCount() == 0) {
        liste.push_back({FindingKind::StatusMissing, WithoutClientMaster});
    } else {
        // The rate of every charge line is looked up at the client's status
        // month, as the first row strictly before it.
        checkStatus(liste, "AllgMandDaten: ", "der Status-Monat des Mandanten", "MandMonStatusDatum",
                      ma.field("MandMonStatusDatum"), ersterTag, true, "im Mandantenstamm");
        // The totals read the rate whether the Euro amounts are shown or not.
        if (const Variant kurs = ma.field("MandEurKurs"); !kurs.isNull() && !isAmount(kurs))
            liste.push_back({FindingKind::EuroRateInvalid,
                             "AllgMandDaten: der Euro-Kurs (MandEurKurs " + gespeichert(kurs)
                                 + ") ist keine Zahl. Bitte im Mandantenstamm den Kurs berichtigen oder leer lassen."});
    }
    for (const SelectedObject& o : selectedObjects(client, auswahl)) {
        // The object's status month dates its SAP records in every mode; in
        // the standard mode it is also the month whose rates are looked up.
        checkStatus(liste, "ObjDaten, Objekt " + objNr(o.nr) + ": ", "der Status-Monat des Objekts",
                      "ObjRdStatusDatum", o.status,
                      auswahl.modus == PeriodOption::Standard ? ersterTag : std::nullopt, false, "im Objektstamm");
        if (auswahl.modus == PeriodOption::Standard)
            unitKindsNoNumber(client, o, liste);
    }
    return liste;
}

std::vector<Finding> chargeRowsWithoutValue(Database& client, const std::string& objNrText, Date von, Date bis,
                                            const Units& einheiten)
{
    std::vector<Finding> liste;
    // A row with an empty date is taken as meant for the period when its
    // other date does not rule that out; an amount of 0 is no charge at all.
    Recordset vo = client.openRecordset(
        "SELECT VoPoBeNr, VoPoNr, VoPoBetrag, VoPoAbDatum, VoPoBisDatum FROM Vorschreibungen WHERE VoPoObjNr = "
        + objNrText + unitsCondition(einheiten)
        + " AND (VoPoBetrag IS NULL OR VoPoAbDatum IS NULL OR VoPoBisDatum IS NULL)"
          " AND (VoPoBetrag IS NULL OR VoPoBetrag <> 0)"
          " AND (VoPoBisDatum IS NULL OR VoPoBisDatum >= " + datum(von) + ")"
        + " AND (VoPoAbDatum IS NULL OR VoPoAbDatum <= " + datum(bis) + ")"
        + " ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
    for (; !vo.eof(); vo.moveNext()) {
        const Variant ab = vo.field("VoPoAbDatum");
        const Variant ende = vo.field("VoPoBisDatum");
        if (isNoDate(ab) || isNoDate(ende))
            continue; // listed as a date that is no date
        const Variant betrag = vo.field("VoPoBetrag");
        std::string leer;
        for (const auto& [wert, feld] : {std::pair{betrag, "VoPoBetrag"}, {ab, "VoPoAbDatum"}, {ende, "VoPoBisDatum"}})
            if (wert.isNull())
                leer += std::string(leer.empty() ? "" : ", ") + feld;
        const std::string zeit = (ab.isNull() ? std::string() : " ab " + Format(ab.asDate()))
            + (ende.isNull() ? std::string() : " bis " + Format(ende.asDate()));
        liste.push_back({FindingKind::ChargeWithoutValue,
                         rowLocation(objNrText, vo.field("VoPoBeNr"), vo.field("VoPoNr")) + zeit
                             + (betrag.isNull() ? std::string() : " über " + amountText(betrag)) + " hat " + leer
                             + " leer; der Export übergeht sie ohne Satz und ohne Protokollzeile. Bitte in "
                               "Vorschreibungen eintragen, was fehlt, oder die Zeile löschen."});
    }
    return liste;
}

std::vector<Finding> repeatedChargeRows(Database& client, const std::string& objNrText, Date von, Date bis,
                                        const Units& einheiten)
{
    std::vector<Finding> liste;
    Recordset vo = client.openRecordset(
        "SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBetrag, COUNT(*) AS Anzahl FROM Vorschreibungen WHERE VoPoObjNr = "
        + objNrText + unitsCondition(einheiten) + " AND VoPoBisDatum >= " + datum(von)
        + " AND VoPoAbDatum <= " + datum(bis)
        + " AND VoPoBetrag <> 0 GROUP BY VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBetrag HAVING COUNT(*) > 1"
          " ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
    for (; !vo.eof(); vo.moveNext()) {
        const Variant ab = vo.field("VoPoAbDatum");
        if (isNoDate(ab))
            continue;
        const std::string mal = std::to_string(vo.field("Anzahl").asLong());
        liste.push_back({FindingKind::ChargeTwice,
                         rowLocation(objNrText, vo.field("VoPoBeNr"), vo.field("VoPoNr")) + " ab "
                             + Format(ab.asDate()) + " über " + amountText(vo.field("VoPoBetrag")) + " steht " + mal
                             + "-mal in Vorschreibungen; der Export zieht sie " + mal
                             + "-mal ab. Ist das nicht gewollt, bitte die doppelten Zeilen löschen."});
    }
    return liste;
}

RunPreconditions checkBeforeRun(Database& client, const CheckSelection& auswahl)
{
    RunPreconditions v;
    v.refusals = dataRefusals(client, auswahl);
    if (!v.refusals.empty())
        return v;
    for (const SelectedObject& o : selectedObjects(client, auswahl))
        if (const auto periode = chargePeriod(o, auswahl))
            v.rowsWithoutValue += static_cast<std::int64_t>(
                chargeRowsWithoutValue(client, objNr(o.nr), periode->first, periode->second, o.einheiten).size());
    return v;
}

std::string refusalMessage(const std::vector<Finding>& refusals)
{
    std::string text = "Mit diesen Daten des Mandanten kann der Export nicht laufen; es wurde nichts geschrieben.\n";
    for (const Finding& f : refusals)
        text += "\n" + f.text;
    return text;
}

} // namespace zelsap
