/*
 * Keeps a case-insensitive map from component names to factories and builds instances through it,
 * raising error 429 whenever no instance results.
 */
#include "ui/sibling_components.h"

#include <cctype>

namespace zelsap {

// Lower-cases each byte through unsigned char, so bytes above 0x7F reach tolower without undefined
// behaviour; add, remove, has and create all look names up through this key.
std::string SiblingRegistry::key(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void SiblingRegistry::add(const std::string& name, Factory factory) { factories_[key(name)] = std::move(factory); }

void SiblingRegistry::remove(const std::string& name) { factories_.erase(key(name)); }

bool SiblingRegistry::has(const std::string& name) const { return factories_.count(key(name)) != 0; }

std::unique_ptr<SiblingComponent> SiblingRegistry::create(const std::string& name) const
{
    const auto found = factories_.find(key(name));
    std::unique_ptr<SiblingComponent> object;
    if (found != factories_.end() && found->second)
        object = found->second();
    if (!object)
        throw RuntimeError(CannotCreateObject, "Objekterstellung durch ActiveX-Komponente nicht möglich: " + name);
    return object;
}

} // namespace zelsap
