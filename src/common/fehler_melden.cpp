#include "common/fehler_melden.h"

namespace zelsap {

void ErrorProgramReporter::report(const std::string& location, const RuntimeError& error)
{
    fehlerOrt_ = location;
    FehlerMelden(error);
}

void ErrorProgramReporter::FehlerMelden(const RuntimeError& error)
{
    try {
        fehlerObjekt_.reset();
        fehlerObjekt_ = siblings_.createAs<ErrorMessageProgram>(GeneralErrorName);
        ErrorMessageProgram& object = *fehlerObjekt_;
        object.setFehlerNr(error.number());
        object.setFehlerText(error.description());
        object.setHilfeDatei(error.helpFile());
        object.setHilfeKontext(std::to_string(error.helpContext()));
        object.setProgrammName(programmName_);
        object.setFehlerOrt(fehlerOrt_);
        object.setZusatz1({});
        object.setZusatz2({});
        object.setSchalter(false);
        object.anzeigen();
        fehlerAntwort_ = object.antwort();
        fehlerOrt_.clear();
    } catch (const std::exception& failure) {
        const RuntimeError problem = asRuntimeError(failure);
        if (problem.number() == CannotCreateObject)
            messages_.show("das allgem. Fehlermeldungsprogramm rdnAllgError konnte nicht aufgerufen werden",
                           MsgButtons::OK, MsgIcon::None);
        else if (problem.number() != 482)
            messages_.show("Problem beim Aufruf des allg. Fehlermeldungsprogrammes rdnAllgError: \n\nFehlerNr: " +
                               std::to_string(problem.number()) + " " + problem.description(),
                           MsgButtons::OK, MsgIcon::None);
    }
}

} // namespace zelsap
