#pragma once
// The client database of a window: named by --db, or asked for by a file
// dialog when started from the desktop menu. A file that is no client
// database is named in a message window, in German; the dialog then comes
// again, --db ends.
#include "values/variant.h"
#include "ui/message_box.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelsap::app {

struct ClientChoice {
    std::string db;
    std::vector<Variant> parameter; // the call parameters for the form
};

// The call parameters for `db`; nullopt, after a message naming the file
// and why, when it cannot be opened as a client database. `please` ends the
// message (what the clerk is to do next), empty for nothing.
std::optional<ClientChoice> openClient(const std::string& db, MessageBoxPort& messages,
                                       const std::string& statusMonth, std::int32_t workstation,
                                       const std::string& please = {});

// `choose` shows the file dialog and returns the file chosen, empty when
// it was cancelled; nullopt then.
std::optional<ClientChoice> chooseClient(const std::function<std::string()>& choose, MessageBoxPort& messages,
                                          const std::string& statusMonth, std::int32_t workstation);

} // namespace zelsap::app
