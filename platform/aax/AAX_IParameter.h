#pragma once
// One host parameter as the plug-in side keeps it, whatever its value type: identifier, name, type, steps,
// automatable flag, value and the conversions between normalised values, real values and value texts.

#include <cstdint>
#include <string>

#include "platform/aax/AAX_HostInterfaces.h"

class AAX_IParameter {
public:
  virtual ~AAX_IParameter() = default;

  // any thread, the declaration (fixed once the parameter is added to an effect, but for type and steps,
  // which are set while the effect is being set up)
  virtual const char* Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;
  virtual uint32_t GetNumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(uint32_t steps) = 0;
  virtual bool Automatable() const = 0;

  // any thread; one atomic read
  virtual double GetNormalizedValue() const = 0;
  // the real value, as a double (a bool reads 0 or 1)
  virtual double GetValueAsDouble() const = 0;
  virtual double GetDefaultNormalizedValue() const = 0;
  // host thread: the host's value (clamped to 0 .. 1), stored at once
  virtual void UpdateNormalizedValue(double normalizedValue) = 0;
  // host or editor thread: the plug-in's wish. With an automation delegate and an automatable parameter it goes
  // to the host as a set request (and comes back through the host parameter update); otherwise it is stored.
  virtual void SetNormalizedValue(double normalizedValue) = 0;
  // host or editor thread: a gesture around set requests, posted to the automation delegate when there is one
  virtual void Touch() = 0;
  virtual void Release() = 0;

  // any thread; through the taper
  virtual double RealValueFromNormalized(double normalizedValue) const = 0;
  virtual double NormalizedFromRealValue(double realValue) const = 0;
  // any thread; through the display delegate (maxNumChars < 1: no limit)
  virtual bool GetValueString(int32_t maxNumChars, std::string* text) const = 0;
  virtual bool GetStringFromNormalized(double normalizedValue, int32_t maxNumChars, std::string* text) const = 0;
  virtual bool GetNormalizedFromString(const std::string& text, double* normalizedValue) const = 0;

  // host thread (initialisation): where set requests and gestures go; null for none
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automation) = 0;
};
