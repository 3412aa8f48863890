#pragma once

#ifndef _WIN32

#include <functional>
#include <optional>
#include <string>

// Scenarios that must not run in the test process itself: as another user, or
// with a file system mounted for the test alone. The child answers a text
// that the test then checks; assertions inside the child would go unseen.

namespace varitim::testing {

// Runs body in a forked child and answers what it returned; nothing when the
// child could not be started or did not end normally.
std::optional<std::string> RunInChild(const std::function<std::string()>& body);

// The unprivileged user and group "nobody".
inline constexpr unsigned kNobody = 65534;

// In a child: gives up root for the user and group nobody. Answers false when
// that is not possible; true also when the process was never root.
bool DropRootPrivileges();

}  // namespace varitim::testing

#endif
