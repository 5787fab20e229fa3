#include "host/io/AudioFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/io/FloatWavHeader.h"
#include "host/io/OutputFile.h"
#include "host/io/WavAsRf64.h"
#include "host/protocol/HostError.h"

namespace drixhost {

namespace {

constexpr int64_t kWriteFrames = 4096;
// a 32-bit RIFF or FORM size, which counts the file's bytes after its first 8
constexpr uint64_t kMostFileBytesAfterSize = 0xFFFFFFFFu;

}  // namespace

AudioFileWriter::AudioFileWriter(OutputFile& out, const OutputFormat& format, int32_t sampleRate, int32_t numChannels,
                                 int64_t expectedFrames)
  : mOut(out), mFormat(format), mSampleRate(sampleRate), mNumChannels(numChannels),
    mBytesPerFrame(static_cast<uint64_t>(numChannels) * static_cast<uint64_t>(format.bits / 8)),
    mIo(out.Descriptor(), !out.Streams())
{
  if (out.Streams() && format.container == SF_FORMAT_WAV) {
    mStream.emplace(out, format, sampleRate, numChannels, expectedFrames);
  } else {
    Open(format.SndfileFormat());
  }
  if (format.HasThirtyTwoBitSizes() && !mStream) {
    mMostDataBytes = kMostFileBytesAfterSize + 8 - static_cast<uint64_t>(mDataOffset);
    // (a length beyond any disk must not wrap round either)
    const uint64_t frames = static_cast<uint64_t>(std::max<int64_t>(expectedFrames, 0));
    if (frames > mMostDataBytes / mBytesPerFrame || !Holds(frames * mBytesPerFrame)) {
      if (format.container != SF_FORMAT_WAV) FailTooLong(static_cast<double>(frames) * mBytesPerFrame);
      // RF64 from the start spares moving all the data, as a PCM WAV made RF64 once complete must
      mFile.reset();
      if (mIo.Failure() != 0 || !mIo.CutAt(0)) Fail("could not start the file", "");
      Open(SF_FORMAT_RF64 | (format.SndfileFormat() & SF_FORMAT_SUBMASK));
      mMostDataBytes = UINT64_MAX;
      mAsRf64 = true;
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

AudioFileWriter::~AudioFileWriter() = default;

void AudioFileWriter::Open(int sndfileFormat)
{
  SF_INFO info{};
  info.samplerate = mSampleRate;
  info.channels = mNumChannels;
  info.format = sndfileFormat;
  mFile.reset(mIo.OpenForWriting(info));
  if (!mFile) {
    Fail("cannot start a " + mFormat.Describe() + " of " + std::to_string(mNumChannels) + " channel" +
             (mNumChannels == 1 ? "" : "s") + " at " + std::to_string(mSampleRate) + " Hz",
         sf_strerror(nullptr));
  }
  // The peak chunk carries the time of writing; without it the same render gives the same bytes (RF64 ignores
  // this, and its header is rewritten at the end).
  sf_command(mFile.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  if (!mFormat.floatSamples && !mFormat.HasThirtyTwoBitSizes()) return;
  // where the data begins. The header went out again without the peak chunk, and an AIFF header comes out shorter
  // than the one it replaced: the rest of that one would be taken for audio, as the close measures the data up to
  // the end of the file.
  if (sf_seek(mFile.get(), 0, SEEK_SET) != 0) Fail("could not start the audio", sf_strerror(mFile.get()));
  mDataOffset = mIo.Offset();
  if (mDataOffset < 0 || !mIo.CutAt(mDataOffset)) Fail("could not start the audio", "");
}

void AudioFileWriter::Write(const float* const* channels, int64_t frames)
{
  for (int64_t done = 0; done < frames;) {
    const int64_t count = std::min(kWriteFrames, frames - done);
    const uint64_t bytes = static_cast<uint64_t>(count) * mBytesPerFrame;
    // a WAV becomes RF64 once complete; an AIFF has nothing to become
    if (mFormat.container == SF_FORMAT_AIFF && !Holds(mDataBytes + bytes)) FailTooLong(0);
    sf_count_t written = 0;
    if (mQuantizer) {
      for (int64_t i = 0; i < count; ++i) {
        for (int32_t c = 0; c < mNumChannels; ++c) {
          mPcmFrames[static_cast<size_t>(i * mNumChannels + c)] = mQuantizer->Quantize(channels[c][done + i]);
        }
      }
      if (mStream) {
        mStream->WritePcm(mPcmFrames.data(), count);
        written = count;
      } else {
        written = sf_writef_int(mFile.get(), mPcmFrames.data(), count);
      }
    } else {
      for (int32_t c = 0; c < mNumChannels; ++c) {
        const float* in = channels[c] + done;
        float* out = mFloatFrames.data() + c;
        for (int64_t i = 0; i < count; ++i) out[i * mNumChannels] = in[i];
      }
      if (mStream) {
        mStream->WriteFloat(mFloatFrames.data(), count);
        written = count;
      } else {
        written = sf_writef_float(mFile.get(), mFloatFrames.data(), count);
      }
    }
    if (written != count || mIo.Failure() != 0) Fail("could not encode the audio", sf_strerror(mFile.get()));
    done += count;
    mFramesWritten += count;
    mDataBytes += bytes;
  }
}

void AudioFileWriter::Close()
{
  if (mStream) {
    mStream->Close();
    return;
  }
  // without frames there would be no header either, and an empty file is no FLAC
  if (mFormat.container == SF_FORMAT_FLAC && mFramesWritten == 0) {
    sf_command(mFile.get(), SFC_UPDATE_HEADER_NOW, nullptr, 0);
  }
  const int error = sf_close(mFile.release());
  if (error != 0 || mIo.Failure() != 0) Fail("could not complete the file", sf_error_number(error));
  const bool wavLike = mFormat.container == SF_FORMAT_WAV || mFormat.container == SF_FORMAT_RF64;
  if (mFormat.floatSamples && wavLike) RewriteFloatWavHeader(mOut.Descriptor(), mOut.NameInErrors());
  // more frames than expected, or none expected: the sizes libsndfile wrote wrapped round
  if (mFormat.container == SF_FORMAT_WAV && !mAsRf64 && !Holds(mDataBytes)) {
    RewriteWavAsRf64(mOut.Descriptor(), mDataOffset, mDataBytes, static_cast<uint64_t>(mFramesWritten),
                     mOut.NameInErrors());
    mAsRf64 = true;
  }
}

void AudioFileWriter::FailTooLong(double expectedBytes) const
{
  std::string makes;
  if (expectedBytes > 0) {
    char gib[32];
    std::snprintf(gib, sizeof gib, "%.1f", expectedBytes / (1u << 30));
    makes = ", and this render makes " + std::string(gib) + " GiB";
  }
  throw HostError("cannot write " + mOut.NameInErrors() + ": " + mFormat.ContainerName() +
                  " holds at most 4 GiB of audio" + makes + "; use .wav, .w64, .rf64 or .caf");
}

void AudioFileWriter::Fail(const std::string& what, const std::string& libraryText) const
{
  if (mIo.Failure() != 0) throw HostError("cannot write " + mOut.NameInErrors() + ": " + std::strerror(mIo.Failure()));
  throw HostError("cannot write " + mOut.NameInErrors() + ": libsndfile " + what +
                  (libraryText.empty() ? "" : " (" + libraryText + ")"));
}

}  // namespace drixhost
