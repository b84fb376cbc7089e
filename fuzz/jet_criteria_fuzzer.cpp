// Criteria texts of FindFirst: a text is parsed or refused with 3077, and a
// parsed one is tested against rows without any other failure than the
// ones a real row can cause (unknown field, mismatched types).
#include "data/jet_criteria.h"
#include "data/jet_error.h"
#include "fuzz_check.h"

#include <array>
#include <strings.h>

using namespace zelsap;

namespace {

struct Field {
    const char* name;
    Variant value;
};

const std::array<Field, 6>& rowFields()
{
    static const std::array<Field, 6> fields{{
        {"ObjNr", Variant(std::int32_t{105})},
        {"BeNr", Variant(std::string("0012"))},
        {"Betrag", Variant(Currency::fromRaw(3500000))},
        {"Von", Variant(Date::serial(2024, 1, 1))},
        {"Leer", Variant::null()},
        {"Satz", Variant(20.0)},
    }};
    return fields;
}

const Variant* lookup(std::string_view name)
{
    for (const Field& field : rowFields())
        if (name.size() == std::string_view(field.name).size() &&
            ::strncasecmp(name.data(), field.name, name.size()) == 0)
            return &field.value;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    std::optional<JetCriteria> criteria;
    if (!fuzz::returnsOrRaises({jet_error::CriteriaSyntax}, [&] { criteria.emplace(text); }))
        return 0;
    bool first = false, second = false;
    const auto match = [&](bool& out) { out = criteria->matches(lookup); };
    const std::initializer_list<std::int32_t> rowErrors{jet_error::UnknownField, jet_error::DataTypeMismatch,
                                                        vb_error::TypeMismatch, vb_error::Overflow};
    const bool matched = fuzz::returnsOrRaises(rowErrors, [&] { match(first); });
    // A parsed criteria is a value: testing the same row again answers alike.
    if (matched) {
        fuzz::returnsOrRaises({}, [&] { match(second); });
        fuzz::check(first == second, "the same row matches once and not again");
    }
    return 0;
}
