/*
 * Shows the export forms through a QtFormPort and makes sure a QApplication exists for them. A
 * host's application is used if it can hold windows; otherwise one is created for the call. That
 * application is destroyed again as soon as no form is loaded. withApplication brackets showModal
 * and show this way, and unload also ends the application, so a form shown modelessly keeps it
 * alive until it is unloaded.
 */
#include "qt/forms/own_forms.h"

#include "values/runtime_error.h"
#include "component/own_forms.h"
#include "qt/display.h"
#include "qt/german_translations.h"

#include <QApplication>

namespace zelsap {
namespace {

// Error number carried by every RuntimeError that cannotShow throws.
constexpr std::int32_t CannotShow = 429;

[[noreturn]] void cannotShow(ExportForm form, const std::string& why)
{
    throw RuntimeError(CannotShow, std::string("Das Formular ") + formName(form) + " kann nicht angezeigt werden: " + why);
}

} // namespace

OwnFormsPort::OwnFormsPort() = default;

OwnFormsPort::~OwnFormsPort() = default;

void OwnFormsPort::applicationNeeded(ExportForm form)
{
    // A plain QCoreApplication cannot hold windows and only one application object may exist, so
    // it is refused rather than replaced.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(app))
            cannotShow(form, "die Anwendung des Aufrufers hat keine Fenster (QApplication)");
        return;
    }
    if (!displayAvailable())
        cannotShow(form, noDisplayText());
    // QApplication keeps a reference to argc for its whole life.
    static int argc = 1;
    static char name[] = "rdpZELSAP";
    static char* argv[] = {name, nullptr};
    ownApplication_ = std::make_unique<QApplication>(argc, argv);
    loadGermanQtTranslations(*ownApplication_);
}

void OwnFormsPort::applicationDoneWith()
{
    // After showModal the port has already dropped its form, so a created application ends here;
    // after show the form is still loaded and the application stays.
    if (!forms_.form())
        ownApplication_.reset();
}

template <typename Call>
void OwnFormsPort::withApplication(ExportForm form, Call call)
{
    applicationNeeded(form);
    try {
        call();
    } catch (...) {
        // The application is released even when showing throws, then the exception goes on to the
        // caller.
        applicationDoneWith();
        throw;
    }
    applicationDoneWith();
}

void OwnFormsPort::showModal(ExportForm form, SharedState& state)
{
    withApplication(form, [&] { forms_.showModal(form, state); });
}

void OwnFormsPort::show(ExportForm form, SharedState& state)
{
    withApplication(form, [&] { forms_.show(form, state); });
}

void OwnFormsPort::hide(ExportForm form) { forms_.hide(form); }

void OwnFormsPort::unload(ExportForm form)
{
    forms_.unload(form);
    applicationDoneWith();
}

namespace c_abi {

std::unique_ptr<FormPort> ownFormPort() { return std::make_unique<OwnFormsPort>(); }

} // namespace c_abi
} // namespace zelsap
