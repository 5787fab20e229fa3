#include "host/AudioFileReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/HostError.h"

namespace drixhost {

namespace {

// Writers that cannot seek back to their header put a size there that no stream is meant to fill: 0xFFFFFFFF,
// or just under 2 GiB (sox writes 0x7FFFF000 into a WAV and 0x7F000008 into an AIFF). Such a size says "until the
// end", not how long the data is.
constexpr uint64_t kPlaceholderBytes = 0x7F000000;

// libsndfile quietly shortens a data chunk that claims more bytes than the file holds; its log keeps the claim
// as "data : <claimed> (should be <present>)".
bool DataChunkLongerThanFile(SNDFILE* file)
{
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  const char* line = std::strstr(log, "\ndata : ");
  if (!line) return false;
  unsigned long long claimed = 0, present = 0;
  return std::sscanf(line, "\ndata : %llu (should be %llu)", &claimed, &present) == 2 && present < claimed &&
         claimed < kPlaceholderBytes;
}

// Bytes per sample of the PCM and float encodings; 0 for the others, whose data size says nothing plain.
int BytesPerSample(int format)
{
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
  }
}

// A pipe's header is all there is to go by: it states a length unless its size is a placeholder.
bool PipeHeaderStatesLength(const SF_INFO& info)
{
  const int bytes = BytesPerSample(info.format);
  if (bytes == 0 || info.frames < 0 || info.frames == SF_COUNT_MAX) return false;
  return static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(bytes * info.channels) < kPlaceholderBytes;
}

}  // namespace

AudioFileReader::AudioFileReader(const std::string& path) : mName(path == "-" ? "the standard input" : path)
{
  if (path == "-") {
    mFile = sf_open_fd(STDIN_FILENO, SFM_READ, &mInfo, SF_FALSE);
  } else {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw HostError("cannot read " + path + ": it is a folder");
    if (access(path.c_str(), R_OK) != 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    mFile = sf_open(path.c_str(), SFM_READ, &mInfo);
  }
  if (!mFile) {
    throw HostError(mName + " is not a WAV or other audio file that can be read (" + sf_strerror(nullptr) + ")");
  }
  if (DataChunkLongerThanFile(mFile)) {
    sf_close(mFile);
    throw HostError(mName + " is shorter than its header says");
  }
  if (mInfo.channels < 1 || mInfo.frames < 0) {
    sf_close(mFile);
    throw HostError(mName + " has no channels");
  }
  mLengthKnown = mInfo.seekable || PipeHeaderStatesLength(mInfo);
}

AudioFileReader::~AudioFileReader() { sf_close(mFile); }

int64_t AudioFileReader::Read(float* interleaved, int64_t frames)
{
  int64_t done = 0;
  while (done < frames) {
    const sf_count_t got = sf_readf_float(mFile, interleaved + done * mInfo.channels, frames - done);
    if (got <= 0) break;
    done += got;
  }
  mFramesRead += done;
  if (done < frames) {
    if (sf_error(mFile) != SF_ERR_NO_ERROR) throw HostError("cannot read " + mName + ": " + sf_strerror(mFile));
    if (mLengthKnown && mFramesRead < mInfo.frames) {
      throw HostError(mName + " ends after " + std::to_string(mFramesRead) + " of its " + std::to_string(mInfo.frames) +
                      " frames");
    }
  }
  return done;
}

}  // namespace drixhost
