#include "host/AudioFileWriter.h"

#include <algorithm>
#include <cstring>

#include "host/FloatWavHeader.h"
#include "host/HostError.h"
#include "host/OutputFile.h"

namespace drixhost {

namespace {

constexpr int64_t kWriteFrames = 4096;

}  // namespace

AudioFileWriter::AudioFileWriter(OutputFile& out, const OutputFormat& format, int32_t sampleRate, int32_t numChannels)
  : mOut(out), mIo(out.Descriptor()), mNumChannels(numChannels),
    mRewriteHeader(format.floatSamples && (format.container == SF_FORMAT_WAV || format.container == SF_FORMAT_RF64)),
    mHeaderWithFirstFrames(format.container == SF_FORMAT_FLAC)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = numChannels;
  info.format = format.SndfileFormat();
  mFile = mIo.OpenForWriting(info);
  if (!mFile) {
    Fail("cannot start a " + format.Describe() + " of " + std::to_string(numChannels) + " channel" +
             (numChannels == 1 ? "" : "s") + " at " + std::to_string(sampleRate) + " Hz",
         sf_strerror(nullptr));
  }
  // The peak chunk carries the time of writing; without it the same render gives the same bytes (RF64 ignores
  // this, and its header is rewritten at the end).
  sf_command(mFile, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  if (format.floatSamples) {
    // The header goes out again without the chunk, and an AIFF header comes out shorter than the one it replaces:
    // the rest of that one would be taken for audio, as the close measures the data up to the end of the file.
    if (sf_seek(mFile, 0, SEEK_SET) != 0 || !mIo.CutHere()) {
      const std::string reason = sf_strerror(mFile);
      // a constructor that throws runs no destructor
      sf_close(mFile);
      mFile = nullptr;
      Fail("could not start the audio", reason);
    }
  }
  const size_t samples = static_cast<size_t>(kWriteFrames * numChannels);
  if (format.floatSamples) {
    mFloatFrames.resize(samples);
  } else {
    mQuantizer.emplace(format.bits);
    mPcmFrames.resize(samples);
  }
}

AudioFileWriter::~AudioFileWriter()
{
  if (mFile) sf_close(mFile);
}

void AudioFileWriter::Write(const float* const* channels, int64_t frames)
{
  for (int64_t done = 0; done < frames;) {
    const int64_t count = std::min(kWriteFrames, frames - done);
    sf_count_t written = 0;
    if (mQuantizer) {
      for (int64_t i = 0; i < count; ++i) {
        for (int32_t c = 0; c < mNumChannels; ++c) {
          mPcmFrames[static_cast<size_t>(i * mNumChannels + c)] = mQuantizer->Quantize(channels[c][done + i]);
        }
      }
      written = sf_writef_int(mFile, mPcmFrames.data(), count);
    } else {
      for (int32_t c = 0; c < mNumChannels; ++c) {
        const float* in = channels[c] + done;
        float* out = mFloatFrames.data() + c;
        for (int64_t i = 0; i < count; ++i) out[i * mNumChannels] = in[i];
      }
      written = sf_writef_float(mFile, mFloatFrames.data(), count);
    }
    if (written != count || mIo.Failure() != 0) Fail("could not encode the audio", sf_strerror(mFile));
    done += count;
    mFramesWritten += count;
  }
}

void AudioFileWriter::Close()
{
  // without frames there would be no header either, and an empty file is no FLAC
  if (mHeaderWithFirstFrames && mFramesWritten == 0) sf_command(mFile, SFC_UPDATE_HEADER_NOW, nullptr, 0);
  const int error = sf_close(mFile);
  mFile = nullptr;
  if (error != 0 || mIo.Failure() != 0) Fail("could not complete the file", sf_error_number(error));
  if (mRewriteHeader) RewriteFloatWavHeader(mOut.Descriptor(), mOut.NameInErrors());
}

void AudioFileWriter::Fail(const std::string& what, const std::string& libraryText) const
{
  if (mIo.Failure() != 0) throw HostError("cannot write " + mOut.NameInErrors() + ": " + std::strerror(mIo.Failure()));
  throw HostError("cannot write " + mOut.NameInErrors() + ": libsndfile " + what + " (" + libraryText + ")");
}

}  // namespace drixhost
