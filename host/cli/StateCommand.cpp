/*
 * Reads and writes drix-host's state files and moves their chunks into and out of an AAX instance.
 * ReadStateFile parses the eight-byte header, checks the identifier against the instance's offered
 * chunks before any length check, and returns only the data. LoadState hands that data to SetChunk
 * and pumps the instance. SaveState asks for the first chunk's size and contents, and
 * WriteStateFile puts the header back in front. RunState registers the module, makes an instance,
 * reads and loads the file, then decodes the data as a fixed record of editor fields and eleven
 * float64 parameter slots.
 */
#include "host/cli/StateCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "host/cli/Commands.h"
#include "host/io/FilePath.h"
#include "host/io/OutputFile.h"
#include "host/io/StandardStreams.h"
#include "host/protocol/HostError.h"
#include "host/protocol/PluginModule.h"

namespace drixhost {

namespace {

// The most data bytes a state may hold (1 MiB): ReadAll allows the header on top of it, and
// SaveState refuses a larger chunk size.
constexpr size_t kMaxStateBytes = 1 << 20;
// The file's header: the chunk identifier, first character first, then the data's size, little-endian.
constexpr size_t kHeaderBytes = 8;
// The record: int32 width, int32 height, float32 scale, then one float64 per parameter slot.
constexpr size_t kEditorFieldBytes = 12;
// RunState matches slot k to the host parameter whose id is the text of k + 1.
constexpr int kParamSlots = 11;
// 12 + 8 × 11 = 100 bytes.
constexpr size_t kRecordBytes = kEditorFieldBytes + 8 * kParamSlots;
constexpr float kStateSampleRate = 48000.0f;

// Index 0, the chunk SaveState saves; a failed call throws through CheckResult.
AAX_CTypeID ChunkID(PluginInstance& instance)
{
  AAX_CTypeID id = 0;
  CheckResult(instance.Effect().GetChunkIDFromIndex(0, &id), "asking for the instance's chunk");
  return id;
}

std::vector<AAX_CTypeID> OfferedChunks(PluginInstance& instance)
{
  int32_t count = 0;
  CheckResult(instance.Effect().GetNumberOfChunks(&count), "asking for the instance's chunks");
  // A negative count gives an empty list, which ReadStateFile reports as an instance that keeps no
  // state.
  std::vector<AAX_CTypeID> ids(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i)
    CheckResult(instance.Effect().GetChunkIDFromIndex(i, &ids[static_cast<size_t>(i)]),
                "asking for the instance's chunk");
  return ids;
}

// 'DRX1', or the four bytes in hexadecimal when they are not all printable
std::string IdentifierText(AAX_CTypeID id)
{
  char code[5];
  AAX_FourCCText(id, code);
  // Any byte outside printable ASCII (0x20 .. 0x7E) switches to hexadecimal, so the identifier 1
  // prints as 0x00000001.
  if (std::all_of(code, code + 4, [](char c) { return c >= 0x20 && c < 0x7F; })) return std::string("'") + code + "'";
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08x", id);
  return hex;
}

template <typename T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
{
  // Copies in host byte order; every caller checks that offset + sizeof(T) lies within bytes.
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// how errors name where a state comes from
std::string StateSourceName(const std::string& path)
{
  return path == "-" ? "the state on the standard input" : "the state file " + path;
}

std::vector<uint8_t> ReadAll(std::istream& in, const std::string& name)
{
  std::vector<uint8_t> bytes;
  char buffer[4096];
  while (in) {
    in.read(buffer, sizeof buffer);
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // Stops once the input passes the largest possible file, 8 + 1048576 bytes, so an endless
    // stream is never held whole.
    if (bytes.size() > kHeaderBytes + kMaxStateBytes) throw HostError(name + " is larger than any state");
  }
  // Reaching the end sets only eof and fail; bad marks a read that failed.
  if (in.bad()) throw HostError("cannot read " + name);
  return bytes;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
  if (path == "-") {
    if (ClosedAtStart(STDIN_FILENO)) throw HostError("cannot read " + StateSourceName(path) + ": it is closed");
    return ReadAll(std::cin, StateSourceName(path));
  }
  if (IsFolder(path)) throw HostError("the state file " + path + " is a folder");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError("cannot read the state file " + path + ": " + std::strerror(errno));
  return ReadAll(file, StateSourceName(path));
}

// Where a path leads, "-" standing for the standard input.
bool StatusOf(const std::string& path, struct stat& status)
{
  // For "-", fstat reports what the standard input is actually connected to.
  return path == "-" ? fstat(STDIN_FILENO, &status) == 0 : stat(path.c_str(), &status) == 0;
}

}  // namespace

StateChunk ReadStateFile(const std::string& path, PluginInstance& instance)
{
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  const std::string file = StateSourceName(path);
  // the identifier first: a file of another kind (a WAV given by mistake) is named as such, whatever its length
  if (bytes.size() < 4)
    throw HostError(file + " holds " + std::to_string(bytes.size()) + " bytes, no chunk identifier");
  // The first byte becomes the top byte, so the characters of 'DRX1' in file order give that code.
  const AAX_CTypeID id = static_cast<AAX_CTypeID>(bytes[0]) << 24 | static_cast<AAX_CTypeID>(bytes[1]) << 16 |
                         static_cast<AAX_CTypeID>(bytes[2]) << 8 | static_cast<AAX_CTypeID>(bytes[3]);
  const std::vector<AAX_CTypeID> offered = OfferedChunks(instance);
  if (offered.empty()) throw HostError("the instance keeps no state, so " + file + " cannot be loaded");
  if (std::find(offered.begin(), offered.end(), id) == offered.end()) {
    std::string names;
    for (const AAX_CTypeID known : offered) names += (names.empty() ? "" : " or ") + IdentifierText(known);
    throw HostError(file + " is not a state of this plug-in: it starts with " + IdentifierText(id) + ", not " + names);
  }
  // Tested only after the identifier, so a 5-byte file of the right kind is reported as a cut
  // header.
  if (bytes.size() < kHeaderBytes)
    throw HostError(file + " ends inside its header, after " + std::to_string(bytes.size()) + " bytes");
  // Little-endian, unlike the identifier: the bytes 64 00 00 00 give 100.
  const uint32_t size = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
                        static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
  const size_t held = bytes.size() - kHeaderBytes;
  // Both mismatches are refused: with a size of 100, 96 following bytes are cut short, and 104
  // leave 4 extra.
  if (size > held) {
    throw HostError(file + " is cut short: its header gives " + std::to_string(size) + " data bytes, " +
                    std::to_string(held) + " follow");
  }
  if (size < held) {
    throw HostError(file + " holds " + std::to_string(held - size) + " bytes after its " + std::to_string(size) +
                    " data bytes");
  }
  // The header is dropped; exactly size data bytes remain.
  return {id, std::vector<uint8_t>(bytes.begin() + kHeaderBytes, bytes.end())};
}

void CheckStateSourceApart(const std::string& statePath, const std::string& audioPath)
{
  // A missing source cannot clash with the other.
  if (statePath.empty() || audioPath.empty()) return;
  struct stat state {
  }, audio{};
  const bool bothStandardInput = statePath == "-" && audioPath == "-";
  // one stream that both would read from: a pipe, a socket or a terminal, by whichever name
  const bool oneStream = StatusOf(statePath, state) && StatusOf(audioPath, audio) && state.st_dev == audio.st_dev &&
                         state.st_ino == audio.st_ino && !S_ISREG(state.st_mode) && !S_ISBLK(state.st_mode);
  if (!bothStandardInput && !oneStream) return;
  const bool standardInput = statePath == "-" || audioPath == "-";
  throw HostError("the state (" + statePath + ") and the audio (" + audioPath + ") cannot both be read from " +
                  (standardInput ? "the standard input" : "one stream") + "; give one of them as a file");
}

void LoadState(PluginInstance& instance, const StateChunk& state)
{
  // Copied so the chunk can point at writable bytes while the state stays const.
  std::vector<uint8_t> data = state.data;
  // An empty state passes a null data pointer with size 0.
  AAX_SPlugInChunk chunk{static_cast<int32_t>(data.size()), state.id, data.empty() ? nullptr : data.data()};
  CheckResult(instance.Effect().SetChunk(state.id, &chunk, static_cast<uint32_t>(data.size())), "loading the state");
  // Applies the set requests posted during SetChunk before returning, so a caller reading
  // parameters next sees the loaded values.
  instance.Pump();
}

StateChunk SaveState(PluginInstance& instance)
{
  const AAX_CTypeID id = ChunkID(instance);
  uint32_t size = 0;
  CheckResult(instance.Effect().GetChunkSize(id, &size), "asking for the state's size");
  // Checked before allocating, so a huge reported size throws instead of allocating.
  if (size > kMaxStateBytes) throw HostError("the instance's state is too large");
  std::vector<uint8_t> data(size);
  AAX_SPlugInChunk chunk{0, id, data.data()};
  // GetChunk sets chunk.fSize to the bytes it actually wrote, which may be fewer than asked for.
  CheckResult(instance.Effect().GetChunk(id, &chunk, size), "saving the state");
  // A negative size, or one beyond the buffer, is refused; a smaller one shrinks the data to fit.
  if (chunk.fSize < 0 || static_cast<uint32_t>(chunk.fSize) > size)
    throw HostError("the instance's state is malformed");
  data.resize(static_cast<size_t>(chunk.fSize));
  return {id, data};
}

void WriteStateFile(OutputFile& out, const StateChunk& state)
{
  // Laid out as ReadStateFile parses it: the identifier first character first, then the size
  // little-endian, so 100 data bytes give 64 00 00 00.
  const uint32_t size = static_cast<uint32_t>(state.data.size());
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(state.id >> 24), static_cast<uint8_t>(state.id >> 16),
                                static_cast<uint8_t>(state.id >> 8),  static_cast<uint8_t>(state.id),
                                static_cast<uint8_t>(size),           static_cast<uint8_t>(size >> 8),
                                static_cast<uint8_t>(size >> 16),     static_cast<uint8_t>(size >> 24)};
  bytes.insert(bytes.end(), state.data.begin(), state.data.end());
  out.Write(bytes.data(), bytes.size());
}

int RunState(const Arguments& arguments, std::ostream& out)
{
  PluginModule module(ModulePath(arguments));
  const RegistrationRecord record = module.Register();
  const EffectRecord& effect = record.Effect();
  // A fresh instance, so everything it reports comes from the loaded file.
  PluginInstance instance(effect, effect.FirstSetup(), kStateSampleRate);
  const StateChunk state = ReadStateFile(arguments.stateFile, instance);
  LoadState(instance, state);

  const std::vector<uint8_t>& bytes = state.data;
  const size_t n = bytes.size();
  out << "state " << arguments.stateFile << ": chunk " << IdentifierText(state.id) << ", " << n << " bytes\n";
  if (n < kRecordBytes) {
    // Whole parameter values present: 40 bytes give (40 − 12) / 8 = 3, so slots 0 to 2 are whole
    // and slot 3 is partial.
    const size_t whole = n < kEditorFieldBytes ? 0 : (n - kEditorFieldBytes) / 8;
    out << "short record: " << n << " of " << kRecordBytes << " bytes; ";
    if (n < kEditorFieldBytes)
      out << "the editor fields it lacks read as 0 and no parameter value was read\n";
    else
      out << whole << " parameter values read, slot " << whole << " taken as 0 (constrained), the later ones kept\n";
  } else if (n > kRecordBytes) {
    out << "long record: the first " << kRecordBytes << " bytes read, the " << n - kRecordBytes
        << " bytes after them ignored\n";
  } else {
    out << "whole record\n";
  }

  // A field prints only when all its bytes are present; 4, 8 and 12 are where width, height and
  // scale end.
  out << "editor width  " << (n >= 4 ? std::to_string(ReadAt<int32_t>(bytes, 0)) : "0 (missing)") << "\n";
  out << "editor height " << (n >= 8 ? std::to_string(ReadAt<int32_t>(bytes, 4)) : "0 (missing)") << "\n";
  out << "editor scale  " << (n >= 12 ? FormatNumber(ReadAt<float>(bytes, 8)) : "0 (missing)") << "\n";

  const std::vector<ParameterInfo> parameters = instance.Parameters();
  for (int slot = 0; slot < kParamSlots; ++slot) {
    // Slot k starts at 12 + 8k, so slot 10 ends at byte 100, the record's end.
    const size_t offset = kEditorFieldBytes + 8 * static_cast<size_t>(slot);
    const std::string stored = n >= offset + 8 ? FormatNumber(ReadAt<double>(bytes, offset)) : "missing";
    const std::string id = std::to_string(slot + 1);
    const ParameterInfo* parameter = nullptr;
    for (const auto& p : parameters) {
      // There is no break, so if ids repeat, the last matching parameter is shown.
      if (p.id == id) parameter = &p;
    }
    out << "slot " << slot << "\t";
    // The stored number sits beside the instance's own value text, which shows what the instance
    // made of it after the load.
    if (parameter)
      out << parameter->name << "\t" << stored << "\t" << instance.ValueText(id) << "\n";
    else
      out << "(no host parameter)\t" << stored << "\n";
  }
  return 0;
}

}  // namespace drixhost
