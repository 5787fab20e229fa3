/*
 * Maps an image or font file name and a scale to a resource. It gives the order in which scales
 * are tried, the "@Nx" name for each scale and the resource type taken from the extension. It then
 * searches the module's table through EnumerateResourceNames, comparing each stored name without
 * its quotes, ignoring case.
 */
#include "platform/igraphics/ResourceLookup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/igraphics/ResourceTable.h"

namespace iplug::igraphics {

namespace {

constexpr size_t kMinimumResourceBytes = 8;
constexpr int kLargestScale = 3;

std::string Lower(std::string s)
{
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Example: 1.25 gives 2, 2.0 gives 2, 0.8 and NaN give 1; scales above 16 are capped at 16.
int TargetScaleForDisplay(float displayScale)
{
  if (!(displayScale > 1.f))  // also a scale that is not a number
    return 1;
  return static_cast<int>(std::ceil(std::min(displayScale, 16.f)));
}

// Examples: target 2 gives 2, 3, 1; target 3 gives 3, 2, 1; target 5 gives 5, 3, 2, 1; a target of
// 0 or less is treated as 1 and gives 1, 3, 2.
std::vector<int> CandidateScales(int targetScale)
{
  const int t = std::max(targetScale, 1);
  std::vector<int> scales{t};
  if (t != kLargestScale) scales.push_back(kLargestScale);
  for (int s = 2; s >= 1; --s)
    if (std::find(scales.begin(), scales.end(), s) == scales.end()) scales.push_back(s);
  return scales;
}

std::string CandidateName(const std::string& fileName, int scale)
{
  if (scale == 1) return fileName;
  const size_t dot = fileName.rfind('.');
  const std::string base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "@%dx", scale);
  return base + buffer + ext;
}

std::string ResourceTypeOf(const std::string& fileName)
{
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return {};
  std::string type = fileName.substr(dot + 1);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return type;
}

std::span<const unsigned char> FindResource(const void* moduleHandle, const std::string& fileName, int scale)
{
  const std::string type = ResourceTypeOf(fileName);
  const std::string wanted = Lower(CandidateName(fileName, scale));
  std::string match;
  // The first match in table order wins; the stored name keeps its quotes because
  // LoadResourceBytes compares names exactly.
  EnumerateResourceNames(moduleHandle, type.c_str(), [&](const char* storedName) {
    const std::string name = storedName;
    // the stored name's first and last characters are its quote characters
    const std::string bare = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
    if (Lower(bare) != wanted) return true;
    match = name;
    return false;
  });
  if (match.empty()) return {};
  const std::span<const unsigned char> bytes = LoadResourceBytes(moduleHandle, type.c_str(), match.c_str());
  // A resource that is too short counts as not found.
  if (bytes.size() < kMinimumResourceBytes) return {};
  return bytes;
}

}  // namespace iplug::igraphics
