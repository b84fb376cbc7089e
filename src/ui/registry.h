#pragma once
// The part of the Windows registry the printer list reads: values of a key,
// enumerated by position. A key/value store stands in for it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelsap {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Value types as the registry numbers them.
inline constexpr std::uint32_t RegSz = 1;     // text, stored with a closing zero
inline constexpr std::uint32_t RegDword = 4;  // 4-byte number, lowest byte first

struct RegistryValue {
    std::string name;
    std::uint32_t type = RegSz;
    std::vector<std::uint8_t> data;  // raw bytes as stored
};

class Registry {
public:
    virtual ~Registry() = default;
    // The value at `index` of the key, or nothing when the key does not
    // exist or the index is past the last value.
    virtual std::optional<RegistryValue> enumValue(RegistryRoot root, const std::string& keyPath,
                                                   std::uint32_t index) const = 0;
};

// Keys held in memory, values in the order they were set.
class MemoryRegistry : public Registry {
public:
    void setString(RegistryRoot root, const std::string& keyPath, const std::string& name,
                   const std::string& value);
    void setDword(RegistryRoot root, const std::string& keyPath, const std::string& name,
                  std::uint32_t value);
    void setValue(RegistryRoot root, const std::string& keyPath, RegistryValue value);

    std::optional<RegistryValue> enumValue(RegistryRoot root, const std::string& keyPath,
                                           std::uint32_t index) const override;

private:
    std::map<std::pair<RegistryRoot, std::string>, std::vector<RegistryValue>> keys_;
};

} // namespace zelsap
