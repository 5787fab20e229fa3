#pragma once
// DRIX's description to the host: one effect with a mono and a stereo setup and its two create procedures.

#include "platform/aax/AAX_VCollection.h"
#include "platform/iplug/AAX_SIPlugSetupInfo.h"
#include "platform/iplug/ChannelIO.h"

// host thread, once per registration. AAX_ERROR_NULL_OBJECT when the collection gives no descriptor; otherwise
// the OR of the failing calls' codes (0 when every call succeeded). A failing call inside a setup's describe
// throws AAX::Exception::ResultError.
AAX_Result DescribeEffect(AAX_VCollection& collection);

// Fills setupInfo, already holding the framework's defaults, for one channel configuration.
void FillSetupInfo(const iplug::IOConfig& config, AAX_CTypeID nativeTypeID, AAX_CTypeID audioSuiteTypeID,
                   iplug::AAX_SIPlugSetupInfo& setupInfo);
