#include "host/io/OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

#include "host/io/FilePath.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

struct Container {
  const char* extension;  // lower case, with its dot
  int format;
  const char* name;
  bool holdsFloat;
  bool holds32BitPcm;
};

constexpr Container kContainers[] = {
    {".wav", SF_FORMAT_WAV, "WAV", true, true},      {".w64", SF_FORMAT_W64, "Wave64", true, true},
    {".rf64", SF_FORMAT_RF64, "RF64", true, true},   {".aif", SF_FORMAT_AIFF, "AIFF", true, true},
    {".aiff", SF_FORMAT_AIFF, "AIFF", true, true},   {".caf", SF_FORMAT_CAF, "CAF", true, true},
    {".flac", SF_FORMAT_FLAC, "FLAC", false, false},
};
constexpr int32_t kDefaultPcmBits = 24;

// the extension of the path's last component, lower case and with its dot; empty when there is none (a leading
// dot names a hidden file, not an extension)
std::string LowerExtension(const std::string& path)
{
  const std::string name = NameOf(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

const Container* ContainerFor(const std::string& path)
{
  const std::string extension = LowerExtension(path);
  if (extension.empty()) return &kContainers[0];
  for (const Container& container : kContainers) {
    if (extension == container.extension) return &container;
  }
  return nullptr;
}

const Container& ContainerOf(int format)
{
  for (const Container& container : kContainers) {
    if (container.format == format) return container;
  }
  return kContainers[0];
}

}  // namespace

int OutputFormat::SndfileFormat() const
{
  // Float WAV goes out with the extensible header, the one libsndfile writes with the padding that the plain
  // float header takes once it is complete.
  if (floatSamples) return (container == SF_FORMAT_WAV ? SF_FORMAT_WAVEX : container) | SF_FORMAT_FLOAT;
  const int encoding = bits == 16 ? SF_FORMAT_PCM_16 : bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_32;
  return container | encoding;
}

std::string OutputFormat::Describe() const
{
  return std::to_string(bits) + "-bit " + (floatSamples ? "float " : "PCM ") + ContainerName();
}

std::string OutputFormat::ContainerName() const { return ContainerOf(container).name; }

bool OutputFormat::ContainerHoldsFloat() const { return ContainerOf(container).holdsFloat; }

OutputFormat ChooseOutputFormat(const std::string& path, int32_t bits, bool floatSamples)
{
  // before the name's extension, which a folder's name (such as "..") may seem to have
  if (path != "-" && IsFolder(path)) throw HostError("cannot write " + path + ": it is a folder");
  const Container* container = ContainerFor(path);
  if (!container) {
    std::string known;
    for (const Container& c : kContainers) known += std::string(known.empty() ? "" : ", ") + c.extension;
    throw HostError("cannot write " + path + ": \"" + LowerExtension(path) +
                    "\" is no container drix-host writes (the output's name ends in one of " + known + ")");
  }
  OutputFormat format;
  format.container = container->format;
  if (floatSamples && !container->holdsFloat) {
    throw HostError("cannot write " + path + ": " + container->name + " holds no float samples (leave out --float)");
  }
  if (bits == 32 && !container->holds32BitPcm) {
    throw HostError("cannot write " + path + ": " + container->name + " holds 16- or 24-bit samples, not 32-bit");
  }
  format.floatSamples = floatSamples || (bits == 0 && container->holdsFloat);
  format.bits = format.floatSamples ? 32 : bits != 0 ? bits : kDefaultPcmBits;
  return format;
}

}  // namespace drixhost
