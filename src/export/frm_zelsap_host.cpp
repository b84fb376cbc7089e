// The export form's buttons into the host's programs: master data and the
// selection program. A program that cannot be created is reported and
// leaves the form as it was.
#include "export/frm_zelsap.h"

#include "export/host_programme.h"
#include "ui/auswahl_programm.h"

namespace zelsap {

template <typename Aufruf>
void FrmZelsap::hostProgrammAufrufen(const char* prozedur, Aufruf aufruf)
{
    Procedure p(u_.errors, ort(prozedur));
    u_.view.setMousePointer(11);
    p.step([&] {
        if (!u_.siblings)
            throw RuntimeError(CannotCreateObject, "Objekterstellung durch ActiveX-Komponente nicht möglich");
        aufruf(*u_.siblings);
    });
    u_.view.setMousePointer(0);
    u_.view.setDefault(Steuerelement::cmdOK);
    u_.view.setFocus(Steuerelement::inpVonObnr);
}

void FrmZelsap::stammAufrufen(const char* prozedur, const char* programm)
{
    hostProgrammAufrufen(prozedur, [&](const SiblingRegistry& siblings) {
        siblings.createAs<StammProgramm>(programm)->aufruf(u_.state.gAufrufParameter);
    });
}

void FrmZelsap::cmdBeStamm_Click() { stammAufrufen("cmdBeStamm_Click", BeStammName); }

void FrmZelsap::cmdMandStamm_Click()
{
    u_.state.gProgrammName = MandStammName;
    stammAufrufen("cmdMandStamm_Click", MandStammName);
}

void FrmZelsap::cmdPoStamm_Click()
{
    u_.state.gProgrammName = PoSlStammName;
    stammAufrufen("cmdPoStamm_Click", PoSlStammName);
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

void FrmZelsap::cmdObjAusw_Click()
{
    u_.state.gProgrammName = variante_.programm();
    hostProgrammAufrufen("cmdObjAusw_Click", [&](const SiblingRegistry& siblings) {
        const AuswahlErgebnis e =
            siblings.createAs<AuswahlProgramm>(AuswahlProgrammName)->ObjektAuswahl(u_.state.gAufrufParameter);
        if (e.objNr > 0)
            bereichSetzen(e.objNr, e.objNr, 1, 9999);
    });
}

void FrmZelsap::cmdBeAusw_Click()
{
    hostProgrammAufrufen("cmdBeAusw_Click", [&](const SiblingRegistry& siblings) {
        const AuswahlErgebnis e =
            siblings.createAs<AuswahlProgramm>(AuswahlProgrammName)->BeAuswahl(u_.state.gAufrufParameter);
        if (e.objNr > 0)
            bereichSetzen(e.objNr, e.objNr, e.beNr, e.beNr);
    });
}

} // namespace zelsap
