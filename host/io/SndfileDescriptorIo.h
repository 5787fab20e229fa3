#pragma once
// libsndfile's file operations over a descriptor, for the files it writes. libsndfile does not pass on every
// failed write: FLAC's last frames go out inside sf_close, which can still return 0 when they fail. These
// operations keep the first failure of any of them, so that the writer can ask after each call.
//
// A descriptor that cannot seek (a pipe) is shown to libsndfile as a stream: it may seek back over the bytes
// sent, and what it writes there again is dropped, as those bytes are gone. FLAC goes out so, its header keeping
// what it said at the start (no total of frames, no checksum), as a FLAC written into a pipe does.

#include <sndfile.h>

#include <cstdint>

namespace drixhost {

class SndfileDescriptorIo {
public:
  // descriptor: owned by the caller and outliving this object; seekable: open for reading and writing at offset
  // 0, otherwise open for writing
  SndfileDescriptorIo(int descriptor, bool seekable);
  SndfileDescriptorIo(const SndfileDescriptorIo&) = delete;
  SndfileDescriptorIo& operator=(const SndfileDescriptorIo&) = delete;

  // host thread: sf_open_virtual over the descriptor; nullptr when libsndfile refuses (sf_strerror(nullptr) says why)
  SNDFILE* OpenForWriting(SF_INFO& info);

  // host thread: the offset libsndfile is at; -1 when that fails, which is then kept
  int64_t Offset();
  // host thread, seekable only: ends the file at offset and goes there; false when that fails, which is then kept
  bool CutAt(int64_t offset);

  // the errno of the first operation that failed; 0 while none has
  int Failure() const { return mFailure; }

private:
  static sf_count_t Length(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* bytes, sf_count_t count, void* self);
  static sf_count_t Write(const void* bytes, sf_count_t count, void* self);
  static sf_count_t Tell(void* self);
  // all of it, or as much as went before the failure that is then kept
  sf_count_t WriteAll(const char* bytes, sf_count_t count);
  // records errno when it is the first failure; returns result
  sf_count_t Checked(sf_count_t result);
  // the same for a failure of the stream's own, errno being error
  sf_count_t Failed(int error);

  int mDescriptor;
  bool mSeekable;
  int mFailure = 0;
  int64_t mSent = 0;      // a stream's bytes so far
  int64_t mPosition = 0;  // where libsndfile is in them
  SF_VIRTUAL_IO mOperations;
};

}  // namespace drixhost
