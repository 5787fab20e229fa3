#pragma once
// How a parameter's real values map to the host's normalised 0 .. 1.

template <typename T>
class AAX_ITaperDelegate {
public:
  virtual ~AAX_ITaperDelegate() = default;
  virtual AAX_ITaperDelegate* Clone() const = 0;

  // any thread, every operation
  virtual T GetMinimumValue() const = 0;
  virtual T GetMaximumValue() const = 0;
  // value brought into the taper's range (and onto its grid, where it has one)
  virtual T ConstrainRealValue(T value) const = 0;
  // normalised 0 .. 1 (values outside are clamped; not a number counts as 0) to a constrained real value
  virtual T NormalizedToReal(double normalizedValue) const = 0;
  // a real value, constrained, to normalised 0 .. 1
  virtual double RealToNormalized(T realValue) const = 0;
};
