// DRIX's state record (StateChunk), little-endian with no header:
//   0  int32   editor width        4  int32  editor height        8  float32  editor scale
//   12 float64 × 11                the parameter values, index order, the meter's slot included
// The editor-state writer and reader and the parameter operations of the framework do the work; this class fixes
// their order.

#include "plugin/DRIX.h"

bool DRIX::SaveState(iplug::IByteChunk& chunk) const
{
  SerializeEditorState(chunk);
  SerializeParams(chunk);
  return true;
}

int DRIX::LoadState(const iplug::IByteChunk& chunk, int startPos)
{
  // a record that ends inside the editor fields leaves -1, so no parameter is read, but the reset still runs
  const int pos = UnserializeEditorState(chunk, startPos);
  return UnserializeParams(chunk, pos);
}
