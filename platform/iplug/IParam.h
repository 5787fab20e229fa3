#pragma once
// One parameter of the framework: its declaration (kind, name, range, step, label) and its current value.
// The value is one atomically exchanged double, so host, editor and audio threads may read it while another
// thread stores it. Every store is constrained: stepped parameters round to the step, then the range clamps.

#include <atomic>
#include <string>

namespace iplug {

class IParam {
public:
  enum EParamType { kTypeNone, kTypeBool, kTypeInt, kTypeEnum, kTypeDouble };
  enum EFlags { kFlagsNone = 0, kFlagCannotAutomate = 0x1, kFlagStepped = 0x2 };
  enum EParamUnit { kUnitCustom = 0 };
  // Only the linear shape exists in this framework: values map to 0..1 in a straight line.
  struct ShapeLinear {};

  static constexpr int kNameLength = 32;  // name, label and group fields, NUL included

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // constructing thread, before the instance is handed to a host
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const ShapeLinear& shape = ShapeLinear{}, EParamUnit unit = kUnitCustom);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "", int flags = 0,
               const char* group = "");

  // any thread
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  double GetNormalized() const { return ToNormalized(Value()); }
  void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }

  // A value that is not a number becomes the default, constrained.
  double Constrain(double value) const;
  double ToNormalized(double value) const;         // constrained value, linear, clamped to 0..1
  double FromNormalized(double normalized) const;  // min + n (max - min), constrained

  // The editor's value text: "%.*f" with the decimals shown, or "%d" of the rounded value when there are
  // none; zero prints as positive zero. withLabel appends a blank and the label when the label is not empty.
  std::string GetDisplay(double value, bool withLabel) const;
  std::string GetDisplay(bool withLabel = false) const { return GetDisplay(Value(), withLabel); }

  EParamType Type() const { return mType; }
  const char* GetName() const { return mName; }
  const char* GetLabel() const { return mLabel; }
  const char* GetGroup() const { return mGroup; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetDefault() const { return mDefault; }  // as declared, not constrained
  double GetDefaultNormalized() const { return ToNormalized(mDefault); }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }

private:
  EParamType mType = kTypeNone;
  char mName[kNameLength] = {};
  char mLabel[kNameLength] = {};
  char mGroup[kNameLength] = {};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = 0;
  std::atomic<double> mValue{0.0};
};

}  // namespace iplug
