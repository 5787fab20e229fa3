/*
 * Lets libsndfile read a regular file through virtual I/O with a header patch laid over it. Each
 * static callback recovers the view from libsndfile's user pointer, and the view's own offset
 * decides which bytes come from the descriptor and which from the patch.
 */
#include "host/io/PatchedFileView.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace drixhost {

PatchedFileView::PatchedFileView(int fd, uint64_t fileBytes, const HeaderPatch& patch)
  : mFd(fd), mFileBytes(static_cast<sf_count_t>(fileBytes)), mPatch(patch)
{
}

SNDFILE* PatchedFileView::Open(SF_INFO& info)
{
  static SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  return sf_open_virtual(&io, SFM_READ, &info, this);
}

sf_count_t PatchedFileView::Length(void* self) { return static_cast<PatchedFileView*>(self)->mFileBytes; }

sf_count_t PatchedFileView::Seek(sf_count_t offset, int whence, void* self)
{
  auto& view = *static_cast<PatchedFileView*>(self);
  // A negative result is refused with -1 and leaves the offset alone. For example, SEEK_END with
  // offset -4 on a 100-byte file gives 96.
  const sf_count_t base = whence == SEEK_CUR ? view.mOffset : whence == SEEK_END ? view.mFileBytes : 0;
  if (offset < -base) return -1;
  view.mOffset = base + offset;
  return view.mOffset;
}

sf_count_t PatchedFileView::Read(void* buffer, sf_count_t count, void* self)
{
  auto& view = *static_cast<PatchedFileView*>(self);
  auto* bytes = static_cast<uint8_t*>(buffer);
  const sf_count_t wanted = std::clamp<sf_count_t>(view.mFileBytes - view.mOffset, 0, count);
  sf_count_t done = 0;
  while (done < wanted) {
    // pread reads at the view's own offset, so the descriptor's offset is never moved. A call
    // interrupted by a signal is retried.
    const ssize_t got = pread(view.mFd, bytes + done, static_cast<size_t>(wanted - done), view.mOffset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0 && view.mReadError == 0) view.mReadError = errno;
      break;
    }
    done += got;
  }
  const sf_count_t patchStart = static_cast<sf_count_t>(view.mPatch.offset);
  const sf_count_t patchEnd = patchStart + static_cast<sf_count_t>(view.mPatch.bytes.size());
  // The patch overrides whatever was read where the two overlap. For example, a 4-byte patch at
  // offset 4, read from offset 2 with 10 bytes done, replaces buffer bytes 2 to 5.
  for (sf_count_t at = std::max(view.mOffset, patchStart); at < std::min(view.mOffset + done, patchEnd); ++at)
    bytes[at - view.mOffset] = view.mPatch.bytes[static_cast<size_t>(at - patchStart)];
  view.mOffset += done;
  return done;
}

sf_count_t PatchedFileView::Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t PatchedFileView::Tell(void* self) { return static_cast<PatchedFileView*>(self)->mOffset; }

}  // namespace drixhost
