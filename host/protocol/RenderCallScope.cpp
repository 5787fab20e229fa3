#include "host/protocol/RenderCallScope.h"

namespace drixhost {

namespace {

// constant-initialised, so reading it never allocates
thread_local int tDepth = 0;

}  // namespace

RenderCallScope::RenderCallScope() { ++tDepth; }
RenderCallScope::~RenderCallScope() { --tDepth; }

bool RenderCallScope::Inside() { return tDepth > 0; }

}  // namespace drixhost
