#pragma once
// The C interface built without windows: the component's own forms are a
// recording port, so that the test sees when the component shows them.
#include "component/form_port.h"

#include <string>
#include <vector>

namespace zelsap::test {

// The calls of every own-forms port made so far, in order.
std::vector<std::string>& ownFormCalls();

} // namespace zelsap::test
