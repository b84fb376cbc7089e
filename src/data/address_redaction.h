#pragma once
// Server addresses may carry a password: in the user part of a URI
// ("postgresql://hv:geheim@server/mandant"), or as a password= or
// sslpassword= setting, in either spelling of an address and percent-encoded
// in a URI. No message shows one: every text that shows an address, or
// comes from libpq about one, passes through here first.
#include <string>
#include <string_view>

namespace zelsap {

// `text` with every password part of a server address in it replaced by
// "***"; also every occurrence of the password parts of `address` (without
// one: of `text` taken as an address), as written or decoded: libpq's parse
// errors quote a piece of the address alone, without the key that marks it.
std::string redactedAddress(std::string_view text, std::string_view address = {});

} // namespace zelsap
