#pragma once
// The registration of a module's effects, the body of ACFRegisterPlugin: wraps the host's collection and runs
// the plug-in's description function, turning its failures into a result for the host.

#include "platform/aax/AAX_HostInterfaces.h"
#include "platform/aax/AAX_VCollection.h"

using AAX_DescribeFunction = AAX_Result (*)(AAX_VCollection& collection);

// host thread. A nonzero result of describe counts as a thrown AAX::Exception::ResultError with that code: both
// trace "AAXRegisterPlugin exception caught: <text>" and return the code. Any other exception traces its what()
// (or "unknown") and returns AAX_ERROR_UNKNOWN_EXCEPTION. A ResultError that carries AAX_SUCCESS is a failure all
// the same and returns AAX_ERROR_UNKNOWN_EXCEPTION. No exception leaves this function.
AAX_Result AAX_RegisterPlugin(AAX_IHostCollection* hostCollection, AAX_DescribeFunction describe) noexcept;
