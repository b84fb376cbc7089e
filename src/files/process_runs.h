#pragma once
// Whether the process that left a scratch file behind still runs on this
// machine: the test that lets a run remove what a dead one left.
#include <cerrno>
#include <csignal>

namespace zelsap {

// A process of another user still counts as running (EPERM).
inline bool processRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

} // namespace zelsap
