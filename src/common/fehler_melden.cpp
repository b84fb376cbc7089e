/*
 * Carries the error of a failed step to the host's error-message program. report stores the
 * location in the shared gFehlerOrt, and FehlerMelden reads it back while it fills a newly created
 * rdnAllgError object. Only a report that gets through to the answer records that answer and
 * clears gFehlerOrt. A failure on the way leaves both unchanged and ends in a message box instead.
 */
#include "common/fehler_melden.h"

namespace zelsap {

void ErrorProgramReporter::report(const std::string& location, const RuntimeError& error)
{
    errorLocation_ = location;
    FehlerMelden(error);
}

void ErrorProgramReporter::FehlerMelden(const RuntimeError& error)
{
    try {
        // The previous report's object is dropped first, so a failed creation leaves FehlerObjekt
        // null rather than stale.
        fehlerObjekt_.reset();
        fehlerObjekt_ = siblings_.createAs<ErrorMessageProgram>(GeneralErrorName);
        ErrorMessageProgram& object = *fehlerObjekt_;
        object.setErrorNo(error.number());
        object.setErrorText(error.description());
        object.setHelpFile(error.helpFile());
        object.setHelpContext(std::to_string(error.helpContext()));
        object.setProgramName(programName_);
        object.setErrorLocation(errorLocation_);
        object.setExtra1({});
        object.setExtra2({});
        object.setSwitch(false);
        object.show();
        fehlerAntwort_ = object.answer();
        errorLocation_.clear();
    } catch (const std::exception& failure) {
        const RuntimeError problem = asRuntimeError(failure);
        // A failed creation gets its own text, error 482 shows nothing, and any other error shows
        // its number and description.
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
