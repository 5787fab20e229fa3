/*
 * Checks ChooseOutputFormat against one table of paths, bit depths and float requests. Each
 * accepted case must yield the expected libsndfile format word, and sf_format_check must also
 * accept that word. Each refused case must throw a HostError whose text contains the case's
 * reason.
 */
#include "host/io/OutputFormat.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

#include "host/protocol/HostError.h"

namespace {

using drixhost::ChooseOutputFormat;

struct ChoiceCase {
  const char* path;
  int32_t bits;
  bool floatSamples;
  int expected;        // libsndfile's format word; 0 when refused
  const char* reason;  // in the refusal
};

// Where bits is 0 the table expects the container's default: float in WAVEX for .wav or no
// extension, 24-bit PCM for .flac.
const ChoiceCase kChoices[] = {
    {"out.wav", 0, false, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, ""},
    {"OUT.WAV", 16, false, SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
    {"a.b/out.Wav", 24, false, SF_FORMAT_WAV | SF_FORMAT_PCM_24, ""},
    {"out.wav", 32, false, SF_FORMAT_WAV | SF_FORMAT_PCM_32, ""},
    {"out.wav", 0, true, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, ""},
    {"out.w64", 0, false, SF_FORMAT_W64 | SF_FORMAT_FLOAT, ""},
    {"out.rf64", 24, false, SF_FORMAT_RF64 | SF_FORMAT_PCM_24, ""},
    {"out.aif", 0, false, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, ""},
    {"out.aiff", 16, false, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, ""},
    {"out.caf", 32, false, SF_FORMAT_CAF | SF_FORMAT_PCM_32, ""},
    {"out.flac", 0, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
    {"out.FLAC", 16, false, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ""},
    // no extension at all: standard output, devices, a bare name
    {"-", 0, false, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, ""},
    {"/dev/null", 16, false, SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
    {"folder.d/.out", 0, false, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, ""},
    {"out.flac", 0, true, 0, "FLAC holds no float samples"},
    {"out.flac", 32, false, 0, "FLAC holds 16- or 24-bit samples"},
    {"out.mp3", 0, false, 0, "\".mp3\" is no container drix-host writes"},
    {"out.wav.txt", 0, false, 0, ".wav, .w64, .rf64, .aif, .aiff, .caf, .flac"},
    // a folder, whatever its name seems to end in
    {"..", 0, false, 0, "cannot write ..: it is a folder"},
    {"/", 16, false, 0, "cannot write /: it is a folder"},
};

TEST(ChooseOutputFormat, FollowsTheExtensionAndTheEncodingAsked)
{
  for (const ChoiceCase& c : kChoices) {
    // One test walks the whole table, so each failure is labelled with its case, e.g. "out.rf64
    // bits 24".
    SCOPED_TRACE(std::string(c.path) + " bits " + std::to_string(c.bits) + (c.floatSamples ? " float" : ""));
    // A zero format word selects the refusal branch. The reason is matched as a substring, so it
    // need only be part of the message.
    if (c.expected == 0) {
      try {
        ChooseOutputFormat(c.path, c.bits, c.floatSamples);
        // ADD_FAILURE rather than FAIL lets the loop go on to the remaining cases.
        ADD_FAILURE() << "accepted";
      } catch (const drixhost::HostError& error) {
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      }
      continue;
    }
    const auto format = ChooseOutputFormat(c.path, c.bits, c.floatSamples);
    EXPECT_EQ(format.SndfileFormat(), c.expected);
    // sf_format_check also judges rate and channels, so valid ones are set and only the format
    // word decides.
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = c.expected;
    EXPECT_TRUE(sf_format_check(&info)) << "libsndfile cannot write it";
  }
}

}  // namespace
