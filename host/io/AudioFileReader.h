#pragma once
// An audio file read from its start to its end in planar blocks through libsndfile: a regular file, a pipe, or
// standard input ("-"). A header's frame count is only a hint: a pipe, or a header that states the streaming size,
// is read until it ends, and nothing is sized by what a header claims.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/io/RenderSource.h"

namespace drixhost {

class PatchedFileView;

class AudioFileReader : public RenderSource {
public:
  // the most one libsndfile read takes: the block that is deinterleaved at a time
  static constexpr int64_t kBlockFrames = 4096;

  // host thread. Throws HostError with one line naming the file: missing, unreadable, a folder, not audio that
  // can be read, without channels, a regular file shorter than its header says, or a container that cannot be
  // read from the pipe it comes through.
  explicit AudioFileReader(const std::string& path);
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  // how errors name the file: its path, or "the standard input"
  const std::string& Name() const { return mName; }
  int32_t NumChannels() const override { return mInfo.channels; }
  int32_t SampleRate() const { return mInfo.samplerate; }
  // The frame count the header states, or -1 where it states none (a streaming size read from a pipe, a FLAC
  // whose header gives no total).
  int64_t FrameHint() const override { return mLengthKnown ? mInfo.frames : -1; }

  // host thread: up to frames frames into each channel's buffer; fewer only at the end of the file. Throws
  // HostError when the data ends before a length the header states or the read fails.
  int64_t Read(float* const* channels, int64_t frames) override;

private:
  void Open();
  void Close();
  // up to frames (at most kBlockFrames) whole frames into mInterleaved, with Read's checks
  int64_t ReadInterleaved(int64_t frames);

  std::string mName;
  int mFd = -1;
  bool mOwnsFd = false;
  SF_INFO mInfo{};
  std::unique_ptr<PatchedFileView> mView;  // when libsndfile must be shown the size a placeholder stands for
  SNDFILE* mFile = nullptr;
  bool mLengthKnown = true;
  int64_t mFramesRead = 0;
  std::vector<float> mInterleaved;  // one block, sized once
};

}  // namespace drixhost
