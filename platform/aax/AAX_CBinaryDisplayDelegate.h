/*
 * Null texts become empty strings, and output picks the on text for any value other than false
 * before any length limit is applied.
 */
#pragma once
// Two state texts, one for the off state (false, 0) and one for the on state. Reading back takes either text, or
// the numbers 0 and 1.

#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_NumberText.h"

template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T> {
public:
  AAX_CBinaryDisplayDelegate(const char* offText, const char* onText)
    : mOffText(offText ? offText : ""), mOnText(onText ? onText : "")
  {
  }

  AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }

  bool ValueToString(T value, std::string* text) const override
  {
    if (!text) return false;
    *text = value != static_cast<T>(false) ? mOnText : mOffText;
    return true;
  }

  bool ValueToString(T value, int32_t maxNumChars, std::string* text) const override
  {
    if (!ValueToString(value, text)) return false;
    *text = AAX::LimitLength(*text, maxNumChars);
    return true;
  }

  bool StringToValue(const std::string& text, T* value) const override
  {
    bool on = false;
    double number = 0.0;
    // Texts are matched exactly and the on text is tried first, so two equal texts, such as two
    // null ones, always read back as on.
    if (text == mOnText) {
      on = true;
    } else if (text == mOffText) {
      on = false;
    } else if (AAX::ParseNumber(text, &number) && (number == 0.0 || number == 1.0)) {
      on = number == 1.0;
    } else {
      return false;
    }
    // With a null value the call only reports whether the text would read back.
    if (value) *value = static_cast<T>(on);
    return true;
  }

private:
  std::string mOffText;
  std::string mOnText;
};
