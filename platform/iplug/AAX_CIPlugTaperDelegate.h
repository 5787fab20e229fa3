#pragma once
// The host's taper of a real-valued parameter, converting through the framework's own parameter object, so that
// the host and the framework agree on every normalised value: the same linear mapping, constraining and clamping.

#include "platform/aax/AAX_Boundary.h"
#include "platform/aax/AAX_ITaperDelegate.h"
#include "platform/iplug/IParam.h"

namespace iplug {

template <typename T>
class AAX_CIPlugTaperDelegate : public AAX_ITaperDelegate<T> {
public:
  // param outlives every copy: the framework's parameters live as long as the instance's host parameters
  explicit AAX_CIPlugTaperDelegate(const IParam& param) : mParam(&param) {}

  AAX_CIPlugTaperDelegate* Clone() const override { return new AAX_CIPlugTaperDelegate(*this); }
  // any thread, every operation
  T GetMinimumValue() const override { return static_cast<T>(mParam->GetMin()); }
  T GetMaximumValue() const override { return static_cast<T>(mParam->GetMax()); }
  T ConstrainRealValue(T value) const override { return static_cast<T>(mParam->Constrain(value)); }
  T NormalizedToReal(double normalizedValue) const override
  {
    return static_cast<T>(mParam->FromNormalized(AAX::ClampNormalized(normalizedValue)));
  }
  double RealToNormalized(T realValue) const override { return mParam->ToNormalized(realValue); }

private:
  const IParam* mParam;
};

}  // namespace iplug
