// Check 10: every host parameter's value text at 1,000 normalised values reads the same under the classic
// locale and under de_DE.UTF-8 (a full stop as the decimal mark), and asking for them leaves the host's locale
// as the host set it.

#include <clocale>
#include <locale>
#include <map>

#include "tests/host/ModuleSession.h"
#include "tests/validation/ValidationParams.h"

namespace {

using namespace drixtest;

constexpr int kValues = 1000;
constexpr const char* kGermanLocale = "de_DE.UTF-8";

using TextTable = std::map<std::string, std::vector<std::string>>;  // id -> text at each value

TextTable AllTexts(drixhost::PluginInstance& instance)
{
  TextTable table;
  for (const auto& parameter : instance.Parameters()) {
    auto& texts = table[parameter.id];
    for (int i = 0; i < kValues; ++i) {
      char text[256] = {};
      const double normalized = static_cast<double>(i) / (kValues - 1);
      EXPECT_EQ(instance.Effect().GetParameterStringFromValue(parameter.id.c_str(), normalized, 0, text, sizeof text),
                AAX_SUCCESS);
      texts.emplace_back(text);
    }
  }
  return table;
}

// The process's C and C++ locales, set for the scope and put back after it.
class ScopedLocale {
public:
  explicit ScopedLocale(const char* name) : mPreviousC(std::setlocale(LC_ALL, nullptr)), mPreviousCpp(std::locale())
  {
    mAvailable = std::setlocale(LC_ALL, name) != nullptr;
    if (mAvailable) std::locale::global(std::locale(name));
  }
  ~ScopedLocale()
  {
    std::setlocale(LC_ALL, mPreviousC.c_str());
    std::locale::global(mPreviousCpp);
  }
  bool Available() const { return mAvailable; }

private:
  std::string mPreviousC;
  std::locale mPreviousCpp;
  bool mAvailable = false;
};

using ParameterTexts = ModuleTest;

TEST_P(ParameterTexts, SameUnderClassicAndGermanLocaleHostLocaleUntouched)
{
  ModuleSession session(UnderTest().path);
  auto instance = session.NewInstance(2, 48000.0);
  TextTable classic;
  {
    ScopedLocale locale("C");
    classic = AllTexts(*instance);
  }
  ScopedLocale german(kGermanLocale);
  if (!german.Available()) GTEST_SKIP() << kGermanLocale << " is not generated (scripts/install-deps makes it)";
  const std::string hostC = std::setlocale(LC_ALL, nullptr);
  const std::string hostCpp = std::locale().name();
  const TextTable underGerman = AllTexts(*instance);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), hostC) << "the module changed the C locale";
  EXPECT_EQ(std::locale().name(), hostCpp) << "the module changed the global C++ locale";

  for (const auto& [id, texts] : classic) {
    const auto& other = underGerman.at(id);
    for (int i = 0; i < kValues; ++i) {
      EXPECT_EQ(texts[static_cast<size_t>(i)], other[static_cast<size_t>(i)])
          << "parameter " << id << " at normalised " << static_cast<double>(i) / (kValues - 1);
      EXPECT_EQ(other[static_cast<size_t>(i)].find(','), std::string::npos) << "a comma as decimal mark";
      if (HasFailure()) return;
    }
  }
}

DRIX_VALIDATE_EVERY_MODULE(ParameterTexts);

}  // namespace
