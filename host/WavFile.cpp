#include "host/WavFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/HostError.h"
#include "host/OutputFile.h"

namespace drixhost {

namespace {

constexpr sf_count_t kChunkFrames = 4096;

// Closes the file however the writing ends; the descriptor stays the OutputFile's.
class SoundFileCloser {
public:
  explicit SoundFileCloser(SNDFILE* file) : mFile(file) {}
  ~SoundFileCloser()
  {
    if (mFile) sf_close(mFile);
  }
  SNDFILE* File() const { return mFile; }
  // false when the close failed
  bool Close()
  {
    const int error = sf_close(mFile);
    mFile = nullptr;
    return error == 0;
  }

private:
  SNDFILE* mFile;
};

// libsndfile quietly shortens a data chunk that claims more bytes than the file holds; its log keeps the claim
// as "data : <claimed> (should be <present>)".
bool DataChunkLongerThanFile(SNDFILE* file)
{
  char log[8192] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  const char* line = std::strstr(log, "\ndata : ");
  if (!line) return false;
  unsigned long long claimed = 0, present = 0;
  return std::sscanf(line, "\ndata : %llu (should be %llu)", &claimed, &present) == 2 && present < claimed;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsFolder(const std::string& path)
{
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

AudioFile ReadAudioFile(const std::string& path)
{
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));
  if (S_ISDIR(status.st_mode)) throw HostError("cannot read " + path + ": it is a folder");
  if (access(path.c_str(), R_OK) != 0) throw HostError("cannot read " + path + ": " + std::strerror(errno));

  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    throw HostError(path + " is not a WAV or other audio file that can be read (" + sf_strerror(nullptr) + ")");
  }
  if (DataChunkLongerThanFile(file)) {
    sf_close(file);
    throw HostError(path + " is shorter than its header says");
  }
  AudioFile audio;
  audio.sampleRate = info.samplerate;
  const int channels = info.channels;
  if (channels < 1 || info.frames < 0) {
    sf_close(file);
    throw HostError(path + " has no channels");
  }
  audio.channels.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(info.frames)));
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames * channels));
  sf_count_t position = 0;
  while (position < info.frames) {
    const sf_count_t wanted = std::min(kChunkFrames, info.frames - position);
    const sf_count_t got = sf_readf_float(file, interleaved.data(), wanted);
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i) {
      for (int c = 0; c < channels; ++c) {
        audio.channels[static_cast<size_t>(c)][static_cast<size_t>(position + i)] =
            interleaved[static_cast<size_t>(i * channels + c)];
      }
    }
    position += got;
  }
  const bool complete = position == info.frames;
  sf_close(file);
  if (!complete) {
    throw HostError(path + " ends after " + std::to_string(position) + " of its " + std::to_string(info.frames) +
                    " frames");
  }
  return audio;
}

void WriteFloatWav(const std::string& path, const AudioFile& audio)
{
  OutputFile out(path);
  WriteFloatWav(out, audio);
  out.Commit();
}

void WriteFloatWav(OutputFile& out, const AudioFile& audio)
{
  const std::string& path = out.Path();
  SF_INFO info{};
  info.samplerate = audio.sampleRate;
  info.channels = audio.NumChannels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open_fd(out.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!file) throw HostError("cannot write " + path + ": " + sf_strerror(nullptr));
  SoundFileCloser output(file);

  const int channels = audio.NumChannels();
  const sf_count_t frames = audio.NumFrames();
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames * std::max(channels, 1)));
  for (sf_count_t position = 0; position < frames; position += kChunkFrames) {
    const sf_count_t count = std::min(kChunkFrames, frames - position);
    for (sf_count_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        interleaved[static_cast<size_t>(i * channels + c)] =
            audio.channels[static_cast<size_t>(c)][static_cast<size_t>(position + i)];
      }
    }
    if (sf_writef_float(output.File(), interleaved.data(), count) != count) {
      throw HostError("cannot write " + path + ": " + sf_strerror(output.File()));
    }
  }
  if (!output.Close()) throw HostError("cannot write " + path + ": closing the file failed");
}

}  // namespace drixhost
