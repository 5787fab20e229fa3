#pragma once
// Two states: normalised values from 0.5 up are the "on" state (true, 1), those below it the "off" state.

#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T> {
public:
  AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
  T GetMinimumValue() const override { return static_cast<T>(false); }
  T GetMaximumValue() const override { return static_cast<T>(true); }
  T ConstrainRealValue(T value) const override { return static_cast<T>(value != static_cast<T>(false)); }
  T NormalizedToReal(double normalizedValue) const override { return static_cast<T>(normalizedValue >= 0.5); }
  double RealToNormalized(T realValue) const override { return realValue != static_cast<T>(false) ? 1.0 : 0.0; }
};
