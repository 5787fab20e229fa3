#include "platform/iplug/IParam.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace iplug {

static_assert(std::atomic<double>::is_always_lock_free, "parameter values are exchanged without a lock");

namespace {

constexpr int kMaxDisplayPrecision = 6;

void CopyField(char (&field)[IParam::kNameLength], const char* text)
{
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, IParam::kNameLength - 1);  // at most 31 characters, always terminated
}

// "%.*f" in the classic locale: to_chars with a precision formats as printf does in the "C" locale,
// whatever locale the process runs in.
std::string FormatFixed(double value, int decimals)
{
  char text[400];  // the longest double in fixed notation has 309 integer digits
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

}  // namespace

IParam::IParam() = default;

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const ShapeLinear& shape, EParamUnit unit)
{
  (void)shape;
  (void)unit;
  if (mType == kTypeNone) mType = kTypeDouble;
  CopyField(mName, name);
  CopyField(mLabel, label);
  CopyField(mGroup, group);
  mMin = minVal;
  mStep = step;
  mDefault = defaultVal;  // kept as declared, even outside the range
  // a range never narrower than one step
  mMax = std::max(maxVal, minVal + step);
  mFlags = flags;

  // decimals shown: how many times the step must be scaled by 10 to become whole
  mDisplayPrecision = 0;
  for (double s = step; mDisplayPrecision < kMaxDisplayPrecision && s != std::floor(s); s *= 10.0) ++mDisplayPrecision;

  mValue.store(Constrain(defaultVal), std::memory_order_relaxed);
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  if (mType == kTypeNone) mType = kTypeInt;
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group);
}

double IParam::Constrain(double value) const
{
  if (std::isnan(value)) {
    // a value that is not a number never reaches the processing: the default takes its place
    value = std::isnan(mDefault) ? mMin : mDefault;
  }
  if (GetStepped() && mStep > 0.0)
    value = std::round(value / mStep) * mStep + 0.0;  // nearest multiple, halves away from zero; -0 becomes 0
  if (value < mMin) value = mMin;
  if (value > mMax) value = mMax;
  return value;
}

double IParam::ToNormalized(double value) const
{
  const double n = (Constrain(value) - mMin) / (mMax - mMin);
  return n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n);
}

double IParam::FromNormalized(double normalized) const { return Constrain(mMin + normalized * (mMax - mMin)); }

std::string IParam::GetDisplay(double value, bool withLabel) const
{
  if (value == 0.0) value = 0.0;  // -0 prints as 0
  std::string text;
  if (!std::isfinite(value)) {
    text = std::isnan(value) ? "nan" : (value > 0.0 ? "inf" : "-inf");
  } else if (mDisplayPrecision > 0) {
    text = FormatFixed(value, mDisplayPrecision);
  } else {
    const double rounded = std::round(value);
    // "%d" of the rounded value; beyond int the nearest int end is shown
    constexpr double kIntMax = std::numeric_limits<int>::max();
    constexpr double kIntMin = std::numeric_limits<int>::min();
    const int whole = rounded >= kIntMax   ? std::numeric_limits<int>::max()
                      : rounded <= kIntMin ? std::numeric_limits<int>::min()
                                           : static_cast<int>(rounded);
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, whole);
    text.assign(digits, result.ptr);
  }
  if (withLabel && mLabel[0] != '\0') {
    text += ' ';
    text += mLabel;
  }
  return text;
}

}  // namespace iplug
