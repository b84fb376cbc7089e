#pragma once
// Gathering the charges of a unit (or of a whole object) into the work
// table ZliVorschreibungen: the charge rows of the period, queried slice by
// slice where the VAT rates change, each priced for the months it covers
// and folded into one line per charge item and VAT percentage.
#include "values/currency.h"
#include "common/error_reporter.h"
#include "common/mwst_tabelle.h"
#include "data/data_source.h"
#include "data/database.h"
#include "data/recordset.h"
#include "export/item_listing.h"
#include "export/run_yield.h"
#include "export/invalid_dates.h"
#include "protocol/run_state.h"
#include "ui/message_box.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zelsap {

// The statements of the two selections, assembled as the system writes them.
std::string PeriodeVoSelectSql(const std::string& objNrText, const std::string& beNrText, Date from, Date to);
std::string ObjPeriodeVoSelectSql(const std::string& objNrText, Date from, Date to);
// The statement of the object's units (BE_Data) for the period option;
// `accountUnitsCondition` narrows it to the units of the chosen accounts.
std::string unitsOfObjectSql(PeriodOption mode, const std::string& objNrText, const std::string& vonBeNr,
                             const std::string& bisBeNr, const std::string& accountUnitsCondition);

inline constexpr const char* ZliTableCreateSql =
    "CREATE TABLE ZliVorschreibungen (ObjPoPlazierungNr Integer,"
    "ObjPoNr Integer,VoPoBetrag Currency,PoMwstProz currency,VoPoMwstProzent Currency,"
    " VoPoMwstBetrag Currency,VoPoAbDatum Date,ObjPoSchlPos Long,VoPoBisDatum Date,"
    " PoKurzBezeich Text(20),"
    "CONSTRAINT PrimaerSchluessel PRIMARY KEY (ObjPoPlazierungNr,ObjPonr,VoPomwstprozent,VoPoAbDatum))";

inline constexpr const char* ZliKeyOrderSql =
    "SELECT * FROM ZliVorschreibungen ORDER BY ObjPoPlazierungNr, ObjPoNr, VoPoMwstProzent, VoPoAbDatum";

class ChargeCollection {
public:
    struct Sources {
        DataSource& OP_Data;
        DataSource& WrkOP_Data;
        DataSource& ALLGSchlData;
    };

    ChargeCollection(RunState& run, MwstTabelle& vat, Sources sources, ErrorReporter& errors,
                           MessageBoxPort& messages, RunYieldPort& yield, std::string component = "rdnZELSAP");

    // --- per run ---
    // Drops and creates the work table on the run's work database and opens
    // ZliRecordset on it.
    void ZliTabelleAnlegen(Database& workDb);
    // Closes the recordset and forgets the work database.
    void endRun();
    Recordset& ZliRecordset() { return zli_; }
    // The work table's lines in the order of its primary key.
    Recordset ZliAfterKey();

    // --- per object / unit ---
    void PostenSummenVorbereiten();
    void ZliTabelleLeeren();
    // The unit's charges (ObjNrText, BeNrText) into the work table.
    void PeriodeVoSelect();
    // The object's charges into the work table.
    void ObjPeriodeVoSelect();
    // The charge rows the last selection found, over all its slices.
    std::int64_t foundLines() const { return found_; }
    // The items of the last selection with a charge row that could not be
    // priced (reported): their lines must not go to SAP.
    const std::set<std::int32_t>& unvaluedItems() const { return notValued_; }

    // The VAT percentage of the item for the charge rows of the current
    // unit, item and start date, each of which the run then reads with it.
    // The client's rows are not written here: a real run writes them once
    // the object is done (WriteVatCorrections), a trial never, so that
    // both read the same rows in the same order and print the same pages.
    void MarkVatCorrection(std::int32_t voPoNr, Date voPoAbDatum, Currency mwstProzent);
    // Writes the corrections kept so far into every charge row of their
    // unit, item and start date whose stored percentage differs, and
    // forgets them; errors are reported under `location`.
    void WriteVatCorrections(const std::string& location);

    // SchlKurzBezeich of a general key; Null when there is none.
    Variant AllgSchlDataSelect(std::int32_t keyNo);

    // The current charge row of OP_Data, priced for its months in the slice.
    void VoPostenSummeBilden();
    // Folds the priced row into the work table.
    void VoPostenRstTabSchreiben();

    // The location text of the fold, naming the work line being written.
    std::string locationVoPostenRstTabSchreiben() const;

    // The working charge row.
    Currency PostenNetto;
    Currency PostenMwst;
    std::int32_t PostenNr = 0;
    std::string PostenText;
    Currency PostenMwstProzent;
    // False when the row has no month of its own in the slice.
    bool ItemCounts = true;
    // False when its months or its amount could not be worked out.
    bool ItemValued = true;

private:
    enum class Scope { Unit, Object };
    template <typename MakeSql>
    void collect(const std::string& location, Scope scope, MakeSql makeSql);
    void collectSlice(const std::string& sql, const std::string& location);
    // Whether the current row of OP_Data counts: not a second listing of
    // its item, not ending before it starts. What does not count is reported.
    bool lineCounts(Procedure& p);
    const std::map<std::int32_t, RepeatedListing>& multipleListings(Procedure& p);
    void reportVatMidMonth(Procedure& p, Date validFrom);
    // Charge rows of the unit whose dates are no dates: no selection of a
    // period finds them, so they are reported here. They are read once for
    // the whole object: a query per unit took a tenth of the run.
    // The same for rows that end before they start (readReversedDates).
    void reportInvalidData(Procedure& p);
    // An amount of the current row of OP_Data; false when it is none, which
    // is reported once for its place.
    bool readAmount(Procedure& p, const char* field, Currency& amount);
    // Whether AllgPostenDaten knows the item of the current row; a unit's
    // gathering reports one it does not know, once.
    bool itemKnown(Procedure& p);
    // Reports a finding of the current row once; the object's gathering
    // only what no unit reported under `key`.
    void reportOnce(Procedure& p, const std::string& key, const std::string& text);
    std::string location(const char* procedure) const { return component_ + ", in " + procedure; }
    // VoPoMwstProzent of the current row of OP_Data, as the run has corrected it.
    Variant linesMwstProzent() const;
    // The work line a charge row folds into: what findFirst with the
    // criteria "VoPoMwstProzent = <prozentText> AND ObjPoNr = <poNr>" (or
    // "Is Null") finds, answered from zliKey_ when it can be; -1 for
    // none; nothing when only findFirst can tell.
    std::optional<std::int64_t> findZliLine(const std::optional<std::string>& percentText, std::int64_t poNr) const;
    // Reads the keys of the work table's lines anew (a slice starts).
    void readZliKey();
    // Keeps the key of the line just written, at the recordset's position.
    void rememberZliKey();
    // Folds the current charge row into the line at `line` in memory
    // (zliOpen_); false where only the recordset can tell what the line
    // would hold, which then folds it as written.
    bool deferZliFold(std::int64_t line, const Variant& mwstProzent, std::int64_t poNr);
    // Writes the lines folded in memory into the work table.
    void writeOpenZliLines();
    // Writes the line being edited or added, and keeps its key.
    void writeZliLine(Procedure& p);

    RunState& run_;
    MwstTabelle& vat_;
    Sources q_;
    ErrorReporter& errors_;
    MessageBoxPort& messages_;
    RunYieldPort& yield_;
    std::string component_;
    Database workDb_;
    Recordset zli_;
    // The fold's criteria, evaluated per line, took a seventh of the fold; the
    // two fields they compare are kept per line, as the recordset holds
    // them, by position. Only values compared as numbers (or Null) are
    // kept; anything else leaves the search to findFirst.
    struct ZliKey {
        std::optional<double> percent; // nothing: Null
        std::optional<double> poNr;
    };
    std::vector<ZliKey> zliKey_;
    bool zliKeySafe_ = false;
    // Lines folded into in memory since they were last written, by
    // position: an UPDATE for each charge row of an object was nearly a
    // third of the fold. Their fields in the order a fold sets them; written once
    // the slice is read, or before the recordset reads or writes a line.
    struct ZliOpen {
        std::array<Variant, 10> values;
    };
    std::map<std::int64_t, ZliOpen> zliOpen_;
    std::int64_t found_ = 0;
    std::set<std::int32_t> notValued_;
    // The run's VAT corrections by object, unit, item and start date, not
    // yet in the client's rows.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int32_t, Date>, Currency> vatCorrections_;

    // Items listed more than once for the object and slice last asked.
    struct ListingState {
        std::string objNr;
        Date from, to;
        std::map<std::int32_t, RepeatedListing> multiple;
    } listungen_;
    // What the run has reported, so that each is reported once.
    std::set<std::pair<std::string, std::int32_t>> reportedListings_;
    std::set<Date> reportedVatLines_;
    // Charge rows with a date that is no date, of the object last read.
    struct InvalidDatesState {
        std::optional<std::string> objNr;
        Date from, to;
        InvalidDates perUnit;
        ReversedDates reversed;
    } invalidData_;
    // The gathering under way: a unit's or the object's.
    Scope scope_ = Scope::Unit;
    // Amounts that are none, as reported ("Objekt|Posten|Spalte|Wert" for the
    // units', so that the object's gathering does not report them again).
    std::set<std::string> reportedAmounts_;
    std::map<std::int32_t, bool> knownItems_;
};

} // namespace zelsap
