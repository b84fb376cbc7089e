// The export form's buttons into the host's programs: master data and the
// selection program. A program that cannot be created is reported and
// leaves the form as it was.
#include "export/frm_zelsap.h"

#include "export/host_programs.h"
#include "ui/selection_program.h"

namespace zelsap {
namespace {

// The clerk learns which program is missing and where it would come from;
// the report keeps its number for the support.
std::string nichtEingerichtet(const char* anzeige, const char* programm)
{
    return std::string("Das Programm ") + anzeige + " ist auf diesem Arbeitsplatz nicht eingerichtet.\n\n"
        + "Es gehört zur Hausverwaltung, aus der der Export aufgerufen wird: sie meldet es beim Aufruf unter dem Namen \""
        + programm + "\" an. Ohne sie (etwa mit \"zelsap gui\") fehlt es; der Export selbst ist davon nicht betroffen.";
}

template <typename Programm>
std::unique_ptr<Programm> erzeugen(const SiblingRegistry* siblings, const char* programm, const char* anzeige)
{
    try {
        if (siblings)
            return siblings->createAs<Programm>(programm);
    } catch (const RuntimeError& e) {
        if (e.number() != CannotCreateObject)
            throw;
    }
    throw RuntimeError(CannotCreateObject, nichtEingerichtet(anzeige, programm));
}

} // namespace

template <typename Aufruf>
void FrmZelsap::hostProgrammAufrufen(const char* prozedur, Aufruf aufruf)
{
    Procedure p(u_.errors, ort(prozedur));
    u_.view.setMousePointer(11);
    p.step(aufruf);
    u_.view.setMousePointer(0);
    u_.view.setDefault(Steuerelement::cmdOK);
    u_.view.setFocus(Steuerelement::inpVonObnr);
}

void FrmZelsap::stammAufrufen(const char* prozedur, const char* programm, const char* anzeige)
{
    hostProgrammAufrufen(prozedur, [&] {
        erzeugen<MasterDataProgram>(u_.siblings, programm, anzeige)->aufruf(u_.state.gAufrufParameter);
    });
}

void FrmZelsap::cmdBeStamm_Click() { stammAufrufen("cmdBeStamm_Click", BeStammName, "BE-Stamm"); }

void FrmZelsap::cmdMandStamm_Click()
{
    u_.state.gProgrammName = MandStammName;
    stammAufrufen("cmdMandStamm_Click", MandStammName, "Mandantendaten Stamm");
}

void FrmZelsap::cmdPoStamm_Click()
{
    u_.state.gProgrammName = PoSlStammName;
    stammAufrufen("cmdPoStamm_Click", PoSlStammName, "Posten Stamm");
}

void FrmZelsap::bereichSetzen(std::int32_t vonObj, std::int32_t bisObj, std::int32_t vonBe, std::int32_t bisBe)
{
    const std::pair<std::string*, Steuerelement> felder[] = {{&inpVonObnr, Steuerelement::inpVonObnr},
                                                             {&inpBisObnr, Steuerelement::inpBisObnr},
                                                             {&inpVonBenr, Steuerelement::inpVonBenr},
                                                             {&inpBisBenr, Steuerelement::inpBisBenr}};
    const std::int32_t werte[] = {vonObj, bisObj, vonBe, bisBe};
    for (std::size_t i = 0; i < 4; ++i) {
        *felder[i].first = std::to_string(werte[i]);
        u_.view.setCaption(felder[i].second, *felder[i].first);
    }
}

// On frmBeSAP the range fields hold account numbers: both selection buttons
// list the accounts of the account master. The object button takes the
// chosen account with all its units, the unit button the chosen row's unit.
bool FrmZelsap::kontoWaehlen(const char* prozedur, bool einheit)
{
    if (!variante_.konten())
        return false;
    hostProgrammAufrufen(prozedur, [&] {
        const SelectionResult e = erzeugen<SelectionProgram>(u_.siblings, AuswahlProgrammName, "Konto Auswahlhilfe")
                                      ->KontoAuswahl(u_.state.gAufrufParameter);
        if (e.ktoNr <= 0)
            return;
        if (einheit && e.beNr > 0)
            bereichSetzen(e.ktoNr, e.ktoNr, e.beNr, e.beNr);
        else
            bereichSetzen(e.ktoNr, e.ktoNr, 1, 9999);
    });
    return true;
}

void FrmZelsap::cmdObjAusw_Click()
{
    u_.state.gProgrammName = variante_.programm();
    if (kontoWaehlen("cmdObjAusw_Click", false))
        return;
    hostProgrammAufrufen("cmdObjAusw_Click", [&] {
        const SelectionResult e = erzeugen<SelectionProgram>(u_.siblings, AuswahlProgrammName, "Objekt Auswahlhilfe")
                                      ->ObjektAuswahl(u_.state.gAufrufParameter);
        if (e.objNr > 0)
            bereichSetzen(e.objNr, e.objNr, 1, 9999);
    });
}

void FrmZelsap::cmdBeAusw_Click()
{
    if (kontoWaehlen("cmdBeAusw_Click", true))
        return;
    hostProgrammAufrufen("cmdBeAusw_Click", [&] {
        const SelectionResult e = erzeugen<SelectionProgram>(u_.siblings, AuswahlProgrammName, "BE-Auswahlhilfe")
                                      ->BeAuswahl(u_.state.gAufrufParameter);
        if (e.objNr > 0)
            bereichSetzen(e.objNr, e.objNr, e.beNr, e.beNr);
    });
}

} // namespace zelsap
