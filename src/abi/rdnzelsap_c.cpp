// The C interface of the component: converts tagged values to call
// parameters and keeps every exception inside the library, as an error
// number and text for the host.
#include "abi/rdnzelsap_c.h"

#include "component/own_forms.h"

#include "common/error_reporter.h"
#include "values/runtime_error.h"
#include "component/rdn_zelsap.h"

#include <limits>
#include <memory>

namespace zelsap::c_abi {

// Where the code below returns this number, the object pointer passed in was null and nothing else
// was attempted.
constexpr std::int32_t ObjectNotSet = 91; // "Objektvariable nicht festgelegt"

// The forms as the host shows them, when it brings its own.
class CallbackFormPort : public FormPort {
public:
    // Copies the host's callback table, so the host's struct need not outlive the call; the user
    // pointer inside it is passed back unchanged to every callback.
    explicit CallbackFormPort(const rdnzelsap_forms& forms) : forms_(forms) {}

    // Only show_modal is called without a null check, because formPortFor builds this port only
    // when show_modal is set. A nonzero return from the host becomes a RuntimeError carrying that
    // same number, which run later hands back to the host as the result of the entry call.
    void showModal(ExportForm form, SharedState&) override
    {
        if (const std::int32_t error = forms_.show_modal(forms_.user, code(form)); error != 0)
            throw RuntimeError(error, std::string("Das Formular ") + formName(form) + " meldet Fehler " +
                                          std::to_string(error));
    }
    void show(ExportForm form, SharedState&) override
    {
        // show, hide and unload are optional in the host's table; a missing one turns the step
        // into a no-op.
        if (forms_.show)
            forms_.show(forms_.user, code(form));
    }
    void hide(ExportForm form) override
    {
        if (forms_.hide)
            forms_.hide(forms_.user, code(form));
    }
    void unload(ExportForm form) override
    {
        if (forms_.unload)
            forms_.unload(forms_.user, code(form));
    }

private:
    static std::int32_t code(ExportForm form)
    {
        // frmZELSAP maps to RDNZELSAP_FORM_ZELSAP and any other form to RDNZELSAP_FORM_BESAP.
        return form == ExportForm::frmZELSAP ? RDNZELSAP_FORM_ZELSAP : RDNZELSAP_FORM_BESAP;
    }
    rdnzelsap_forms forms_;
};

// A host that cannot show a modal form leaves the forms to the component.
std::unique_ptr<FormPort> formPortFor(const rdnzelsap_forms* forms)
{
    if (forms && forms->show_modal)
        return std::make_unique<CallbackFormPort>(*forms);
    return ownFormPort();
}

// Every bad parameter is reported as a type mismatch, with its zero-based index in the text.
[[noreturn]] void badValue(std::size_t index, const std::string& why)
{
    throw RuntimeError(vb_error::TypeMismatch, "Aufrufparameter " + std::to_string(index) + ": " + why);
}

template <typename Int>
Int narrowed(const rdnzelsap_value& v, std::size_t index)
{
    // Compares in the 64-bit range of integer before casting, so 300 for a BYTE or 40000 for an
    // INTEGER is refused instead of wrapped.
    if (v.integer < std::numeric_limits<Int>::min() || v.integer > std::numeric_limits<Int>::max())
        badValue(index, "der Wert " + std::to_string(v.integer) + " liegt außerhalb des Bereichs seiner Art");
    return static_cast<Int>(v.integer);
}

Variant toVariant(const rdnzelsap_value& v, std::size_t index)
{
    switch (v.kind) {
    case RDNZELSAP_EMPTY: return Variant();
    case RDNZELSAP_NULL: return Variant::null();
    case RDNZELSAP_BOOLEAN: return Variant(v.integer != 0);
    case RDNZELSAP_BYTE: return Variant(narrowed<std::uint8_t>(v, index));
    case RDNZELSAP_INTEGER: return Variant(narrowed<std::int16_t>(v, index));
    case RDNZELSAP_LONG: return Variant(narrowed<std::int32_t>(v, index));
    // Unlike the narrowed kinds, the raw ten-thousandths are taken over without a range check.
    case RDNZELSAP_CURRENCY: return Variant(Currency::fromRaw(v.integer));
    case RDNZELSAP_DATE: return Variant(Date::fromSerial(narrowed<std::int32_t>(v, index)));
    case RDNZELSAP_DOUBLE: return Variant(v.number);
    case RDNZELSAP_STRING:
        if (!v.text)
            badValue(index, "Text ohne Inhalt (Nullzeiger)");
        return Variant(std::string(v.text));
    case RDNZELSAP_INTEGER_ARRAY:
        // A null array is accepted only together with length 0, and then gives an empty array.
        if (!v.array && v.array_length != 0)
            badValue(index, "Datenfeld ohne Inhalt (Nullzeiger)");
        return Variant(std::vector<std::int16_t>(v.array, v.array + v.array_length));
    default:
        // badValue never returns, so the switch needs no return after it.
        badValue(index, "unbekannte Art " + std::to_string(v.kind));
    }
}

std::vector<Variant> toParameters(const rdnzelsap_value* parameters, std::size_t count)
{
    if (!parameters && count != 0)
        throw RuntimeError(vb_error::InvalidProcedureCall, "Aufrufparameter fehlen (Nullzeiger)");
    // Checked before any conversion, so an oversized array fails without converting anything.
    if (count > CallParameterCount)
        throw RuntimeError(vb_error::SubscriptOutOfRange,
                           "Das Feld der Aufrufparameter hat " + std::to_string(count) +
                               " Elemente, erlaubt sind höchstens " + std::to_string(CallParameterCount));
    std::vector<Variant> out;
    out.reserve(count);
    // Conversion stops at the first bad parameter, whose index is carried in the exception.
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(toVariant(parameters[i], i));
    return out;
}

} // namespace zelsap::c_abi

using namespace zelsap;
using namespace zelsap::c_abi;

struct rdnzelsap {
    // port is declared before component, so it is constructed first and the component gets a live
    // reference; on destruction the component goes first, then its port.
    explicit rdnzelsap(const rdnzelsap_forms* forms) : port(formPortFor(forms)), component(*port) {}
    std::unique_ptr<FormPort> port;
    zelsap::rdnZELSAP component;
    std::string lastError;

    // Runs one entry call and turns its outcome into the C result: 0, or an error number with its
    // text kept in lastError.
    template <typename Call>
    std::int32_t run(Call call)
    {
        // Cleared first, so rdnzelsap_last_error reads "" after a successful call.
        lastError.clear();
        try {
            call();
            return 0;
        } catch (const std::exception& e) {
            const RuntimeError error = asRuntimeError(e);
            lastError = error.description();
            // A RuntimeError with number 0 still reports failure, as InvalidProcedureCall.
            return error.number() != 0 ? error.number() : vb_error::InvalidProcedureCall;
        } catch (...) {
            lastError = "Unbekannter Fehler";
            return 51;
        }
    }
};

extern "C" {

rdnzelsap* rdnzelsap_create(const rdnzelsap_forms* forms)
{
    // Any exception from construction, including one from formPortFor, becomes a null return
    // instead of crossing the C boundary.
    try {
        return new rdnzelsap(forms);
    } catch (...) {
        return nullptr;
    }
}

int32_t rdnzelsap_zelsap_aufruf(rdnzelsap* object, const rdnzelsap_value* parameters, size_t count)
{
    if (!object)
        return ObjectNotSet;
    // toParameters runs inside run, so a bad parameter is reported like any other error of the
    // call.
    return object->run([&] { object->component.ZELSAP_Aufruf(toParameters(parameters, count)); });
}

int32_t rdnzelsap_besap_aufruf(rdnzelsap* object, const rdnzelsap_value* parameters, size_t count)
{
    if (!object)
        return ObjectNotSet;
    return object->run([&] { object->component.BeSAP_Aufruf(toParameters(parameters, count)); });
}

int32_t rdnzelsap_einblenden(rdnzelsap* object)
{
    if (!object)
        return ObjectNotSet;
    return object->run([&] { object->component.einblenden(); });
}

int32_t rdnzelsap_ausblenden(rdnzelsap* object)
{
    if (!object)
        return ObjectNotSet;
    return object->run([&] { object->component.ausblenden(); });
}

// A null object reads as "" instead of failing.
const char* rdnzelsap_last_error(const rdnzelsap* object) { return object ? object->lastError.c_str() : ""; }

void rdnzelsap_release(rdnzelsap* object) { delete object; }

} // extern "C"
