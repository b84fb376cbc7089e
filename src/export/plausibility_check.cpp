/*
 * Collects findings on a client database that would make an export of a selection wrong or
 * incomplete. The Check object stops at once on missing client columns; otherwise it adds the
 * run's own refusals, reads the client's status month, walks each selected object (period,
 * listings, units, charge rows) and checks the VAT table last. That last step depends on the
 * periods gathered per object. checkUnits gives the tenant map that checkVorschreibungen filters
 * its rows by. Several sets keep an amount, wage code or VAT percentage from being listed twice in
 * one check. CheckResult::add counts findings by kind, and checkReport turns them into text.
 */
#include "export/plausibility_check.h"

#include "values/field_text.h"
#include "values/format.h"
#include "common/mwst_tabelle.h"
#include "data/client_columns.h"
#include "data/recordset.h"
#include "export/item_listing.h"
#include "export/sap_record.h"
#include "export/invalid_dates.h"
#include "export/run_preconditions.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace zelsap {
namespace {

std::string numberText(std::int64_t no, const char* muster) { return Format(static_cast<long long>(no), muster); }

// Gives an SQL expression, not a value, so the result is spliced straight into query text.
std::string date(Date d) { return "datevalue('" + Format(d) + "')"; }

// Counts months continuously so they compare across years: 12.2023 gives 24288 and 01.2024 gives
// 24289.
int monthNumber(Date d) { return d.year() * 12 + d.month(); }

// True only for a value that is neither null nor the marker that isNoDate recognises.
bool isDate(const Variant& value) { return !value.isNull() && !isNoDate(value); }

// The most a text field of the client's tables holds.
constexpr std::size_t TextFieldChars = 255;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "Müller" is 7
// bytes but counts 6, because the second byte of ü is not counted.
std::size_t charsNumber(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// One check run: references to the database, the selection and the result, plus state that lasts
// across objects (the client status, the periods seen and the sets of what was already reported).
class Check {
public:
    Check(Database& db, const CheckSelection& a, CheckResult& e) : db_(db), a_(a), e_(e) {}

    void run()
    {
        // Without what the run reads nothing else can be checked; the account
        // master has its own message (selectedObjects).
        if (const std::vector<std::string> gaps = missingClientColumns(db_, false); !gaps.empty()) {
            // Each missing column is its own finding; returning stops every further check, since
            // the queries below would fail without those columns.
            for (const std::string& gap : gaps)
                e_.add(FindingKind::SchemaGap, missingClientColumnsText({gap}));
            return;
        }
        // What keeps a run from starting comes first: the run says the same.
        for (Finding& f : dataRefusals(db_, a_))
            e_.add(f.art, std::move(f.text));
        // Only the first row is read; with no row or no date, clientStatus_ stays the zero date
        // and the later-status comparison is skipped.
        Recordset client = db_.openRecordset("SELECT MandMonStatusDatum FROM AllgMandDaten");
        if (client.recordCount() > 0 && isDate(client.field("MandMonStatusDatum")))
            clientStatus_ = client.field("MandMonStatusDatum").asDate();
        for (const SelectedObject& object : selectedObjects(db_, a_))
            checkObject(object);
        // Runs after all objects because it needs the periods that checkObject collected.
        checkVatLines();
    }

private:
    void checkObject(const SelectedObject& object)
    {
        const std::int64_t no = object.no;
        // The padded number is used both in the messages and as a numeric literal in the
        // charge-row query.
        const std::string obj = numberText(no, "00000");
        // Without its status month the standard mode has no period for the
        // object; dataRefusals has listed it.
        const auto period = chargePeriod(object, a_);
        if (!period)
            return;
        const auto [from, to] = *period;
        const Date status = isDate(object.status) ? object.status.asDate() : Date();
        // Only objects that have a period add one, so checkVatLines sees just the periods actually
        // checked.
        period_.emplace_back(from, to);
        // Compares whole months: a status of 15.03 against a client status of 01.03 is the same
        // month and gives no finding.
        if (!clientStatus_.isZero() && !status.isZero() && monthNumber(status) > monthNumber(clientStatus_))
            e_.add(FindingKind::ObjectStatusLater,
                           "Objekt " + obj + ": der Status-Monat " + Format(status, "mm.yyyy")
                               + " liegt nach dem des Mandanten (" + Format(clientStatus_, "mm.yyyy") + ").");
        for (const auto& [poNr, listung] : MultipleListings(db_, obj, from, to))
            e_.add(FindingKind::ItemMultiple, repeatedListingText(obj, listung));
        // Must come before checkVorschreibungen; units skipped here, or without a tenant row, are
        // missing from the map, and their charge rows are then ignored.
        const std::map<std::int64_t, Tenant> tenant = checkUnits(no, obj, object.units);
        checkVorschreibungen(obj, from, to, tenant);
        // Both functions share one signature, so they are looped over as function pointers and
        // their findings are passed on unchanged.
        for (auto* lines : {&chargeRowsWithoutValue, &repeatedChargeRows})
            for (Finding& f : lines(db_, obj, from, to, object.units))
                e_.add(f.art, std::move(f.text));
    }

    // A unit's current tenant as later checks need it: the personnel number decides whether wage
    // codes matter, and the VAT percentage prices the items.
    struct Tenant {
        Variant persnr; // Null for tenants who are no employees
        Currency beMwst; // BnMwstProzent, as the run reads it
    };

    // Checks the selected units; gives their current tenants by unit.
    std::map<std::int64_t, Tenant> checkUnits(std::int64_t no, const std::string& obj,
                                                    const Units& units)
    {
        std::map<std::int64_t, Tenant> tenant;
        // The LEFT JOIN keeps a unit whose current tenant has no row; BnBnNr is then null, which
        // is caught below.
        Recordset be = db_.openRecordset(
            "SELECT BeBeNr, BeAktuellBnNr, BeArt, BnBnNr, persnr, BnMwstProzent, BnMwstAusweis, BnName, BnName2 FROM "
            "BestandseinheitsDaten LEFT JOIN BestandnehmerDaten ON (BestandnehmerDaten.BnObjNr = BestandseinheitsDaten.BeObjNr) AND "
            "(BestandnehmerDaten.BnBeNr = BestandseinheitsDaten.BeBeNr) AND (BestandnehmerDaten.BnBnNr = "
            "BestandseinheitsDaten.BeAktuellBnNr) WHERE BeObjNr = " + std::to_string(no) + " ORDER BY BeBeNr");
        for (; !be.eof(); be.moveNext()) {
            const std::int64_t beNr = be.field("BeBeNr").asLong();
            const Variant art = be.field("BeArt");
            // Skips units outside the chosen unit set. In standard mode it also skips units whose
            // kind is non-numeric or at least 99; a null kind passes and is reported next.
            if ((units && !units->count(beNr))
                || (a_.mode == PeriodOption::Standard && !art.isNull()
                    && (!art.isNumeric() || art.asDouble() >= 99))) // no number: listed by dataRefusals
                continue;
            const std::string location = "Objekt " + obj + ", Einheit " + numberText(beNr, "0000") + ": ";
            if (art.isNull() && a_.mode == PeriodOption::Standard)
                e_.add(FindingKind::KindMissing, location + "die Einheit hat keine Art (BeArt leer); der Export für "
                                                          "den Status-Monat lässt sie aus.");
            if (be.field("BnBnNr").isNull()) {
                const Variant bn = be.field("BeAktuellBnNr");
                e_.add(FindingKind::TenantMissing,
                               location + "der aktuelle Bestandnehmer "
                                   + (bn.isNull() ? std::string("(BeAktuellBnNr leer)") : numberText(bn.asLong(), "00"))
                                   + " hat keine Zeile in BestandnehmerDaten; die Einheit wird nicht exportiert.");
                continue;
            }
            for (const char* field : {"BnName", "BnName2"}) {
                const Variant name = be.field(field);
                // Length is measured in characters, not bytes, so a name of 200 characters stored
                // in 260 bytes passes.
                const std::size_t chars = name.isNull() ? 0 : charsNumber(fieldText(name));
                if (chars > TextFieldChars)
                    e_.add(FindingKind::NameTooLong,
                                   "BestandnehmerDaten, " + location + field + " ist " + std::to_string(chars)
                                       + " Zeichen lang, länger als ein Textfeld (" + std::to_string(TextFieldChars)
                                       + " Zeichen); das Protokoll druckt nur seinen Anfang. Bitte den Namen kürzen.");
            }
            const Variant p = be.field("persnr");
            if (isPresent(p) && destroyedRecord(fieldText(p)))
                e_.add(FindingKind::CharsInRecord, charsInRecordText(location, "die Personalnummer"));
            const Variant vat = be.field("BnMwstProzent");
            // An unreadable percentage is reported once and then counts as zero for pricing this
            // tenant's items.
            const Currency beMwst = vat.isNull() ? Currency() : amount(location, "BnMwstProzent", vat).value_or(Currency());
            // Whether the tenant's VAT is shown decides the protocol's VAT total.
            if (const Variant display = be.field("BnMwstAusweis"); !display.isNull())
                amount(location, "BnMwstAusweis", display);
            // emplace keeps the first row seen for a unit number.
            tenant.emplace(beNr, Tenant{p, beMwst});
        }
        return tenant;
    }

    // The amount as the run reads it; one that is none is listed once.
    std::optional<Currency> amount(const std::string& wo, const char* field, const Variant& value)
    {
        // A RuntimeError from asCurrency marks the value as unreadable. The message text is the
        // key of amountsReported_, so the same field and value at the same place is listed once.
        try {
            return value.asCurrency();
        } catch (const RuntimeError&) {
            if (std::string text = amountInvalidText(wo, field, value); amountsReported_.insert(text).second)
                e_.add(FindingKind::AmountInvalid, std::move(text));
            return std::nullopt;
        }
    }

    void checkVorschreibungen(const std::string& obj, Date from, Date to,
                                const std::map<std::int64_t, Tenant>& tenant)
    {
        // Reports the bad dates first; the loop below skips those rows without reporting them
        // again.
        datesOfRows(obj, from, to, tenant);
        // Only rows overlapping the period with a nonzero amount, sorted so that a unit's rows
        // come together.
        Recordset vo = db_.openRecordset(
            "SELECT VoPoBeNr, VoPoNr, VoPoAbDatum, VoPoBisDatum, VoPoBetrag, VoPoMwstProzent, PoNr, PoMwstProz, "
            "Lohncode FROM Vorschreibungen LEFT JOIN "
            "AllgPostenDaten ON Vorschreibungen.VoPoNr = AllgPostenDaten.PoNr WHERE VoPoObjNr = " + obj
            + " AND VoPoBisDatum >= " + date(from) + " AND VoPoAbDatum <= " + date(to)
            + " AND VoPoBetrag <> 0 ORDER BY VoPoBeNr, VoPoNr, VoPoAbDatum");
        // Amounts are checked on every row, but the item and wage-code checks run once per unit
        // and item.
        std::set<std::pair<std::int64_t, std::int64_t>> reported; // unit and item
        // Employees by unit: their items without wage code, and whether any item has one.
        std::map<std::int64_t, std::pair<std::vector<std::int64_t>, bool>> wageCodes;
        for (; !vo.eof(); vo.moveNext()) {
            const std::int64_t beNr = vo.field("VoPoBeNr").asLong();
            // Rows of units that are absent from the tenant map are ignored.
            const auto unit = tenant.find(beNr);
            if (unit == tenant.end())
                continue;
            const std::int64_t poNr = vo.field("VoPoNr").asLong();
            const std::string be = numberText(beNr, "0000");
            const Variant ab = vo.field("VoPoAbDatum");
            const Variant end = vo.field("VoPoBisDatum");
            if (isNoDate(ab) || isNoDate(end) || (!ab.isNull() && !end.isNull() && end.asDate() < ab.asDate()))
                continue; // listed above; the run leaves the row out
            checkAmounts(vo, "Objekt " + obj + ", Einheit " + be + ", Posten " + std::to_string(poNr) + ": ",
                            unit->second.beMwst);
            if (!reported.emplace(beNr, poNr).second)
                continue;
            const std::string location = "Objekt " + obj + ", Einheit " + be + ": ";
            // A null PoNr from the LEFT JOIN means AllgPostenDaten has no such item.
            if (vo.field("PoNr").isNull()) {
                e_.add(FindingKind::ItemUnknown, itemUnknownText(obj, be, static_cast<std::int32_t>(poNr)));
                continue;
            }
            // Wage codes only matter for tenants who are employees, that is, who have a personnel
            // number.
            if (!isPresent(unit->second.persnr))
                continue;
            const Variant lohncode = vo.field("Lohncode");
            auto& [without, with] = wageCodes[beNr];
            if (!isPresent(lohncode))
                without.push_back(poNr);
            with = with || isPresent(lohncode);
            // lohncodeReported_ is keyed by item number, so a damaged wage code is listed once
            // across all objects.
            if (isPresent(lohncode) && destroyedRecord(fieldText(lohncode)) && lohncodeReported_.insert(poNr).second)
                e_.add(FindingKind::CharsInRecord,
                              charsInRecordText("Posten " + std::to_string(poNr) + ": ", "der Lohncode"));
        }
        employeesWithoutWageCode(obj, wageCodes, tenant);
    }

    // Rows whose dates the run cannot read, or which end before they start.
    void datesOfRows(const std::string& obj, Date from, Date to, const std::map<std::int64_t, Tenant>& tenant)
    {
        // Invalid dates are read for the whole object, reversed ones only within the period; both
        // are kept only for units in the tenant map.
        for (const auto& [beNr, data] : readInvalidDates(db_, obj))
            if (tenant.count(beNr))
                for (const InvalidDate& d : data)
                    e_.add(FindingKind::DateInvalid,
                                   dateInvalidText(obj, numberText(beNr, "0000"), d.voPoNr.asLong(), d.field, d.value));
        for (const auto& [beNr, data] : readReversedDates(db_, obj, from, to))
            if (tenant.count(beNr))
                for (const ReversedDate& d : data)
                    e_.add(FindingKind::DateReversed,
                                   dateReversedText(obj, numberText(beNr, "0000"), d.voPoNr.asLong(), d.ab, d.to));
    }

    void employeesWithoutWageCode(const std::string& obj,
                                  const std::map<std::int64_t, std::pair<std::vector<std::int64_t>, bool>>& wageCodes,
                                  const std::map<std::int64_t, Tenant>& tenant)
    {
        // Items without wage code are often meant not to be deducted; an employee
        // charged only such items gets no record at all, which is worth a look.
        for (const auto& [beNr, codes] : wageCodes) {
            // Reports only employees whose every item lacked a wage code.
            if (codes.second || codes.first.empty())
                continue;
            // Joins the item numbers with commas, e.g. 12 and 15 give "12, 15".
            std::string item;
            for (const std::int64_t no : codes.first)
                item += (item.empty() ? "" : ", ") + std::to_string(no);
            e_.add(FindingKind::LohncodeMissing,
                           "Objekt " + obj + ", Einheit " + numberText(beNr, "0000") + ": der Dienstnehmer mit Personalnummer "
                               + fieldText(tenant.at(beNr).persnr) + " hat nur Posten ohne Lohncode (" + item
                               + "); für ihn geht nichts an SAP.");
        }
    }

    // The amounts of a charge row, and the VAT percentage its item comes to
    // for the tenant, as the run prices it.
    void checkAmounts(const Recordset& vo, const std::string& wo, Currency beMwst)
    {
        // Both amounts are read on each row only to report unreadable ones; their values are not
        // used.
        for (const char* field : {"VoPoBetrag", "VoPoMwstProzent"})
            amount(wo, field, vo.field(field));
        if (vo.field("PoNr").isNull())
            return; // an item AllgPostenDaten does not know: listed below
        const auto kennz = amount(wo, "PoMwstProz", vo.field("PoMwstProz"));
        if (!kennz)
            return;
        // The item's VAT key and the tenant's percentage give the rate the run prices; a negative
        // slot means no column for it, and each rate is listed once by its raw value.
        const Currency percent = vatNominalPercent(*kennz, beMwst);
        if (vatSlotFrom(percent) < 0 && vatWithoutColumn_.insert(percent.raw()).second)
            e_.add(FindingKind::VatWithoutColumn, vatWithoutColumnText(percent));
    }

    // VAT rows that start inside a month of a period checked.
    void checkVatLines()
    {
        Recordset mw = db_.openRecordset("SELECT MwstValidFrom FROM AllgMwstDaten ORDER BY MwstValidFrom");
        // With an empty table the loop below does nothing, so this is the only VAT finding.
        if (mw.recordCount() == 0)
            e_.add(FindingKind::MwstZeileInvalid,
                           "AllgMwstDaten ist leer: der Export meldet \"Schwerer Fehler, Mwst-Daten leer!\" und rechnet "
                           "mit den Sätzen 0, 10, 20, 15, 5, 7 und 19 %. Bitte die MwSt-Tabelle anlegen.");
        for (; !mw.eof(); mw.moveNext()) {
            if (!isDate(mw.field("MwstValidFrom")))
                continue; // listed by dataRefusals
            const Date ab = mw.field("MwstValidFrom").asDate();
            // A rate that starts on the first of a month does not split any month.
            if (ab.day() == 1)
                continue;
            for (const auto& [from, to] : period_) {
                // For example, a period 01.03–31.03 and a rate from 15.03 give a finding; break
                // keeps it to one per row even when several objects' periods contain the date.
                if (from < ab && ab <= to) {
                    e_.add(FindingKind::VatMidMonth, vatMidMonthText(ab));
                    break;
                }
            }
        }
    }

    Database& db_;
    const CheckSelection& a_;
    CheckResult& e_;
    // Stays the zero date when the client has no status month.
    Date clientStatus_;
    // One entry per object that had a period, in the order the objects were checked.
    std::vector<std::pair<Date, Date>> period_;
    std::set<std::int64_t> lohncodeReported_;
    std::set<std::string> amountsReported_;
    std::set<std::int64_t> vatWithoutColumn_; // percentages listed
};

} // namespace

void CheckResult::add(FindingKind art, std::string text)
{
    // count is indexed by kind, so findingKindName can list the totals later; findings keep the
    // order they were found in.
    ++count[static_cast<std::size_t>(art)];
    findings.push_back({art, std::move(text)});
}

CheckResult plausibilityCheck(Database& client, const CheckSelection& selection)
{
    CheckResult result;
    // The Check lives only for this call; the result it filled is returned.
    Check(client, selection, result).run();
    return result;
}

std::string checkReport(const CheckResult& result)
{
    std::string text;
    for (const Finding& b : result.findings)
        text += b.text + '\n';
    // Findings are listed one per line before the totals; a check without findings gives only
    // "Keine Befunde.".
    if (result.findings.empty())
        return "Keine Befunde.\n";
    text += "Befunde je Art:\n";
    // Lists only kinds that were found, in the order of the enumeration.
    for (std::size_t i = 0; i < FindingKindCount; ++i)
        if (result.count[i] > 0)
            text += "  " + std::to_string(result.count[i]) + " " + findingKindName(static_cast<FindingKind>(i)) + '\n';
    text += "Befunde gesamt: " + std::to_string(result.findings.size()) + '\n';
    return text;
}

} // namespace zelsap
