#pragma once
// The resources compiled into the module: each has a type ("PNG", "TTF"), a stored name and its bytes. Stored
// names carry a double-quote character first and last ("\"BG@2X.PNG\""), as the lookup expects.
// On this platform a module handle is the address of the module's ResourceTable.

#include <cstddef>
#include <functional>
#include <span>

namespace iplug::igraphics {

struct ResourceEntry {
  const char* type;
  const char* name;
  const unsigned char* data;
  size_t size;
};

struct ResourceTable {
  const ResourceEntry* entries;
  int count;
};

// Visits the stored names of the module's resources of one type, in table order, until visit returns false.
void EnumerateResourceNames(const void* moduleHandle, const char* type,
                            const std::function<bool(const char* storedName)>& visit);
// The bytes of the resource of that type stored under exactly that name; empty when there is none.
std::span<const unsigned char> LoadResourceBytes(const void* moduleHandle, const char* type, const char* storedName);

}  // namespace iplug::igraphics

// The module's handle, fixed when the module loads; the module's generated resource source defines it.
extern void* LibraryInstance;
