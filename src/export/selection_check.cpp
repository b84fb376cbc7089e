// The checks of a run's selection, before anything is opened or written:
// the range and the period. A refused selection names the field at fault.
#include "values/field_text.h"
#include "values/format.h"
#include "values/letzter_monatstag.h"
#include "dialogs/month_field.h"
#include "export/selection_check.h"

#include <cctype>

namespace zelsap {
namespace {

// Object numbers go into SQL as they are typed, so only plain digits pass;
// with the unit number behind them they must still fit a 64-bit key.
constexpr std::size_t HighestPlaces = 9;

// True only for a non-empty text made up entirely of digits, so a sign, a blank inside the text, a
// decimal point or an empty field are all refused alike.
bool wholeNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The Yes/No question shown when a month lies beyond the status month: the status month, the
// field's label and its month as mm.yy, then the hint and which button stops the run.
std::string questionText(const std::string& status, const std::string& input, Date date, const std::string& hint)
{
    return "Allg. RD-Status-MM.JJ:  " + status + "\n" + "eingegebenes \"" + input + "\"  " + Format(date, "mm.yy")
        + "\n\n" + hint + "\n\n" + "Abbrechen ... \"JA\" klicken" + "\n" + "Nicht Abbrechen ... \"NEIN\" klicken";
}

} // namespace

std::optional<Control> SelectionCheck::run()
{
    // Cleared first, so that a field left over from an earlier call does not survive a selection
    // that now passes. The Check result is dropped, because fieldAtFault_ alone tells a stop.
    fieldAtFault_.reset();
    CheckSelection();
    return fieldAtFault_;
}

SelectionCheck::Check SelectionCheck::CheckSelection()
{
    // The trimmed texts are both what is tested and what fromNumber and toNumber return.
    from_ = Trim(o_.fromNumber);
    to_ = Trim(o_.toNumber);
    // The from-number is tested before the to-number, so when both are wrong only the from-field
    // is reported.
    for (const auto& [text, field, name] :
         {std::tuple{from_, Control::inpVonObnr, "von"},
          std::tuple{to_, Control::inpBisObnr, "bis"}}) {
        const std::string fieldName = std::string("Die ") + variant_.range + " \"" + name + ":\"";
        // With HighestPlaces 9, a ten-digit number gets "darf höchstens 9 Stellen haben (bis
        // 999999999).". A text that passes both tests leaves error empty.
        const std::string error = !wholeNumber(text) ? " muss eine ganze Zahl sein."
            : text.size() > HighestPlaces ? " darf höchstens " + std::to_string(HighestPlaces) + " Stellen haben (bis "
                    + std::string(HighestPlaces, '9') + ")."
                                           : std::string();
        if (!error.empty()) {
            messages_.show(fieldName + error, MsgButtons::OK, MsgIcon::None, "Ungültige Von-Bis-Auswahl");
            fieldAtFault_ = field;
            return Check::Cancel;
        }
    }
    // The key is the object number with the unit number appended as four digits: object 123 with
    // unit 5 gives 1230005. Nine object digits plus four unit digits stay within a 64-bit value.
    const long long fromKey = std::stoll(from_ + Format(std::stoll(o_.fromUnit), "0000"));
    const long long toKey = std::stoll(to_ + Format(std::stoll(o_.toUnit), "0000"));
    // Equal keys pass. Only a to-key below the from-key is refused, and the focus then goes to the
    // from-number.
    if (toKey < fromKey) {
        messages_.show(std::string("Bis-Auswahl kleiner Von-Auswahl ist ") + "ungültig", MsgButtons::OK, MsgIcon::None,
                         "Ungültige Von-Bis-Auswahl");
        fieldAtFault_ = Control::inpVonObnr;
        return Check::Cancel;
    }
    // run_ is first written here, once the range is in order. A later refusal of the period leaves
    // these values set.
    run_.VonBeNr = static_cast<std::int32_t>(std::stol(o_.fromUnit));
    run_.BisBeNr = static_cast<std::int32_t>(std::stol(o_.toUnit));
    // This label names the from-field in later messages: either a single month or the start of a
    // period.
    run_.AuswahlText = o_.period == PeriodOption::MonthSelection ? "Auswahl MM.JJ:" : "Auswahl von MM.JJ:";
    run_.mode = o_.period;
    return CheckPeriod();
}

SelectionCheck::Check SelectionCheck::CheckPeriod()
{
    // A standard run has no period fields, so its period is not set here.
    if (o_.period == PeriodOption::Standard)
        return Check::Further;
    const Date status = statusMonth_;
    const bool period = o_.period == PeriodOption::PeriodRange;

    // Both fields empty has its own message, which must come before the
    // test of the from-field alone.
    if (period && monthFieldEmpty(o_.periodFrom) && monthFieldEmpty(o_.periodTo))
        return refuse(std::string("\"Auswahl von MM.JJ:\" und \"Auswahl bis MM.JJ:\" sind Null.") + "\n"
                          + "Bitte eine gültige Von- und Bis-Auwahl-Periode eingeben.",
                      Control::inpAuswPeriode, "Perioden-Auwahl NULL ungültig");
    // In a period selection this is reached only when the to-field is filled, since both fields
    // empty were refused just above.
    if (monthFieldEmpty(o_.periodFrom))
        return refuse("\"" + run_.AuswahlText + "\" hat unzulässige Periode Null", Control::inpAuswPeriode);
    // An empty optional means the text gives no valid month.
    const auto from = monthFieldDate(o_.periodFrom);
    if (!from)
        return refuse("\"" + run_.AuswahlText + "\" ist kein gültiger Datumswert", Control::inpAuswPeriode);
    // Before the VAT table there is no rate to look up: such a run could only
    // report errors and write an empty file.
    if (const Date firstDay = vat_.firstValidDay(); *from < firstDay)
        return refuse("\"" + run_.AuswahlText + "\" " + Format(*from, "mm.yyyy")
                          + " liegt vor dem ersten Monat der MwSt-Tabelle (AllgMwstDaten gilt ab " + Format(firstDay)
                          + "); für diese Zeit gibt es keinen MwSt-Satz.",
                      Control::inpAuswPeriode, "Periode vor der MwSt-Tabelle");
    run_.PeriodeVon = *from;
    // A month after the status month is not refused outright: the clerk is asked, and only a Yes
    // answer stops the run at the field.
    if (run_.PeriodeVon > status
        && stopAsked(questionText(Format(status, "mm.yy"), run_.AuswahlText, run_.PeriodeVon,
                               "Hinweis: AuswahlPeriode ist größer dem allgemeinen RD-Monatsstatus."),
                     Control::inpAuswPeriode))
        return Check::Cancel;

    if (period)
        return periodEndCheck(*from, status);
    Date end = *from;
    run_.PeriodeVon = *from;
    // For a single month the period ends at LetzterMonatsTag of the from-date, and the status date
    // is the from-date itself.
    run_.PeriodeBis = LetzterMonatsTag(end);
    run_.ObjStatusDate = run_.PeriodeVon;
    return Check::Further;
}

SelectionCheck::Check SelectionCheck::periodEndCheck(Date from, Date status)
{
    if (monthFieldEmpty(o_.periodTo))
        return refuse("\"Bis-MM.JJ:\" hat unzulässige Periode Null", Control::inpAuswPeriodeBis);
    const auto to = monthFieldDate(o_.periodTo);
    if (!to)
        return refuse("\"Bis-MM.JJ:\" ist kein gültiger Datumswert", Control::inpAuswPeriodeBis);
    // Both months go into the run state before their order is tested, so a refused order still
    // leaves them set.
    run_.PeriodeVon = from;
    run_.PeriodeBis = *to;
    // In a period selection the objects' status date is the to-month, while a single month uses
    // the from-month.
    run_.ObjStatusDate = *to;
    // A to-month before the from-month puts the focus on the from-field, not on the to-field.
    if (run_.PeriodeBis < run_.PeriodeVon)
        return refuse("\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", Control::inpAuswPeriode);
    // The test uses the to-month as entered. Only afterwards is PeriodeBis moved to the last day
    // of that month.
    if (run_.PeriodeBis > status
        && stopAsked(questionText(Format(status, "mm.yy"), "Bis-MM.JJ:", run_.PeriodeBis,
                               "Hinweis: Auswahl-Bis-MM.JJ ist größer dem allgemeinen RD-Monatsstatus."),
                     Control::inpAuswPeriodeBis))
        return Check::Cancel;
    Date end = *to;
    run_.PeriodeBis = LetzterMonatsTag(end);
    return Check::Further;
}

// Shows the reason with an OK button and records the field for run() to return. It gives Cancel so
// that callers can return its result directly.
SelectionCheck::Check SelectionCheck::refuse(const std::string& text, Control focus, const std::string& title)
{
    messages_.show(text, MsgButtons::OK, MsgIcon::None, title);
    fieldAtFault_ = focus;
    return Check::Cancel;
}

bool SelectionCheck::stopAsked(const std::string& text, Control focus)
{
    // Any answer but Yes lets the run go on, and leaves fieldAtFault_ untouched.
    if (messages_.show(text, MsgButtons::YesNo, MsgIcon::None, "Hinweis") != MsgResult::Yes)
        return false;
    fieldAtFault_ = focus;
    return true;
}

} // namespace zelsap
