#include "component/entry_parameters.h"

#include "values/runtime_error.h"

#include <algorithm>

namespace zelsap {
namespace {

struct Element {
    std::size_t index;
    const char* meaning;
};

constexpr Element DbName{0, "Pfad der Mandantendatenbank"};
constexpr Element Parameter2{2, "Byte-Wert"};
constexpr Element ConnectPrefix{4, "Verbindungstext der Mandantendatenbank"};
constexpr Element StatusMonth{5, "Monatsstatus des Mandanten"};
constexpr Element Parameter39{39, "Wert 39"};

std::string nameOf(const Element& e)
{
    return "Aufrufparameter " + std::to_string(e.index) + " (" + e.meaning + ")";
}

[[noreturn]] void missing(const Element& e)
{
    throw RuntimeError(vb_error::SubscriptOutOfRange, nameOf(e) + " fehlt");
}

const Variant& present(const std::vector<Variant>& host, const Element& e)
{
    if (e.index >= host.size())
        missing(e);
    return host[e.index];
}

const Variant& required(const std::vector<Variant>& host, const Element& e)
{
    const Variant& value = present(host, e);
    if (value.isEmpty() || value.isNull())
        missing(e);
    return value;
}

// Runs a conversion and puts the element's name in front of its error.
template <typename Convert>
auto converted(const Element& e, Convert convert)
{
    try {
        return convert();
    } catch (const RuntimeError& error) {
        throw RuntimeError(error.number(), nameOf(e) + ": " + error.description());
    }
}

} // namespace

EntryParameters readEntryParameters(const std::vector<Variant>& host, bool withConnectPrefix)
{
    if (host.size() > CallParameterCount)
        throw RuntimeError(vb_error::SubscriptOutOfRange,
                           "Das Feld der Aufrufparameter hat " + std::to_string(host.size()) +
                               " Elemente, erlaubt sind höchstens " + std::to_string(CallParameterCount));
    EntryParameters p;
    const Variant& db = required(host, DbName);
    if (db.kind() != Variant::Kind::String)
        throw RuntimeError(vb_error::TypeMismatch, nameOf(DbName) + " ist kein Text, sondern " + db.kindName());
    p.dbName = db.asText();
    if (p.dbName.empty())
        missing(DbName);
    const Variant& byte = required(host, Parameter2);
    p.parameter2 = converted(Parameter2, [&] { return byte.asByte(); });
    if (withConnectPrefix) {
        const Variant& prefix = present(host, ConnectPrefix);
        p.connectPrefix = converted(ConnectPrefix, [&] { return prefix.asText(); });
        p.hasConnectPrefix = true;
    }
    const Variant& month = required(host, StatusMonth);
    p.statusMonth = converted(StatusMonth, [&] { return month.asDate(); });
    p.parameter39 = present(host, Parameter39);
    std::copy(host.begin(), host.end(), p.all.begin());
    return p;
}

void storeEntryParameters(SharedState& state, EntryParameters parameters)
{
    state.gAufrufParameter = std::move(parameters.all);
    state.gDbName = std::move(parameters.dbName);
    state.gParameter2 = parameters.parameter2;
    if (parameters.hasConnectPrefix)
        state.gConnectPrefix = std::move(parameters.connectPrefix);
    state.gStatusMonat = parameters.statusMonth;
    state.gParameter39 = std::move(parameters.parameter39);
}

void LoadHelpContexts(SharedState& state)
{
    state.gHilfeKontexte.fill(0);
    const std::vector<std::int16_t>& table = state.gAufrufParameter[60].asIntegerArray();
    std::copy_n(table.begin(), std::min(table.size(), state.gHilfeKontexte.size()), state.gHilfeKontexte.begin());
}

void setWithoutUnitCount(SharedState& state)
{
    const Variant& value = state.gAufrufParameter[41];
    state.gOhneBeAnzahl = value.isNumeric() && value.asDouble() == 2187.0;
}

} // namespace zelsap
