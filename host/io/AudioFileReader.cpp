#include "host/io/AudioFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/io/PatchedFileView.h"
#include "host/io/PipeInput.h"
#include "host/io/StandardStreams.h"
#include "host/io/StatedAudioData.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

// Writers that cannot seek back to their header put a size there that no stream is meant to fill: 0xFFFFFFFF,
// or just under 2 GiB (sox writes 0x7FFFF000 into a WAV and 0x7F000008 into an AIFF). Such a size says "until the
// end", not how long the data is.
constexpr uint64_t kPlaceholderBytes = 0x7F000000;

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

// libsndfile's text on one line, to follow drix-host's own words in parentheses.
std::string LibraryText(const char* text)
{
  std::string line = text ? text : "";
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return " (" + line + ")";
}

}  // namespace

AudioFileReader::AudioFileReader(const std::string& path) : mName(path == "-" ? "the standard input" : path)
{
  if (path == "-") {
    if (ClosedAtStart(STDIN_FILENO)) throw HostError("cannot read " + mName + ": it is closed");
    mFd = STDIN_FILENO;
  } else {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw HostError("cannot read " + path + ": it is a folder");
    if (access(path.c_str(), R_OK) != 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    mFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mFd < 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    mOwnsFd = true;
  }
  try {
    Open();
  } catch (...) {
    Close();
    throw;
  }
  mInterleaved.resize(static_cast<size_t>(kBlockFrames * mInfo.channels));
}

AudioFileReader::~AudioFileReader() { Close(); }

void AudioFileReader::Open()
{
  struct stat status {};
  if (fstat(mFd, &status) != 0) throw HostError("cannot read " + mName + ": " + std::strerror(errno));
  // as libsndfile tells a stream from a file
  const bool stream = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
  const auto refuseFromPipe = [this](const std::string& what) {
    if (what.empty()) return;
    throw HostError(mName + " is " + what +
                    " audio, which cannot be read from a pipe; name the file instead, or "
                    "redirect it with < FILE");
  };
  const uint64_t fileBytes = static_cast<uint64_t>(status.st_size);
  StatedAudioData stated;
  if (stream) {
    uint8_t start[32];
    refuseFromPipe(UnreadableFromPipe(start, PeekStream(mFd, start, sizeof start)));
  } else if (S_ISREG(status.st_mode) && lseek(mFd, 0, SEEK_CUR) == 0) {
    stated = StatedAudioData::Read(mFd, fileBytes);
    if (stated.size == StatedAudioData::Size::Stated && stated.end > fileBytes)
      throw HostError(mName + " is shorter than its header says");
  }

  if (stated.patch) {
    mView = std::make_unique<PatchedFileView>(mFd, fileBytes, *stated.patch);
    mFile = mView->Open(mInfo);
  } else {
    mFile = sf_open_fd(mFd, SFM_READ, &mInfo, SF_FALSE);
  }
  if (!mFile) {
    const std::string why = LibraryText(sf_strerror(nullptr));
    if (sf_error(nullptr) == SF_ERR_SYSTEM)
      throw HostError("cannot read " + mName + ": libsndfile could not read its header" + why);
    throw HostError(mName + " is not a WAV or other audio file that libsndfile can read" + why);
  }
  if (stream) refuseFromPipe(UnreadableFromPipe(mInfo.format));
  if (mInfo.channels < 1 || mInfo.frames < 0) throw HostError(mName + " has no channels");
  // a FLAC whose header gives no total has SF_COUNT_MAX frames
  mLengthKnown = mInfo.frames != SF_COUNT_MAX && (mInfo.seekable || PipeHeaderStatesLength(mInfo));
}

void AudioFileReader::Close()
{
  if (mFile) sf_close(mFile);
  mFile = nullptr;
  mView.reset();
  if (mOwnsFd) close(mFd);
  mOwnsFd = false;
}

int64_t AudioFileReader::Read(float* const* channels, int64_t frames)
{
  const int64_t numChannels = NumChannels();
  int64_t done = 0;
  while (done < frames) {
    const int64_t wanted = std::min(kBlockFrames, frames - done);
    const int64_t got = ReadInterleaved(wanted);
    for (int64_t c = 0; c < numChannels; ++c) {
      float* out = channels[c] + done;
      const float* in = mInterleaved.data() + c;
      for (int64_t i = 0; i < got; ++i) out[i] = in[i * numChannels];
    }
    done += got;
    if (got < wanted) break;
  }
  return done;
}

int64_t AudioFileReader::ReadInterleaved(int64_t frames)
{
  float* const interleaved = mInterleaved.data();
  int64_t done = 0;
  while (done < frames) {
    const sf_count_t got = sf_readf_float(mFile, interleaved + done * mInfo.channels, frames - done);
    if (got <= 0) break;
    done += got;
  }
  mFramesRead += done;
  if (done < frames) {
    if (mView && mView->ReadError() != 0)
      throw HostError("cannot read " + mName + ": " + std::strerror(mView->ReadError()));
    if (sf_error(mFile) != SF_ERR_NO_ERROR) {
      throw HostError("cannot read " + mName + ": libsndfile could not decode the audio after " +
                      std::to_string(mFramesRead) + " frames" + LibraryText(sf_strerror(mFile)));
    }
    if (mLengthKnown && mFramesRead < mInfo.frames) {
      throw HostError(mName + " ends after " + std::to_string(mFramesRead) + " of its " + std::to_string(mInfo.frames) +
                      " frames");
    }
  }
  return done;
}

}  // namespace drixhost
