#pragma once
// Another display delegate's text followed directly by a unit ("0.00" and "dB" read "0.00dB"). A text that must
// be shorter shortens the number first; when the number no longer fits beside the unit, the unit goes.

#include <memory>
#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_NumberText.h"

template <typename T>
class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T> {
public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const char* unit)
    : mInner(inner.Clone()), mUnit(unit ? unit : "")
  {
  }
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
    : mInner(other.mInner->Clone()), mUnit(other.mUnit)
  {
  }
  AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;

  AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }

  bool ValueToString(T value, std::string* text) const override
  {
    if (!text || !mInner->ValueToString(value, text)) return false;
    *text += mUnit;
    return true;
  }

  bool ValueToString(T value, int32_t maxNumChars, std::string* text) const override
  {
    if (!text) return false;
    const int32_t unitLength = static_cast<int32_t>(mUnit.size());
    if (maxNumChars < 1) return ValueToString(value, text);
    // The unit stays while the number, shortened to the room left beside it, still reads as a number.
    T readBack{};
    if (maxNumChars - unitLength >= 1 && mInner->ValueToString(value, maxNumChars - unitLength, text) &&
        mInner->StringToValue(*text, &readBack)) {
      *text += mUnit;
    } else if (!mInner->ValueToString(value, maxNumChars, text)) {
      return false;
    }
    *text = AAX::LimitLength(*text, maxNumChars);
    return true;
  }

  // The unit at the end of the text is optional.
  bool StringToValue(const std::string& text, T* value) const override
  {
    std::string number = text;
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.pop_back();
    if (!mUnit.empty() && number.size() >= mUnit.size() &&
        number.compare(number.size() - mUnit.size(), mUnit.size(), mUnit) == 0) {
      number.resize(number.size() - mUnit.size());
    }
    return mInner->StringToValue(number, value);
  }

private:
  std::unique_ptr<AAX_IDisplayDelegate<T>> mInner;
  std::string mUnit;
};
