/*
 * Moves an instance's state between files and its one chunk, and implements the state command.
 * Reading caps a file at 1 MiB. Loading hands the bytes to set chunk and then pumps, so that the
 * requests the instance posts are applied. Saving asks for the chunk's size, takes the chunk and
 * trims it to the size the instance reports. Writing goes to a temporary file in the destination's
 * folder, which is renamed over the path only once it is complete.
 */
#include "host/StateCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/Commands.h"
#include "host/HostError.h"
#include "host/PluginModule.h"
#include "host/WavFile.h"

namespace drixhost {

namespace {

constexpr size_t kMaxStateBytes = 1 << 20;
// The record: int32 width, int32 height, float32 scale, then one float64 per parameter slot.
constexpr size_t kEditorFieldBytes = 12;
constexpr int kParamSlots = 11;
// 12 + 8 * 11 = 100 bytes make a whole record.
constexpr size_t kRecordBytes = kEditorFieldBytes + 8 * kParamSlots;
constexpr float kStateSampleRate = 48000.0f;

void Check(AAX_Result result, const std::string& what)
{
  if (result != AAX_SUCCESS) throw HostError(what + " failed: " + AAX_ResultName(result));
}

AAX_CTypeID ChunkID(PluginInstance& instance)
{
  AAX_CTypeID id = 0;
  Check(instance.Effect().GetChunkIDFromIndex(0, &id), "asking for the instance's chunk");
  return id;
}

template <typename T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
{
  T value{};
  // memcpy reads unaligned bytes without aliasing trouble. Each caller first checks that offset
  // plus the value's size lies within the bytes.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::vector<uint8_t> ReadStateFile(const std::string& path)
{
  if (IsFolder(path)) throw HostError("the state file " + path + " is a folder");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError("cannot read the state file " + path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  char buffer[4096];
  while (file) {
    file.read(buffer, sizeof buffer);
    bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    // The check follows each read, so a file of any size is rejected while at most 1 MiB plus one
    // buffer is held.
    if (bytes.size() > kMaxStateBytes) throw HostError("the state file " + path + " is larger than any state");
  }
  // The loop ends on end of file or on failure. A short last read also sets failbit, so only bad()
  // marks a real read error.
  if (file.bad()) throw HostError("cannot read the state file " + path);
  return bytes;
}

void LoadState(PluginInstance& instance, const std::vector<uint8_t>& bytes)
{
  const AAX_CTypeID id = ChunkID(instance);
  // The copy gives the chunk a non-const pointer. An empty state passes a null data pointer and a
  // size of 0.
  std::vector<uint8_t> data = bytes;
  AAX_SPlugInChunk chunk{static_cast<int32_t>(data.size()), id, data.empty() ? nullptr : data.data()};
  Check(instance.Effect().SetChunk(id, &chunk, static_cast<uint32_t>(data.size())), "loading the state");
  instance.Pump();
}

std::vector<uint8_t> SaveState(PluginInstance& instance)
{
  const AAX_CTypeID id = ChunkID(instance);
  uint32_t size = 0;
  Check(instance.Effect().GetChunkSize(id, &size), "asking for the state's size");
  if (size > kMaxStateBytes) throw HostError("the instance's state is too large");
  std::vector<uint8_t> data(size);
  AAX_SPlugInChunk chunk{0, id, data.data()};
  Check(instance.Effect().GetChunk(id, &chunk, size), "saving the state");
  // fSize is how much the instance wrote. A negative size, or one above the buffer, is refused
  // before the resize uses it.
  if (chunk.fSize < 0 || static_cast<uint32_t>(chunk.fSize) > size)
    throw HostError("the instance's state is malformed");
  data.resize(static_cast<size_t>(chunk.fSize));
  return data;
}

void WriteStateFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
  const std::string folder = FolderOf(path);
  if (!IsFolder(folder)) throw HostError("the folder " + folder + " does not exist");
  std::string temporary = folder + "/.drix-state-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw HostError("cannot write in " + folder + ": " + std::strerror(errno));
  fchmod(fd, 0644);  // an ordinary file, not mkstemp's private one
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes also stops the loop, so written falls short and the failure branch below
    // runs.
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool closed = close(fd) == 0;
  // A short write, a failed close or a failed rename each remove the temporary, so the destination
  // keeps its old contents.
  if (written != bytes.size() || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw HostError("cannot write the state file " + path + ": " + reason);
  }
}

int RunState(const Arguments& arguments, std::ostream& out)
{
  const std::vector<uint8_t> bytes = ReadStateFile(arguments.stateFile);

  PluginModule module(arguments.pluginPath.empty() ? PluginModule::DefaultPath() : arguments.pluginPath);
  const RegistrationRecord record = module.Register();
  if (record.result != AAX_SUCCESS || record.effects.empty() || record.effects[0].setups.empty()) {
    throw HostError("the module registers no effect with a setup (" + std::string(AAX_ResultName(record.result)) + ")");
  }
  PluginInstance instance(record.effects[0], record.effects[0].setups[0], kStateSampleRate);
  LoadState(instance, bytes);

  const size_t n = bytes.size();
  out << "state " << arguments.stateFile << ": " << n << " bytes\n";
  if (n < kRecordBytes) {
    // Example: 36 bytes leave 24 after the 12 editor bytes, so 3 whole values are read and slot 3
    // is reported as taken as 0.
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

  // Each field is read only when the file reaches the field's end, so a short file prints missing
  // rather than reading past the vector.
  out << "editor width  " << (n >= 4 ? std::to_string(ReadAt<int32_t>(bytes, 0)) : "0 (missing)") << "\n";
  out << "editor height " << (n >= 8 ? std::to_string(ReadAt<int32_t>(bytes, 4)) : "0 (missing)") << "\n";
  out << "editor scale  " << (n >= 12 ? FormatNumber(ReadAt<float>(bytes, 8)) : "0 (missing)") << "\n";

  const std::vector<ParameterInfo> parameters = instance.Parameters();
  for (int slot = 0; slot < kParamSlots; ++slot) {
    const size_t offset = kEditorFieldBytes + 8 * static_cast<size_t>(slot);
    const std::string stored = n >= offset + 8 ? FormatNumber(ReadAt<double>(bytes, offset)) : "missing";
    // Slot s is paired with the host parameter whose id is the text of s + 1, so slot 0 goes with
    // parameter "1". If an id repeats, the last match wins.
    const std::string id = std::to_string(slot + 1);
    const ParameterInfo* parameter = nullptr;
    for (const auto& p : parameters) {
      if (p.id == id) parameter = &p;
    }
    out << "slot " << slot << "\t";
    if (parameter)
      out << parameter->name << "\t" << stored << "\t" << instance.ValueText(id) << "\n";
    else
      out << "(no host parameter)\t" << stored << "\n";
  }
  return 0;
}

}  // namespace drixhost
