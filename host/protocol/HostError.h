#pragma once
// The host's two kinds of failure: a clear error (one line on stderr, status 2) and a command line it does not
// understand (the usage line, status 2).

#include <stdexcept>
#include <string>

#include "platform/aax/AAX_Errors.h"

namespace drixhost {

class HostError : public std::runtime_error {
public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

class UsageError : public HostError {
public:
  explicit UsageError(const std::string& message) : HostError(message) {}
};

// A call into the module that did not succeed, as one line: "WHAT failed: AAX_ERROR_...".
inline void CheckResult(AAX_Result result, const std::string& what)
{
  if (result != AAX_SUCCESS) throw HostError(what + " failed: " + AAX_ResultName(result));
}

}  // namespace drixhost
