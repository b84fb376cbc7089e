#pragma once
// The dialect's translations of the Jet texts a connection was given,
// remembered: the same texts come again and again (one per unit or charge
// row), and most differ from one another only in their literals.
// Internal to the data layer.
#include "data/jet_dialect.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelsap {

class TranslationCache {
public:
    explicit TranslationCache(SqlDialect dialect) : dialect_(dialect) {}
    const TranslatedSql& translate(std::string_view jetSql);

private:
    SqlDialect dialect_;
    std::unordered_map<std::string, TranslatedSql> translations_;
    // Translations by the shape of their text; empty for a shape whose
    // texts must each be translated.
    std::unordered_map<std::string, std::optional<TranslatedSql>> shapes_;
    std::string shape_;              // scratch of translate
    std::vector<Variant> literals_;  // scratch of translate
};

} // namespace zelsap
