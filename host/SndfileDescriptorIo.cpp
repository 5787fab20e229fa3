/*
 * Implements libsndfile's virtual I/O callbacks over one descriptor. The object is passed as
 * libsndfile's user pointer, and that is how each static callback reaches its descriptor. Each
 * system call's result goes through Checked, which keeps only the errno of the first failure, so a
 * failure inside sf_close or an earlier call can still be read afterwards through Failure.
 */
#include "host/SndfileDescriptorIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace drixhost {

namespace {

SndfileDescriptorIo& Self(void* self) { return *static_cast<SndfileDescriptorIo*>(self); }

}  // namespace

SndfileDescriptorIo::SndfileDescriptorIo(int descriptor)
  : mDescriptor(descriptor), mOperations{&Length, &Seek, &Read, &Write, &Tell}
{
}

SNDFILE* SndfileDescriptorIo::OpenForWriting(SF_INFO& info)
{
  return sf_open_virtual(&mOperations, SFM_WRITE, &info, this);
}

int64_t SndfileDescriptorIo::Offset() { return Checked(lseek(mDescriptor, 0, SEEK_CUR)); }

bool SndfileDescriptorIo::CutAt(int64_t offset)
{
  // The seek runs only after the truncate succeeds, and the result is true only when both succeed
  // and the offset lands exactly.
  return Checked(ftruncate(mDescriptor, offset)) == 0 && Checked(lseek(mDescriptor, offset, SEEK_SET)) == offset;
}

sf_count_t SndfileDescriptorIo::Checked(sf_count_t result)
{
  if (result < 0 && mFailure == 0) mFailure = errno;
  return result;
}

sf_count_t SndfileDescriptorIo::Length(void* self)
{
  struct stat status {};
  if (Self(self).Checked(fstat(Self(self).mDescriptor, &status)) < 0) return -1;
  return status.st_size;
}

sf_count_t SndfileDescriptorIo::Seek(sf_count_t offset, int whence, void* self)
{
  return Self(self).Checked(lseek(Self(self).mDescriptor, offset, whence));
}

sf_count_t SndfileDescriptorIo::Read(void* bytes, sf_count_t count, void* self)
{
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t got =
        read(Self(self).mDescriptor, static_cast<char*>(bytes) + done, static_cast<size_t>(count - done));
    // An interrupted read is retried and is not recorded as a failure.
    if (got < 0 && errno == EINTR) continue;
    // A return of 0, the end of the file, also stops the loop; Checked records only negative
    // results.
    if (Self(self).Checked(got) <= 0) break;
    done += got;
  }
  return done;
}

// All of it, or as much as went before the failure that is kept.
sf_count_t SndfileDescriptorIo::Write(const void* bytes, sf_count_t count, void* self)
{
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t put =
        write(Self(self).mDescriptor, static_cast<const char*>(bytes) + done, static_cast<size_t>(count - done));
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes ends the loop without a kept failure, and the short count tells
    // libsndfile the write fell short.
    if (Self(self).Checked(put) <= 0) break;
    done += put;
  }
  return done;
}

sf_count_t SndfileDescriptorIo::Tell(void* self)
{
  return Self(self).Checked(lseek(Self(self).mDescriptor, 0, SEEK_CUR));
}

}  // namespace drixhost
