/*
 * Keeps registry values in memory, keyed by root and key path. Each key holds its values in the
 * order they were first written. The typed setters encode their value into stored bytes; for
 * example, "ab" becomes the three bytes 'a', 'b', 0.
 */
#include "ui/registry.h"

namespace zelsap {

void MemoryRegistry::setString(RegistryRoot root, const std::string& keyPath,
                               const std::string& name, const std::string& value)
{
    RegistryValue stored{name, RegSz, std::vector<std::uint8_t>(value.begin(), value.end())};
    stored.data.push_back(0);  // texts are stored with their closing zero
    setValue(root, keyPath, std::move(stored));
}

void MemoryRegistry::setDword(RegistryRoot root, const std::string& keyPath,
                              const std::string& name, std::uint32_t value)
{
    RegistryValue stored{name, RegDword, {}};
    // Bytes are stored low byte first, so 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        stored.data.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    setValue(root, keyPath, std::move(stored));
}

void MemoryRegistry::setValue(RegistryRoot root, const std::string& keyPath, RegistryValue value)
{
    // operator[] creates the key on its first write.
    auto& values = keys_[{root, keyPath}];
    for (auto& existing : values) {
        // A value with the same name is replaced in place and keeps its position in the
        // enumeration.
        if (existing.name == value.name) {
            existing = std::move(value);
            return;
        }
    }
    values.push_back(std::move(value));
}

std::optional<RegistryValue> MemoryRegistry::enumValue(RegistryRoot root, const std::string& keyPath,
                                                       std::uint32_t index) const
{
    auto key = keys_.find({root, keyPath});
    // An unknown key, or an index past the last value, gives nullopt, which ends an enumeration by
    // index.
    if (key == keys_.end() || index >= key->second.size())
        return std::nullopt;
    return key->second[index];
}

} // namespace zelsap
