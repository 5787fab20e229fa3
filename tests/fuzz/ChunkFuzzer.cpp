// libFuzzer target: arbitrary bytes handed to one instance's set chunk and compare chunk, as a host hands back
// whatever a project file held. No crash, no read past the data (AddressSanitizer watches an exact-size copy),
// and every parameter afterwards within its range.
//
// Input: one control byte, then the chunk's data. Bit 0 of the control byte makes the chunk's size field claim
// more bytes than the buffer holds (by the other bits × 8), as a damaged host record would.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "plugin/DRIX.h"
#include "plugin/Factory.h"

namespace {

constexpr AAX_CTypeID kChunkID = AAX_FourCC("DRX1");

// The host's side of the instance, as little of it as the instance asks for.
class FuzzController : public AAX_IController {
public:
  AAX_Result QueryInterface(AAX_CInterfaceID, void** object) override
  {
    if (object) *object = nullptr;
    return AAX_ERROR_UNKNOWN_INTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  AAX_Result GetSampleRate(float* rate) override
  {
    *rate = 48000.0f;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(int32_t* format) override
  {
    *format = AAX_eStemFormat_Stereo;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(int32_t* format) override
  {
    *format = AAX_eStemFormat_Stereo;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t) override { return AAX_SUCCESS; }
  AAX_Result GetSignalLatency(int32_t* samples) override
  {
    *samples = 0;
    return AAX_SUCCESS;
  }
};

struct Instance {
  Instance()
  {
    drix = CreateInstance(iplug::InstanceInfo{});
    effect = static_cast<AAX_CEffectParameters*>(drix);
    effect->AddRef();
    effect->Initialize(&controller, nullptr);  // no automation: set requests apply at once
  }
  FuzzController controller;
  DRIX* drix = nullptr;
  AAX_CEffectParameters* effect = nullptr;
};

Instance& TheInstance()
{
  static Instance instance;  // lives for the whole run: construction is the expensive part
  return instance;
}

void Require(bool condition)
{
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0 || size > 4096) return 0;
  Instance& instance = TheInstance();
  const uint8_t control = data[0];
  const size_t length = size - 1;

  // an exact-size heap copy, so that any read past the data is caught
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[length == 0 ? 1 : length]);
  if (length > 0) std::memcpy(bytes.get(), data + 1, length);
  const int32_t claimed = static_cast<int32_t>(length) + ((control & 1) ? (control >> 1) * 8 : 0);
  AAX_SPlugInChunk chunk{claimed, kChunkID, length == 0 ? nullptr : bytes.get()};

  int32_t equal = -1;
  Require(instance.effect->CompareActiveChunk(&chunk, static_cast<uint32_t>(length), &equal) == AAX_SUCCESS);
  Require(equal == 0 || equal == 1);
  Require(instance.effect->SetChunk(kChunkID, &chunk, static_cast<uint32_t>(length)) == AAX_SUCCESS);
  Require(instance.effect->CompareActiveChunk(&chunk, static_cast<uint32_t>(length), &equal) == AAX_SUCCESS);

  for (int i = 0; i < kNumParams; ++i) {
    const iplug::IParam& param = *instance.drix->GetParam(i);
    const double value = param.Value();
    Require(value >= param.GetMin() && value <= param.GetMax());  // also false for a value that is not a number
  }

  // the state written afterwards is a whole record again
  uint8_t record[100];
  AAX_SPlugInChunk out{0, 0, record};
  Require(instance.effect->GetChunk(kChunkID, &out, sizeof record) == AAX_SUCCESS);
  Require(out.fSize == static_cast<int32_t>(sizeof record));
  return 0;
}
