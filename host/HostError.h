#pragma once
// The host's two kinds of failure: a clear error (one line on stderr, status 2) and a command line it does not
// understand (the usage line, status 2).

#include <stdexcept>
#include <string>

namespace drixhost {

class HostError : public std::runtime_error {
public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

class UsageError : public HostError {
public:
  explicit UsageError(const std::string& message) : HostError(message) {}
};

}  // namespace drixhost
