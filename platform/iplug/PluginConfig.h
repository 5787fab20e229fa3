#pragma once
// The configuration record a plug-in hands to the framework's base constructor, and the per-instance creation
// record. The framework copies what it keeps; neither record is needed after construction.

#include <cstdint>

namespace iplug {

// A four-character code packed into 32 bits, the first character in the most significant byte:
// FourCharCode("IEF1") == 0x49454631.
constexpr int32_t FourCharCode(const char (&code)[5])
{
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(code[3])));
}

struct PluginConfig {
  int32_t paramCount = 0;
  int32_t presetCount = 0;
  const char* ioConfigs = "";  // channel-I/O text, for example "1-1 2-2"
  const char* displayName = "";
  const char* productTitle = "";
  const char* makerName = "";
  int32_t versionNumber = 0;   // major in bits 16-31, minor in bits 8-15, patch in bits 0-7
  int32_t pluginId = 0;        // four-character code; also the identifier of the state chunk
  int32_t makerId = 0;         // four-character code
  int32_t initialLatency = 0;  // samples
  bool midiIn = false;
  bool midiOut = false;
  bool mpe = false;
  bool stateChunks = false;
  int32_t pluginType = 0;  // 0: an effect
  bool hasEditor = false;
  int32_t editorWidth = 0;  // unscaled points
  int32_t editorHeight = 0;
  int32_t minEditorWidth = 0;
  int32_t maxEditorWidth = 0;
  int32_t minEditorHeight = 0;
  int32_t maxEditorHeight = 0;
  bool hostResize = false;
  const char* bundleIdentifier = "";
};

// The framework's per-instance creation record. The host-protocol road hands over an empty one.
struct InstanceInfo {};

}  // namespace iplug
