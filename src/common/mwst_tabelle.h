#pragma once
// The VAT-rate table (module mdlAllgVoMwst): the dated history of the seven
// rate slots, loaded once and kept while the component is loaded, and the
// three lookups with their own boundary rules.
#include "values/currency.h"
#include "values/date.h"
#include "values/variant.h"
#include "common/error_reporter.h"
#include "ui/message_box.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zelsap {

inline constexpr std::size_t VatSlotCount = 7;
// The nominal percentage each slot stands for (also the defaults of an
// empty table).
inline constexpr std::array<int, VatSlotCount> VatNominalRecords = {0, 10, 20, 15, 5, 7, 19};

struct MwstZeile {
    std::array<Currency, VatSlotCount> Satz{};
    Date MwstValidFrom;
    Date MwstValidTo; // filled only in results of MwstSatzSuchen
};

// The default row of an empty table (valid from the zero date).
MwstZeile vatStandardLine();

// The slot of a nominal percentage, or -1 for one without slot.
int vatSlotFrom(Currency nominalPercent);

// The nominal percentage of a VAT code (PoMwstProz) for a tenant's VAT
// percentage (BnMwstProzent).
Currency vatNominalPercent(Currency kennz, Currency beMwst);

// Where a row of AllgMwstDaten is, for a text that names it: "AllgMwstDaten,
// Zeile gültig ab 01.01.2000: ", or one without a readable MwstValidFrom.
std::string vatRowLocation(const Variant& validFrom);
// What is wrong with a MwstValidFrom that is no date, and what to correct.
std::string vatValidFromErrorText(const Variant& validFrom);
// What is wrong with the rate of slot `slot` (MwstSatz0 ... MwstSatz6), as
// stored in `value`, and what to correct; empty when it is a rate.
std::string vatRateErrorText(const std::string& lineLocation, std::size_t slot, const Variant& value);

// What a run reports of a nominal percentage that has no slot.
std::string vatWithoutColumnText(Currency nominalPercent);

class MwstTabelle {
public:
    // Delivers the rows newest first (never empty: the loader gives the
    // default row for an empty table); shows its own messages.
    using Laden = std::function<std::vector<MwstZeile>(MessageBoxPort&)>;

    MwstTabelle(ErrorReporter& reporter, MessageBoxPort& messages);

    // Where the table reports from now on: a run puts its own reporter in
    // front while it runs.
    ErrorReporter& reporter() const { return *reporter_; }
    void setReporter(ErrorReporter& reporter) { reporter_ = &reporter; }

    // The loader used by the first lookup. Setting it after loading has
    // no effect: the table is read once.
    void setLaden(Laden laden);
    bool MwstGeladen() const { return loaded_; }
    const std::vector<MwstZeile>& lines() const { return table_; }
    // The first day the table covers: its oldest row's MwstValidFrom (the
    // zero date for the default row). Loads the table.
    Date firstValidDay();

    // The row valid at Datum (a date equal to MwstValidFrom belongs to the
    // row) with MwstValidTo = the day before the next newer row, 31.12.2099
    // for the newest; a date before every row gives the oldest row.
    MwstZeile MwstSatzSuchen(Date Date);
    // The index of the row valid at Datum (0 = newest). A date before every
    // row reports error 9 under "rdnZinslDru, in MwstSatzNrSuchen" and
    // returns the oldest row's index.
    std::int16_t MwstSatzNrSuchen(Date Date);
    // From MwstKennz and BeMwst: MwstProzent (nominal), MwstSaetzeAkt (the
    // slots of the first row strictly before Datum; kept when none is) and
    // MwstSatzAkt (the slot of the nominal class; a percentage without slot
    // is its own rate, reported once).
    void MwstProzentErmitteln(Date Date);

    // Inputs and results of MwstProzentErmitteln, as the callers use them.
    Currency MwstKennz;
    Currency BeMwst;
    Currency MwstProzent;
    Currency MwstSatzAkt;
    std::array<Currency, VatSlotCount> MwstSaetzeAkt{};

private:
    void loadIfNeeded();

    ErrorReporter* reporter_;
    MessageBoxPort& messages_;
    Laden laden_;
    std::vector<MwstZeile> table_;
    bool loaded_ = false;
    std::set<std::int64_t> withoutSlotReported_; // percentages without slot, reported once

};

} // namespace zelsap
