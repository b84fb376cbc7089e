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

bool wholeNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string questionText(const std::string& status, const std::string& eingabe, Date datum, const std::string& hinweis)
{
    return "Allg. RD-Status-MM.JJ:  " + status + "\n" + "eingegebenes \"" + eingabe + "\"  " + Format(datum, "mm.yy")
        + "\n\n" + hinweis + "\n\n" + "Abbrechen ... \"JA\" klicken" + "\n" + "Nicht Abbrechen ... \"NEIN\" klicken";
}

} // namespace

std::optional<Control> SelectionCheck::run()
{
    fieldAtFault_.reset();
    CheckSelection();
    return fieldAtFault_;
}

SelectionCheck::Check SelectionCheck::CheckSelection()
{
    from_ = Trim(o_.fromNumber);
    to_ = Trim(o_.toNumber);
    for (const auto& [text, feld, name] :
         {std::tuple{from_, Control::inpVonObnr, "von"},
          std::tuple{to_, Control::inpBisObnr, "bis"}}) {
        const std::string feldName = std::string("Die ") + variant_.bereich + " \"" + name + ":\"";
        const std::string fehler = !wholeNumber(text) ? " muss eine ganze Zahl sein."
            : text.size() > HighestPlaces ? " darf höchstens " + std::to_string(HighestPlaces) + " Stellen haben (bis "
                    + std::string(HighestPlaces, '9') + ")."
                                           : std::string();
        if (!fehler.empty()) {
            messages_.show(feldName + fehler, MsgButtons::OK, MsgIcon::None, "Ungültige Von-Bis-Auswahl");
            fieldAtFault_ = feld;
            return Check::Cancel;
        }
    }
    const long long vonSchluessel = std::stoll(from_ + Format(std::stoll(o_.fromUnit), "0000"));
    const long long bisSchluessel = std::stoll(to_ + Format(std::stoll(o_.toUnit), "0000"));
    if (bisSchluessel < vonSchluessel) {
        messages_.show(std::string("Bis-Auswahl kleiner Von-Auswahl ist ") + "ungültig", MsgButtons::OK, MsgIcon::None,
                         "Ungültige Von-Bis-Auswahl");
        fieldAtFault_ = Control::inpVonObnr;
        return Check::Cancel;
    }
    run_.VonBeNr = static_cast<std::int32_t>(std::stol(o_.fromUnit));
    run_.BisBeNr = static_cast<std::int32_t>(std::stol(o_.toUnit));
    run_.AuswahlText = o_.period == PeriodOption::MonthSelection ? "Auswahl MM.JJ:" : "Auswahl von MM.JJ:";
    run_.modus = o_.period;
    return CheckPeriod();
}

SelectionCheck::Check SelectionCheck::CheckPeriod()
{
    if (o_.period == PeriodOption::Standard)
        return Check::Further;
    const Date status = statusMonth_;
    const bool periode = o_.period == PeriodOption::PeriodRange;

    // Both fields empty has its own message, which must come before the
    // test of the from-field alone.
    if (periode && monthFieldEmpty(o_.periodFrom) && monthFieldEmpty(o_.periodTo))
        return refuse(std::string("\"Auswahl von MM.JJ:\" und \"Auswahl bis MM.JJ:\" sind Null.") + "\n"
                          + "Bitte eine gültige Von- und Bis-Auwahl-Periode eingeben.",
                      Control::inpAuswPeriode, "Perioden-Auwahl NULL ungültig");
    if (monthFieldEmpty(o_.periodFrom))
        return refuse("\"" + run_.AuswahlText + "\" hat unzulässige Periode Null", Control::inpAuswPeriode);
    const auto von = monthFieldDate(o_.periodFrom);
    if (!von)
        return refuse("\"" + run_.AuswahlText + "\" ist kein gültiger Datumswert", Control::inpAuswPeriode);
    // Before the VAT table there is no rate to look up: such a run could only
    // report errors and write an empty file.
    if (const Date ersterTag = vat_.firstValidDay(); *von < ersterTag)
        return refuse("\"" + run_.AuswahlText + "\" " + Format(*von, "mm.yyyy")
                          + " liegt vor dem ersten Monat der MwSt-Tabelle (AllgMwstDaten gilt ab " + Format(ersterTag)
                          + "); für diese Zeit gibt es keinen MwSt-Satz.",
                      Control::inpAuswPeriode, "Periode vor der MwSt-Tabelle");
    run_.PeriodeVon = *von;
    if (run_.PeriodeVon > status
        && stopAsked(questionText(Format(status, "mm.yy"), run_.AuswahlText, run_.PeriodeVon,
                               "Hinweis: AuswahlPeriode ist größer dem allgemeinen RD-Monatsstatus."),
                     Control::inpAuswPeriode))
        return Check::Cancel;

    if (periode)
        return periodEndCheck(*von, status);
    Date ende = *von;
    run_.PeriodeVon = *von;
    run_.PeriodeBis = LetzterMonatsTag(ende);
    run_.ObjStatusDate = run_.PeriodeVon;
    return Check::Further;
}

SelectionCheck::Check SelectionCheck::periodEndCheck(Date von, Date status)
{
    if (monthFieldEmpty(o_.periodTo))
        return refuse("\"Bis-MM.JJ:\" hat unzulässige Periode Null", Control::inpAuswPeriodeBis);
    const auto bis = monthFieldDate(o_.periodTo);
    if (!bis)
        return refuse("\"Bis-MM.JJ:\" ist kein gültiger Datumswert", Control::inpAuswPeriodeBis);
    run_.PeriodeVon = von;
    run_.PeriodeBis = *bis;
    run_.ObjStatusDate = *bis;
    if (run_.PeriodeBis < run_.PeriodeVon)
        return refuse("\"Bis-MM.JJ:\" darf nicht kleiner \"Von-MM.JJ:\" sein.", Control::inpAuswPeriode);
    if (run_.PeriodeBis > status
        && stopAsked(questionText(Format(status, "mm.yy"), "Bis-MM.JJ:", run_.PeriodeBis,
                               "Hinweis: Auswahl-Bis-MM.JJ ist größer dem allgemeinen RD-Monatsstatus."),
                     Control::inpAuswPeriodeBis))
        return Check::Cancel;
    Date ende = *bis;
    run_.PeriodeBis = LetzterMonatsTag(ende);
    return Check::Further;
}

SelectionCheck::Check SelectionCheck::refuse(const std::string& text, Control fokus, const std::string& titel)
{
    messages_.show(text, MsgButtons::OK, MsgIcon::None, titel);
    fieldAtFault_ = fokus;
    return Check::Cancel;
}

bool SelectionCheck::stopAsked(const std::string& text, Control fokus)
{
    if (messages_.show(text, MsgButtons::YesNo, MsgIcon::None, "Hinweis") != MsgResult::Yes)
        return false;
    fieldAtFault_ = fokus;
    return true;
}

} // namespace zelsap
