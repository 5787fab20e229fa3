#pragma once
// libsndfile's file operations over a descriptor, for the files it writes. libsndfile does not pass on every
// failed write: FLAC's last frames go out inside sf_close, which can still return 0 when they fail. These
// operations keep the first failure of any of them, so that the writer can ask after each call.

#include <sndfile.h>

#include <cstdint>

namespace drixhost {

class SndfileDescriptorIo {
public:
  // descriptor: open for reading and writing at offset 0, owned by the caller, outliving this object
  explicit SndfileDescriptorIo(int descriptor);
  SndfileDescriptorIo(const SndfileDescriptorIo&) = delete;
  SndfileDescriptorIo& operator=(const SndfileDescriptorIo&) = delete;

  // host thread: sf_open_virtual over the descriptor; nullptr when libsndfile refuses (sf_strerror(nullptr) says why)
  SNDFILE* OpenForWriting(SF_INFO& info);

  // host thread: the descriptor's offset; -1 when that fails, which is then kept
  int64_t Offset();
  // host thread: ends the file at offset and goes there; false when that fails, which is then kept
  bool CutAt(int64_t offset);

  // the errno of the first operation that failed; 0 while none has
  int Failure() const { return mFailure; }

private:
  static sf_count_t Length(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* bytes, sf_count_t count, void* self);
  static sf_count_t Write(const void* bytes, sf_count_t count, void* self);
  static sf_count_t Tell(void* self);
  // records errno when it is the first failure; returns result
  sf_count_t Checked(sf_count_t result);

  int mDescriptor;
  int mFailure = 0;
  SF_VIRTUAL_IO mOperations;
};

}  // namespace drixhost
