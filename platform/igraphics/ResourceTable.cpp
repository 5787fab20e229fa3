/*
 * Reads the table a module handle points at. Both lookups scan it in order, match the type exactly
 * and case-sensitively, and give nothing for a null handle or entry list.
 */
#include "platform/igraphics/ResourceTable.h"

#include <cstring>

namespace iplug::igraphics {

namespace {

const ResourceTable* TableOf(const void* moduleHandle) { return static_cast<const ResourceTable*>(moduleHandle); }

// A null on either side never matches, so entries lacking a type or name are skipped.
bool SameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

void EnumerateResourceNames(const void* moduleHandle, const char* type,
                            const std::function<bool(const char* storedName)>& visit)
{
  const ResourceTable* table = TableOf(moduleHandle);
  if (!table || !table->entries) return;
  for (int i = 0; i < table->count; ++i) {
    const ResourceEntry& e = table->entries[i];
    if (SameText(e.type, type) && e.name && !visit(e.name)) return;
  }
}

std::span<const unsigned char> LoadResourceBytes(const void* moduleHandle, const char* type, const char* storedName)
{
  const ResourceTable* table = TableOf(moduleHandle);
  if (!table || !table->entries) return {};
  for (int i = 0; i < table->count; ++i) {
    const ResourceEntry& e = table->entries[i];
    // Entries without data are passed over; the first exact match wins.
    if (SameText(e.type, type) && SameText(e.name, storedName) && e.data) return {e.data, e.size};
  }
  return {};
}

}  // namespace iplug::igraphics
