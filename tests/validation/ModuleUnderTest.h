#pragma once
// What the suite knows about each module it validates: where it is, which parameters are its switches, the
// settings that put every section in, which parameters raise the output, and the largest output its gains allow.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/ModuleSession.h"

namespace drixtest {

struct ModuleUnderTest {
  std::string name;  // used in case names: letters and digits only
  std::string path;
  bool isDrix = false;
  bool cleansHostileInput = false;    // promises finite output after NaN or infinite input
  std::vector<std::string> switches;  // discrete 0/1 parameters whose combinations the suite walks
  Settings everySectionIn;            // every section switched in, oversampling on
  // the parameters that raise the output when at their largest value: the gains, and the switches that put a
  // section in
  std::vector<std::string> boosts;
  // The largest |output| the settings allow for an input whose peak is inputPeak.
  std::function<double(const Settings&, double inputPeak)> outputBound;
  // How far a change of settings while audio runs may lift the output above that bound for a while.
  double changeTransientFactor = 1.0;
};

// gtest prints a module by its name
inline void PrintTo(const ModuleUnderTest& module, std::ostream* out) { *out << module.name; }

// The fixture, then DRIX.
const std::vector<ModuleUnderTest>& ModulesUnderTest();
const ModuleUnderTest* FindModule(const std::string& name);

// module.boosts, each at the largest value of its range in the instance's host parameter list; throws on a name
// the list lacks
Settings EveryBoostAtMaximum(drixhost::PluginInstance& instance, const ModuleUnderTest& module);

// Every combination of the module's switches, each merged over base.
std::vector<Settings> SwitchCombinations(const ModuleUnderTest& module, const Settings& base = {});
std::string Describe(const Settings& settings);

// The seed of every randomised case: DRIX_VALIDATION_SEED from the environment, or a fixed value.
uint32_t Seed();

// Sanitizer builds run strided subsets of the largest tables.
constexpr bool kSanitized =
#ifdef DRIX_VALIDATION_SANITIZED
    true;
#else
    false;
#endif

}  // namespace drixtest
