#pragma once
// A regular file as libsndfile reads it through its virtual I/O, with a few header bytes replaced: the way to show
// libsndfile the data size that a placeholder stands for, without touching the file.

#include <sndfile.h>

#include <cstdint>

#include "host/io/StatedAudioData.h"

namespace drixhost {

class PatchedFileView {
public:
  // fd: a regular file of fileBytes bytes, read from offset 0; it stays the caller's and outlives the view.
  PatchedFileView(int fd, uint64_t fileBytes, const HeaderPatch& patch);
  PatchedFileView(const PatchedFileView&) = delete;
  PatchedFileView& operator=(const PatchedFileView&) = delete;

  // host thread: libsndfile's handle on the patched file, or nullptr when libsndfile cannot open it. The view
  // outlives the handle.
  SNDFILE* Open(SF_INFO& info);
  // The errno of the first read that failed (libsndfile takes a short read for the file's end), or 0.
  int ReadError() const { return mReadError; }

private:
  static sf_count_t Length(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* buffer, sf_count_t count, void* self);
  static sf_count_t Write(const void* buffer, sf_count_t count, void* self);
  static sf_count_t Tell(void* self);

  int mFd;
  sf_count_t mFileBytes;
  HeaderPatch mPatch;
  sf_count_t mOffset = 0;
  int mReadError = 0;
};

}  // namespace drixhost
