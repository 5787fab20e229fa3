#pragma once
// A host parameter whose real value is a T (double, int, bool), converted through a taper delegate and shown
// through a display delegate; both are copied (Clone) at construction. The value is one atomic T, so any thread
// may read it while the host thread stores it.

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/aax/AAX_Boundary.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T>
class AAX_CParameter : public AAX_IParameter {
public:
  // Continuous with 128 steps until SetType / SetNumberOfSteps say otherwise. The value starts at the default,
  // constrained by the taper.
  AAX_CParameter(const char* identifier, const char* name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                 const AAX_IDisplayDelegate<T>& display, bool automatable)
    : mIdentifier(identifier ? identifier : ""), mName(name ? name : ""), mDefaultValue(defaultValue),
      mTaper(taper.Clone()), mDisplay(display.Clone()), mAutomatable(automatable),
      mValue(mTaper->ConstrainRealValue(defaultValue))
  {
  }
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;

  const char* Identifier() const override { return mIdentifier.c_str(); }
  const char* Name() const override { return mName.c_str(); }
  AAX_EParameterType GetType() const override { return mType; }
  void SetType(AAX_EParameterType type) override { mType = type; }
  uint32_t GetNumberOfSteps() const override { return mNumSteps; }
  void SetNumberOfSteps(uint32_t steps) override { mNumSteps = steps; }
  bool Automatable() const override { return mAutomatable; }

  // any thread
  T GetValue() const { return mValue.load(std::memory_order_relaxed); }
  T GetDefaultValue() const { return mDefaultValue; }
  const AAX_ITaperDelegate<T>& Taper() const { return *mTaper; }
  const AAX_IDisplayDelegate<T>& Display() const { return *mDisplay; }

  double GetNormalizedValue() const override { return mTaper->RealToNormalized(GetValue()); }
  double GetValueAsDouble() const override { return static_cast<double>(GetValue()); }
  double GetDefaultNormalizedValue() const override { return mTaper->RealToNormalized(mDefaultValue); }

  void UpdateNormalizedValue(double normalizedValue) override
  {
    mValue.store(mTaper->NormalizedToReal(normalizedValue), std::memory_order_relaxed);
  }

  void SetNormalizedValue(double normalizedValue) override
  {
    AAX_IAutomationDelegate* automation = mAutomation.load(std::memory_order_acquire);
    if (automation && mAutomatable) {
      automation->PostSetValueRequest(Identifier(), AAX::ClampNormalized(normalizedValue));
    } else {
      UpdateNormalizedValue(normalizedValue);
    }
  }
  // host or editor thread; the set path in real units
  void SetValue(T value) { SetNormalizedValue(mTaper->RealToNormalized(value)); }

  void Touch() override
  {
    if (AAX_IAutomationDelegate* automation = mAutomation.load(std::memory_order_acquire)) {
      automation->PostTouchRequest(Identifier());
    }
  }
  void Release() override
  {
    if (AAX_IAutomationDelegate* automation = mAutomation.load(std::memory_order_acquire)) {
      automation->PostReleaseRequest(Identifier());
    }
  }

  double RealValueFromNormalized(double normalizedValue) const override
  {
    return static_cast<double>(mTaper->NormalizedToReal(normalizedValue));
  }
  double NormalizedFromRealValue(double realValue) const override
  {
    return mTaper->RealToNormalized(RealFromDouble(realValue));
  }

  bool GetValueString(int32_t maxNumChars, std::string* text) const override
  {
    return mDisplay->ValueToString(GetValue(), maxNumChars, text);
  }
  bool GetStringFromNormalized(double normalizedValue, int32_t maxNumChars, std::string* text) const override
  {
    return mDisplay->ValueToString(mTaper->NormalizedToReal(normalizedValue), maxNumChars, text);
  }
  bool GetNormalizedFromString(const std::string& text, double* normalizedValue) const override
  {
    T value{};
    if (!mDisplay->StringToValue(text, &value)) return false;
    if (normalizedValue) *normalizedValue = mTaper->RealToNormalized(value);
    return true;
  }

  void SetAutomationDelegate(AAX_IAutomationDelegate* automation) override
  {
    mAutomation.store(automation, std::memory_order_release);
  }

private:
  // A real value given as a double, kept within the taper's range before it becomes a T, so that the
  // conversion is always defined.
  T RealFromDouble(double realValue) const
  {
    const double minimum = static_cast<double>(mTaper->GetMinimumValue());
    const double maximum = static_cast<double>(mTaper->GetMaximumValue());
    if (std::isnan(realValue) || realValue < minimum) realValue = minimum;
    if (realValue > maximum) realValue = maximum;
    if constexpr (std::is_same_v<T, bool>) {
      return realValue >= 0.5;
    } else if constexpr (std::is_integral_v<T>) {
      // halves away from zero, as the framework's parameters round; floor(v + 0.5) would carry a value one ulp
      // below a half up to the next step, since the addition itself rounds
      return static_cast<T>(std::round(realValue));
    } else {
      return static_cast<T>(realValue);
    }
  }

  std::string mIdentifier;
  std::string mName;
  T mDefaultValue;
  std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
  std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
  bool mAutomatable;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
  uint32_t mNumSteps = 128;
  std::atomic<T> mValue;
  std::atomic<AAX_IAutomationDelegate*> mAutomation{nullptr};
};
