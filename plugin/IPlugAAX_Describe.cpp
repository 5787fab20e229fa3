/*
 * Builds the host's description of the plug-in. It makes one effect descriptor and adds its names,
 * its category, one setup per parsed channel configuration and the two create procedures. It then
 * adds the effect to the collection under the bundle ID and sets the package's maker name and
 * version. Every descriptor call's result is ORed into one code, and the effect is added only
 * while that code is still success. The constants here repeat values of the configuration record,
 * so the two must be changed together.
 */
#include "plugin/IPlugAAX_Describe.h"

#include <iterator>
#include <string>

#include "platform/aax/AAX_Exports.h"
#include "platform/aax/AAX_VHostServices.h"
#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"
#include "platform/iplug/AAX_CIPlugParameters.h"
#include "plugin/Factory.h"

namespace {

// The description's own copies of the configuration record's values; the two must agree.
constexpr const char* kEffectNames = "DRIX";  // pieces separated by "\n"
constexpr uint32_t kCategory = AAX_ePlugInCategory_EQ;
constexpr const char* kChannelIO = "1-1 2-2";
constexpr AAX_CTypeID kNativeTypeIDs[] = {AAX_FourCC("IEF1"), AAX_FourCC("IEF2")};
constexpr AAX_CTypeID kAudioSuiteTypeIDs[] = {AAX_FourCC("IEA1"), AAX_FourCC("IEA2")};
constexpr AAX_CTypeID kManufacturerID = AAX_FourCC("Qmsh");
constexpr AAX_CTypeID kProductID = AAX_FourCC("DRX1");
constexpr const char* kBundleID = "com.Quillmarsh.aax.DRIX";  // prefix, maker, middle part, product
constexpr const char* kManufacturerName = "Quill Marsh";
constexpr uint32_t kPackageVersion = 0x00040000;  // 4.0.0
constexpr const char* kMIDINodeName = "DRIX Midi";

// A failed condition goes to the host's assertion service; the description carries on.
#define DRIX_DESCRIBE_ASSERT(condition)                                                                        \
  do {                                                                                                         \
    if (!(condition))                                                                                          \
      AAX_VHostServices::HandleAssertFailure("IPlugAAX_Describe", __LINE__, #condition, AAX_eAssertFlags_Log); \
  } while (false)

int32_t StemFormat(int channels)
{
  // Any count other than 1 or 2, including the 0 passed for a configuration without that bus, maps
  // to no stem format.
  switch (channels) {
    case 1: return AAX_eStemFormat_Mono;
    case 2: return AAX_eStemFormat_Stereo;
    default: return AAX_eStemFormat_None;
  }
}

// Adapts the factory to the host's procedure signature; the effect-parameters pointer converts to
// IACFUnknown*, and null passes through when creation failed.
IACFUnknown* AAX_CALLBACK CreateEffectParametersProc() { return CreateEffectParameters(); }

}  // namespace

void FillSetupInfo(const iplug::IOConfig& config, AAX_CTypeID nativeTypeID, AAX_CTypeID audioSuiteTypeID,
                   iplug::AAX_SIPlugSetupInfo& setupInfo)
{
  setupInfo.mInputStemFormat = StemFormat(config.NInputBuses() > 0 ? config.inputBuses[0] : 0);
  setupInfo.mOutputStemFormat = StemFormat(config.NOutputBuses() > 0 ? config.outputBuses[0] : 0);
  // Every output bus after the first counts as an auxiliary stem; for example, one output bus
  // gives 0.
  setupInfo.mNumAuxOutputStems = config.NOutputBuses() - 1;
  setupInfo.mManufacturerID = kManufacturerID;
  setupInfo.mProductID = kProductID;
  setupInfo.mNativeTypeID = nativeTypeID;
  setupInfo.mAudioSuiteTypeID = audioSuiteTypeID;
  setupInfo.mCanBypass = true;
  setupInfo.mNeedsInputMIDI = false;
  setupInfo.mInputMIDINodeName = kMIDINodeName;
  setupInfo.mInputMIDIChannelMask = 0x0001;
  setupInfo.mNeedsOutputMIDI = false;
  setupInfo.mOutputMIDINodeName = kMIDINodeName;
  setupInfo.mOutputMIDIChannelMask = 0x0001;
  setupInfo.mNeedsTransport = true;
  setupInfo.mLatency = 0;
}

AAX_Result DescribeEffect(AAX_VCollection& collection)
{
  AAX_VEffectDescriptor* effect = collection.NewDescriptor();
  if (!effect) return AAX_ERROR_NULL_OBJECT;
  AAX_Result err = AAX_SUCCESS;

  const std::string names = kEffectNames;
  // Splits the names at "\n": for "A\nB", piece "A" is taken with end 1, then start becomes 2 and
  // piece "B" is taken with end npos, which stops the loop. An empty piece, as from an empty
  // string or a trailing "\n", stops it early. Each piece is both an effect name and a package
  // name.
  for (size_t start = 0; start <= names.size();) {
    const size_t end = names.find('\n', start);
    const std::string piece = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (piece.empty()) break;
    err |= effect->AddName(piece.c_str());
    collection.AddPackageName(piece.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }

  err |= effect->AddCategory(kCategory);

  iplug::ChannelIOInfo channelIO;
  const int nConfigs = iplug::ParseChannelIO(kChannelIO, channelIO);
  // every configuration has at most one input bus, so each gets a setup of its own
  for (int i = 0; i < nConfigs && i < static_cast<int>(std::size(kNativeTypeIDs)); ++i) {
    iplug::AAX_SIPlugSetupInfo setupInfo;
    FillSetupInfo(channelIO.configs[static_cast<size_t>(i)], kNativeTypeIDs[i], kAudioSuiteTypeIDs[i], setupInfo);
    err |= iplug::AAX_CIPlugParameters::StaticDescribe(*effect, setupInfo);
    // The failure is only logged, and because err accumulates, every later setup asserts again
    // once one call has failed.
    DRIX_DESCRIBE_ASSERT(err == AAX_SUCCESS);
  }

  err |= effect->AddProcPtr(&CreateEffectParametersProc, AAX_eProcID_CreateEffectParameters);
  err |= effect->AddProcPtr(&AAX_CEffectGUI_IPLUG::Create, AAX_eProcID_CreateEffectGUI);

  // On an earlier failure the descriptor is not added, and err keeps the ORed code.
  if (err == AAX_SUCCESS) err = collection.AddEffect(kBundleID, effect);
  DRIX_DESCRIBE_ASSERT(err == AAX_SUCCESS);

  // These run even when adding the effect failed.
  collection.SetManufacturerName(kManufacturerName);
  collection.SetPackageVersion(kPackageVersion);
  return err;
}

// The host's entry point; it only forwards to DescribeEffect.
AAX_Result GetEffectDescriptions(AAX_VCollection& collection) { return DescribeEffect(collection); }
