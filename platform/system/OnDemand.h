#pragma once

#include "platform/system/SharedLibrary.h"

// Defines the C function `name`, declared by the library's own header, as a call of the library's function of that
// name, looked up on the first call and kept. The compiler checks the definition against the header's declaration,
// so a parameter list copied wrongly does not build. `library` is an expression giving a drix::SharedLibrary&.
#define DRIX_ON_DEMAND(library, result, name, parameters, arguments)                           \
  extern "C" result name parameters                                                            \
  {                                                                                            \
    static const auto function = reinterpret_cast<decltype(&name)>((library).Function(#name)); \
    return function arguments;                                                                 \
  }
