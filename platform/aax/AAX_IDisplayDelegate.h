#pragma once
// How a parameter's real value reads as text, and back.

#include <cstdint>
#include <string>

template <typename T>
class AAX_IDisplayDelegate {
public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual AAX_IDisplayDelegate* Clone() const = 0;

  // any thread, every operation
  virtual bool ValueToString(T value, std::string* text) const = 0;
  // at most maxNumChars characters (maxNumChars < 1: no limit); a delegate shortens its text as it sees fit
  virtual bool ValueToString(T value, int32_t maxNumChars, std::string* text) const = 0;
  virtual bool StringToValue(const std::string& text, T* value) const = 0;
};
