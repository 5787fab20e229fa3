/*
 * Holds path helpers, reads any audio file into planar float channels and writes planar channels
 * as 32-bit float WAV. Both directions move audio in chunks of 4096 interleaved frames. Writing
 * goes through an OutputFile's descriptor, and libsndfile is told not to close it. A guard closes
 * the sound file however the writing ends, so a throw leaves the OutputFile uncommitted.
 */
#include "host/WavFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/AudioFileReader.h"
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
    // Clearing mFile keeps the destructor from closing the file a second time.
    return error == 0;
  }

private:
  SNDFILE* mFile;
};

}  // namespace

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  // Examples: "a.wav" gives ".", "/a.wav" gives "/", and "x/y/a.wav" gives "x/y".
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
  AudioFileReader reader(path);
  AudioFile audio;
  audio.sampleRate = reader.SampleRate();
  const size_t channels = static_cast<size_t>(reader.NumChannels());
  audio.channels.assign(channels, {});
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames) * channels);
  // got starts at the chunk size, so the first read always happens; a short read, 0 included, ends
  // the loop.
  for (sf_count_t got = kChunkFrames; got == kChunkFrames;) {
    got = reader.Read(interleaved.data(), kChunkFrames);
    for (size_t c = 0; c < channels; ++c) {
      for (sf_count_t i = 0; i < got; ++i)
        audio.channels[c].push_back(interleaved[static_cast<size_t>(i) * channels + c]);
    }
  }
  return audio;
}

void WriteFloatWav(const std::string& path, const AudioFile& audio)
{
  OutputFile out(path);
  WriteFloatWav(out, audio);
  // Commit runs only when the writing returns without a throw; otherwise OutputFile's destructor
  // leaves the destination as it was.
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
  // The buffer has room for at least one channel, so audio with no channels still gets a valid
  // buffer.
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
  // The close is checked separately because libsndfile can write the last data while closing.
  if (!output.Close()) throw HostError("cannot write " + path + ": closing the file failed");
}

}  // namespace drixhost
