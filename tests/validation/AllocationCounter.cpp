/*
 * Counts heap calls and mutex locks made on a thread while an AudioCallScope has set that thread's
 * flag. Each interposed malloc, calloc, realloc, free, aligned allocation, operator new or delete,
 * and pthread mutex lock or trylock first bumps the thread-local counter, then forwards to the C
 * library's own entry points or to the next definition found by dlsym. Counts only grow; callers
 * compare CountsOnThisThread before and after a call. Sanitizer builds compile none of the
 * interposers and report counting as unavailable.
 */
#include "tests/validation/AllocationCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace drixtest {

namespace {

// Constant-initialised thread-locals of the executable: reading them never allocates.
thread_local bool tInsideAudioCall = false;
// Never reset: callers subtract a snapshot taken before the call from one taken after it.
thread_local RealtimeCounts tCounts;

}  // namespace

// The flag belongs to this thread, so calls made by other threads during the scope are not
// counted.
AudioCallScope::AudioCallScope() { tInsideAudioCall = true; }
AudioCallScope::~AudioCallScope() { tInsideAudioCall = false; }

RealtimeCounts CountsOnThisThread() { return tCounts; }

#ifdef DRIX_VALIDATION_SANITIZED
// Sanitizer builds define no interposers below, so nothing would ever be counted.
bool RealtimeCountingAvailable() { return false; }
#else
bool RealtimeCountingAvailable() { return true; }

namespace {
void CountAllocation()
{
  if (tInsideAudioCall) ++tCounts.allocations;
}
void CountFree()
{
  if (tInsideAudioCall) ++tCounts.frees;
}
void CountLock()
{
  if (tInsideAudioCall) ++tCounts.locks;
}
}  // namespace
#endif

}  // namespace drixtest

#ifndef DRIX_VALIDATION_SANITIZED

extern "C" {
// The C library's internal entry points reach the real allocator without passing back through the
// wrappers below, which would otherwise call themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

// The count is taken before forwarding, so a failed request still counts.
void* malloc(size_t size)
{
  drixtest::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
  drixtest::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size)
{
  // realloc counts as one allocation, whether it grows, shrinks or frees.
  drixtest::CountAllocation();
  return __libc_realloc(pointer, size);
}
void free(void* pointer)
{
  // free(nullptr) does nothing and is not counted.
  if (pointer) drixtest::CountFree();
  __libc_free(pointer);
}
void* aligned_alloc(size_t alignment, size_t size)
{
  drixtest::CountAllocation();
  return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size)
{
  drixtest::CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** pointer, size_t alignment, size_t size)
{
  drixtest::CountAllocation();
  void* block = __libc_memalign(alignment, size);
  // On failure *pointer is left as it was and ENOMEM is returned.
  if (!block) return ENOMEM;
  *pointer = block;
  return 0;
}

// std::mutex reaches these through the C library; the next definition is looked up once.
int pthread_mutex_lock(pthread_mutex_t* mutex)
{
  using Lock = int (*)(pthread_mutex_t*);
  // RTLD_NEXT finds the definition after this one; it is looked up on the first call only.
  static const Lock next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  drixtest::CountLock();
  return next(mutex);
}
int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
  using Lock = int (*)(pthread_mutex_t*);
  static const Lock next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
  // Every trylock counts, whether or not it gets the lock.
  drixtest::CountLock();
  return next(mutex);
}
}  // extern "C"

// operator new and delete, counted apart from malloc so that each heap call counts once.
namespace {
// Alignment 0, from the plain overloads, or any alignment up to max_align_t goes to malloc, a
// larger one to memalign; a zero size becomes 1 so each new returns its own block.
void* NewBlock(std::size_t size, std::size_t alignment)
{
  drixtest::CountAllocation();
  if (size == 0) size = 1;
  void* block = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size) : __libc_malloc(size);
  if (!block) throw std::bad_alloc();
  return block;
}
void DeleteBlock(void* block)
{
  if (block) drixtest::CountFree();
  __libc_free(block);
}
}  // namespace

// Going straight to __libc_malloc keeps one new from counting a second time as a malloc.
void* operator new(std::size_t size) { return NewBlock(size, 0); }
void* operator new[](std::size_t size) { return NewBlock(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
  return NewBlock(size, static_cast<size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
  return NewBlock(size, static_cast<size_t>(alignment));
}
// The count is taken even when this form returns null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  try {
    return NewBlock(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  try {
    return NewBlock(size, 0);
  } catch (...) {
    return nullptr;
  }
}
// Size and alignment are ignored, since __libc_free releases blocks from both malloc and memalign.
void operator delete(void* block) noexcept { DeleteBlock(block); }
void operator delete[](void* block) noexcept { DeleteBlock(block); }
void operator delete(void* block, std::size_t) noexcept { DeleteBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { DeleteBlock(block); }
void operator delete(void* block, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { DeleteBlock(block); }

#endif
