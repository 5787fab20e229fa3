#pragma once
// The framework's side of the host's effect-parameters interface: the describe of one algorithm setup with its
// render callback, and the state chunk, which is the plug-in's own record (SaveState / LoadState) under the
// plug-in's unique identifier. The framework's plug-in class (IPlugAAX) derives from it and renders the audio.

#include <cstdint>

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_VEffectDescriptor.h"
#include "platform/iplug/AAX_SIPlugSetupInfo.h"
#include "platform/iplug/IPluginBase.h"

namespace iplug {

// The private data of every setup: where the render callback finds its instance.
struct AAX_SIPlugPrivateData {
  AAX_IEffectParameters* mEffect;
};

class AAX_CIPlugParameters : public AAX_CEffectParameters {
public:
  // plugin: the instance's plug-in base, which outlives this object's use of it
  explicit AAX_CIPlugParameters(IPluginBase& plugin);
  ~AAX_CIPlugParameters() override;

  // host thread, during the registration. Registers one setup (context fields, properties, render callback) and
  // adds it to effect. Every call is checked: a failure throws AAX::Exception::ResultError with its code.
  static AAX_Result StaticDescribe(AAX_VEffectDescriptor& effect, const AAX_SIPlugSetupInfo& setupInfo);

  // The host parameter identifier of a framework parameter index: the decimal text of index + 1.
  static void ParamIDFromIndex(int paramIdx, char (&identifier)[16]);

  // host thread, the chunk operations. One chunk, identified by the plug-in's unique identifier, holding the
  // plug-in's state record. Every operation takes the buffer's real capacity and neither reads nor writes past it.
  // loads the record, hands every loaded value to the host as a set request, shows them in an open editor and
  // counts one change. A short record is applied as far as it goes; the result is still success.
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk, uint32_t capacity) override;
  // equal when every parameter value of the record matches the current one in single precision (the editor
  // fields take no part); a record too short to hold every value is unequal; another identifier is equal.
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, uint32_t capacity, int32_t* isEqual) override;

protected:
  // the chunk's identifier is the plug-in's unique identifier; its bytes are the plug-in's state record
  AAX_CTypeID ActiveChunkID() const override { return ChunkID(); }
  bool WriteActiveChunk(std::vector<uint8_t>& bytes) const override;

  // audio thread; no allocation, no lock. One render call: nChannels (1 or 2) input and output pointers of
  // nFrames samples each (nFrames >= 0); hostBypass while the host's bypass flag is set.
  virtual void RenderAudio(const float* const* inputs, float* const* outputs, int nChannels, int nFrames,
                           bool hostBypass) = 0;

private:
  // audio thread; the render callback of a setup with Channels channels in and out
  template <int Channels>
  static void AAX_CALLBACK RenderCallback(void* const* const* records, int32_t numRecords);

  AAX_CTypeID ChunkID() const { return static_cast<AAX_CTypeID>(mPlugin.GetUniqueID()); }

  IPluginBase& mPlugin;
};

}  // namespace iplug
