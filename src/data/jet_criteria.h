#pragma once
// A Jet criteria text (FindFirst), parsed once and tested against rows.
#include "values/variant.h"

#include <functional>
#include <memory>
#include <string_view>

namespace zelsap {

class JetCriteria {
public:
    // Error 3077 for a text that is no criteria.
    explicit JetCriteria(std::string_view text);
    ~JetCriteria();
    JetCriteria(JetCriteria&&) noexcept;
    JetCriteria& operator=(JetCriteria&&) noexcept;

    // The value of a field by name; nullptr when the row has no such field
    // (error 3070).
    using FieldLookup = std::function<const Variant*(std::string_view name)>;
    // A comparison with Null is neither true nor false: it never matches.
    bool matches(const FieldLookup& field) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace zelsap
