#include "data/translation_cache.h"

#include "data/sql_tokens.h"

#include <strings.h>

namespace zelsap {

namespace {

constexpr std::size_t TranslationCacheLimit = 2048;

bool startsWithWord(std::string_view text, std::string_view word)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text.size() - first >= word.size() &&
           ::strncasecmp(text.data() + first, word.data(), word.size()) == 0;
}

} // namespace

const TranslatedSql& TranslationCache::translate(std::string_view jetSql)
{
    // Most texts differ from one another only in their literals; their
    // shape finds the translation without taking the text apart again.
    literalShape(jetSql, shape_, literals_);
    const auto byShape = shapes_.find(shape_);
    bool shapeKnown = byShape != shapes_.end();
    if (shapeKnown && byShape->second) {
        byShape->second->parameters = literals_;
        return *byShape->second;
    }
    std::string key(jetSql);
    if (const auto found = translations_.find(key); found != translations_.end())
        return found->second;
    TranslatedSql translated = translateJetSql(jetSql, dialect_);
    if (translations_.size() >= TranslationCacheLimit || shapes_.size() >= TranslationCacheLimit) {
        translations_.clear();
        shapes_.clear();
        shapeKnown = false;
    }
    // A shape stands for all its texts only where the translation lifted
    // exactly the literals of the text (not so in ORDER BY, DDL or a
    // crosstab, whose values name columns).
    if (!shapeKnown) {
        const bool general = translated.parameters == literals_ && !startsWithWord(jetSql, "TRANSFORM");
        auto& entry = shapes_[shape_];
        if (general)
            return *(entry = std::move(translated));
    }
    return translations_.emplace(std::move(key), std::move(translated)).first->second;
}

} // namespace zelsap
