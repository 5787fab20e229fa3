#include "dsp/StereoSection.h"

#include <gtest/gtest.h>

#include <random>

#include "dsp/Biquad.h"
#include "tests/dsp/LiteralDsp.h"

namespace {

namespace literal = drixtest::literal;

// The pair against two sections stepped apart, through each of its steps (a host-rate input, a single-precision
// input, a zero), for the designs the equaliser and the DC blocker use, a section's state stored back included.
TEST(StereoSection, EachLaneIsItsSectionSteppedApart)
{
  struct Design {
    int type;
    double Fc, Q, gainDb;
  };
  const Design designs[] = {
      {Biquad::kBandPass, 500.0 / 48000.0, 0.001, 0.0},     {Biquad::kLowShelf, 25.0 / 48000.0, 0.305, 9.0},
      {Biquad::kPeak, 1500.0 / 96000.0, 0.707, -6.5},       {Biquad::kHighShelf, 10000.0 / 96000.0, 0.305, 15.0},
      {Biquad::kHighShelf, 5000.0 / 44100.0, 0.305, -15.0},
  };
  std::mt19937_64 rng(0x5ec7);
  std::uniform_real_distribution<double> amp(-2.0, 2.0);
  for (const Design& d : designs) {
    Biquad left, right, pairedLeft, pairedRight;
    left.configure(d.type, d.Fc, d.Q, d.gainDb);
    right.configure(d.type, d.Fc, d.Q, -d.gainDb);
    pairedLeft = left;
    pairedRight = right;
    drix::StereoSection pair;
    pair.Load(pairedLeft, pairedRight);
    for (int i = 0; i < 20000; ++i) {
      double xL = amp(rng), xR = amp(rng);
      if (i % 997 == 0) xL = 1e30;  // the largest input the chain lets through
      drix::Double2 y;
      double expectedL, expectedR;
      switch (i % 3) {
        case 0:
          y = pair.Step(drix::Double2{xL, xR});
          expectedL = left.step(static_cast<float>(xL));
          expectedR = right.step(static_cast<float>(xR));
          break;
        case 1: {
          const float fL = static_cast<float>(xL), fR = static_cast<float>(xR);
          y = pair.StepFloat(drix::Double2{fL, fR});
          expectedL = left.step(fL);
          expectedR = right.step(fR);
          break;
        }
        default:
          y = pair.StepZero();
          expectedL = left.step(0.0f);
          expectedR = right.step(0.0f);
      }
      ASSERT_TRUE(literal::sameDouble(y[0], expectedL)) << d.type << " sample " << i;
      ASSERT_TRUE(literal::sameDouble(y[1], expectedR)) << d.type << " sample " << i;
      if (i % 5000 == 4999) {  // the state round trip between blocks
        pair.Store(pairedLeft, pairedRight);
        pair.Load(pairedLeft, pairedRight);
      }
    }
    pair.Store(pairedLeft, pairedRight);
    EXPECT_TRUE(literal::sameDouble(pairedLeft.z1, left.z1) && literal::sameDouble(pairedLeft.z2, left.z2));
    EXPECT_TRUE(literal::sameDouble(pairedRight.z1, right.z1) && literal::sameDouble(pairedRight.z2, right.z2));
  }
}

}  // namespace
