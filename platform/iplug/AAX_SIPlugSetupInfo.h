#pragma once
// What the framework's describe of one algorithm setup needs to know about it: stem formats, codes, flags and
// nodes. The defaults describe a setup with no MIDI, no meters, no side chain and no hybrid stems.

#include <cstdint>

#include "platform/aax/AAX_Types.h"

namespace iplug {

struct AAX_SIPlugSetupInfo {
  static constexpr int32_t kMaxAdditionalMIDINodes = 15;
  static constexpr int32_t kMaxAuxOutputStems = 32;

  int32_t mInputStemFormat = AAX_eStemFormat_Mono;
  int32_t mOutputStemFormat = AAX_eStemFormat_Mono;
  int32_t mNumAuxOutputStems = 0;
  AAX_CTypeID mManufacturerID = AAX_kNoneTypeID;
  AAX_CTypeID mProductID = AAX_kNoneTypeID;
  AAX_CTypeID mNativeTypeID = AAX_kNoneTypeID;
  AAX_CTypeID mAudioSuiteTypeID = AAX_kNoneTypeID;
  bool mCanBypass = true;
  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0;
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0;
  bool mNeedsTransport = false;
  const char* mTransportNodeName = "Transport";
  int32_t mNumAdditionalInputMIDINodes = 0;
  int32_t mNumMeters = 0;
  int32_t mLatency = 0;
  bool mUsesHostGeneratedGUI = false;  // property 151 when set
  bool mMultiMonoSupport = true;       // property 304 with 0 when cleared
  int32_t mSideChainStemFormat = AAX_eStemFormat_None;
  int32_t mHybridInputStemFormat = AAX_eStemFormat_None;
  int32_t mHybridOutputStemFormat = AAX_eStemFormat_None;
};

}  // namespace iplug
