#pragma once
// The component's own windows, for hosts that show no forms themselves.
// The shared library gets them from its window layer; a build of the C
// interface without windows supplies a port of its own.
#include "component/form_port.h"

#include <memory>

namespace zelsap::c_abi {

std::unique_ptr<FormPort> ownFormPort();

} // namespace zelsap::c_abi
