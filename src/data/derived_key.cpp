/*
 * Derives SQLCipher keys with PBKDF2-HMAC-SHA1 from the passphrase and the first 16 bytes of a
 * database file, which serve as its salt, and keeps each key in one process-wide store. Entries
 * are found by the salt followed by the passphrase, so the same passphrase on a file with a new
 * salt gets a new key. derivedKeyBytes finds or derives the bytes, rawKeyFor wraps them as hex key
 * text, and forgetRawKey removes an entry. One mutex guards the store, and copies of keys and ids
 * are wiped with OPENSSL_cleanse after use.
 */
#include "data/derived_key.h"

#include "values/digits.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

namespace zelsap {

namespace {

// SQLCipher 3's defaults, which the component never changes.
constexpr std::size_t SaltSize = 16;
constexpr int KeyIterations = 64000;

using Key = DerivedKey;

// Keys by salt and passphrase. Wiped when the process ends.
class KeyStore {
public:
    ~KeyStore()
    {
        // Each stored key is overwritten before the map releases its memory.
        for (auto& [id, key] : keys_)
            OPENSSL_cleanse(key.data(), key.size());
    }
    std::optional<Key> find(const std::string& id)
    {
        std::lock_guard lock(mutex_);
        const auto found = keys_.find(id);
        // Returns a copy, so when the caller wipes it the stored key stays intact.
        return found == keys_.end() ? std::nullopt : std::optional<Key>(found->second);
    }
    void keep(const std::string& id, const Key& key)
    {
        std::lock_guard lock(mutex_);
        keys_[id] = key;
    }
    void forget(const std::string& id)
    {
        std::lock_guard lock(mutex_);
        if (const auto found = keys_.find(id); found != keys_.end()) {
            OPENSSL_cleanse(found->second.data(), found->second.size());
            keys_.erase(found);
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, Key> keys_;
};

KeyStore& store()
{
    // Built on first use; access to its map goes through the mutex in find, keep and forget.
    static KeyStore keys;
    return keys;
}

// The salt and passphrase that name a derived key; empty when the file has
// no salt (too short, or its header says it is not encrypted).
std::string idOf(const std::string& path, const std::string& passphrase)
{
    std::ifstream in(path, std::ios::binary);
    char salt[SaltSize] = {};
    in.read(salt, sizeof salt);
    // A missing file or one shorter than 16 bytes yields no salt, and so does the 16-byte plain
    // SQLite header with its terminating zero, which marks an unencrypted database.
    if (in.gcount() != static_cast<std::streamsize>(SaltSize) || std::memcmp(salt, "SQLite format 3", SaltSize) == 0)
        return {};
    std::string id(salt, SaltSize);
    id += passphrase;
    return id;
}

std::string hexText(const Key& key)
{
    std::string text;
    text.reserve(2 + 2 * key.size() + 1); // one buffer: no stray copies of the key
    text += "x'";
    appendHex(text, key.data(), key.size());
    text += '\'';
    return text;
}

} // namespace

bool derivedKeyBytes(const std::string& path, const std::string& passphrase, DerivedKey& out)
{
    if (passphrase.empty())
        return false;
    std::string id = idOf(path, passphrase);
    if (id.empty())
        return false;
    std::optional<Key> key = store().find(id);
    if (!key) {
        key.emplace();
        // The salt is read back from the first 16 bytes of the id, which hold the file's salt.
        const auto* salt = reinterpret_cast<const unsigned char*>(id.data());
        if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt,
                                   static_cast<int>(SaltSize), KeyIterations, static_cast<int>(key->size()),
                                   key->data()) != 1) {
            OPENSSL_cleanse(id.data(), id.size());
            return false;
        }
        // Only a successful derivation is stored, so a failed one is tried again on the next call.
        store().keep(id, *key);
    }
    // The caller gets its own copy, and the local one is wiped straight away.
    out = *key;
    OPENSSL_cleanse(key->data(), key->size());
    OPENSSL_cleanse(id.data(), id.size());
    return true;
}

std::string rawKeyFor(const std::string& path, const std::string& passphrase)
{
    Key key{};
    if (!derivedKeyBytes(path, passphrase, key))
        return {};
    std::string text = hexText(key);
    OPENSSL_cleanse(key.data(), key.size());
    return text;
}

void forgetRawKey(const std::string& path, const std::string& passphrase)
{
    std::string id = idOf(path, passphrase);
    if (id.empty())
        return;
    store().forget(id);
    OPENSSL_cleanse(id.data(), id.size());
}

} // namespace zelsap
