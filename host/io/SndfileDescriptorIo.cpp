/*
 * Implements libsndfile's five virtual I/O callbacks over one descriptor. Each static callback
 * turns its user pointer back into the object with Self. On a seekable descriptor the callbacks go
 * straight to fstat, lseek, read and write. On a stream, mSent and mPosition stand in for a file:
 * libsndfile may seek back within the bytes already sent, and anything it writes there again is
 * dropped. Checked and Failed keep only the first errno in mFailure, so a later failure never
 * hides the first one.
 */
#include "host/io/SndfileDescriptorIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace drixhost {

namespace {

SndfileDescriptorIo& Self(void* self) { return *static_cast<SndfileDescriptorIo*>(self); }

}  // namespace

SndfileDescriptorIo::SndfileDescriptorIo(int descriptor, bool seekable)
  : mDescriptor(descriptor), mSeekable(seekable), mOperations{&Length, &Seek, &Read, &Write, &Tell}
{
}

SNDFILE* SndfileDescriptorIo::OpenForWriting(SF_INFO& info)
{
  // this is the user pointer every callback gets back, so the object must stay where it is while
  // the SNDFILE is open; copying is deleted for that reason.
  return sf_open_virtual(&mOperations, SFM_WRITE, &info, this);
}

int64_t SndfileDescriptorIo::Offset() { return Tell(this); }

bool SndfileDescriptorIo::CutAt(int64_t offset)
{
  // A stream cannot be truncated. Failed returns -1, so the comparison yields false, and ESPIPE is
  // kept unless an earlier failure was already recorded.
  if (!mSeekable) return Failed(ESPIPE) == 0;
  return Checked(ftruncate(mDescriptor, offset)) == 0 && Checked(lseek(mDescriptor, offset, SEEK_SET)) == offset;
}

sf_count_t SndfileDescriptorIo::Checked(sf_count_t result)
{
  // errno is read right after the failing call, before anything else can change it.
  if (result < 0 && mFailure == 0) mFailure = errno;
  return result;
}

sf_count_t SndfileDescriptorIo::Failed(int error)
{
  if (mFailure == 0) mFailure = error;
  return -1;
}

sf_count_t SndfileDescriptorIo::Length(void* self)
{
  SndfileDescriptorIo& io = Self(self);
  // A stream's length is the count of bytes sent so far.
  if (!io.mSeekable) return io.mSent;
  struct stat status {};
  if (io.Checked(fstat(io.mDescriptor, &status)) < 0) return -1;
  return status.st_size;
}

sf_count_t SndfileDescriptorIo::Seek(sf_count_t offset, int whence, void* self)
{
  SndfileDescriptorIo& io = Self(self);
  if (io.mSeekable) return io.Checked(lseek(io.mDescriptor, offset, whence));
  // Example: with mSent 100 and mPosition 60, SEEK_CUR by -20 checks -20 >= -60 and -20 <= 40 and
  // lands at 40; an offset of +50 exceeds 40 and fails.
  const int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? io.mPosition : io.mSent;
  // within the bytes sent; past them lies nothing a stream could fill in later
  if (offset < -from || offset > io.mSent - from) return io.Failed(ESPIPE);
  io.mPosition = from + offset;
  return io.mPosition;
}

sf_count_t SndfileDescriptorIo::Read(void* bytes, sf_count_t count, void* self)
{
  SndfileDescriptorIo& io = Self(self);
  if (!io.mSeekable) {
    io.Failed(EBADF);  // a stream is written only
    return 0;
  }
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t got = read(io.mDescriptor, static_cast<char*>(bytes) + done, static_cast<size_t>(count - done));
    // An interrupted read is retried; end of file or an error ends the loop, which returns the
    // bytes got so far.
    if (got < 0 && errno == EINTR) continue;
    if (io.Checked(got) <= 0) break;
    done += got;
  }
  return done;
}

sf_count_t SndfileDescriptorIo::Write(const void* bytes, sf_count_t count, void* self)
{
  SndfileDescriptorIo& io = Self(self);
  if (io.mSeekable) return io.WriteAll(static_cast<const char*>(bytes), count);
  // what falls on bytes already sent is dropped
  const sf_count_t dropped = std::min<sf_count_t>(count, io.mSent - io.mPosition);
  io.mPosition += dropped;
  const sf_count_t sent = io.WriteAll(static_cast<const char*>(bytes) + dropped, count - dropped);
  io.mSent += sent;
  io.mPosition += sent;
  return dropped + sent;
}

sf_count_t SndfileDescriptorIo::WriteAll(const char* bytes, sf_count_t count)
{
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t put = write(mDescriptor, bytes + done, static_cast<size_t>(count - done));
    if (put < 0 && errno == EINTR) continue;
    if (Checked(put) <= 0) break;
    done += put;
  }
  return done;
}

sf_count_t SndfileDescriptorIo::Tell(void* self)
{
  SndfileDescriptorIo& io = Self(self);
  // A stream reports its own position, not the descriptor's.
  if (!io.mSeekable) return io.mPosition;
  return io.Checked(lseek(io.mDescriptor, 0, SEEK_CUR));
}

}  // namespace drixhost
