#pragma once
// The client database of a window started from the desktop menu: a file
// dialog asks for it until one opens. A file that is no client database is
// named in a message and the dialog comes again; cancelling it ends.
#include "common/variant.h"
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

// `waehlen` shows the file dialog and returns the file chosen, empty when
// it was cancelled; nullopt then.
std::optional<ClientChoice> chooseClient(const std::function<std::string()>& waehlen, MessageBoxPort& meldungen,
                                          const std::string& statusMonat, std::int32_t arbeitsplatz);

} // namespace zelsap::app
