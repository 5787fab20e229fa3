// SharedLibrary: opened on first use, functions found by name, and a missing library or function reported by
// name instead of ending the program.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/SharedLibrary.h"

namespace {

using drix::SharedLibrary;

TEST(SharedLibrary, AFunctionFoundByNameIsTheLibrarysOwn)
{
  SharedLibrary library("libm.so.6");
  const auto cosine = reinterpret_cast<double (*)(double)>(library.Function("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.5), std::cos(0.5));
  EXPECT_TRUE(library.Load());
  EXPECT_TRUE(library.Error().empty());
}

// what the first call of an editor function throws, and what Load() says, when the library or the function is
// not there
TEST(SharedLibrary, AMissingLibraryOrFunctionIsReportedByName)
{
  const struct {
    const char* fileName;
    const char* function;
    bool opens;
    std::vector<std::string> named;  // in the exception's text
  } cases[] = {
      {"libdrix-no-such-library.so.1", "anything", false, {"libdrix-no-such-library.so.1"}},
      {"libm.so.6", "drix_no_such_function", true, {"libm.so.6", "drix_no_such_function"}},
  };
  for (const auto& c : cases) {
    SharedLibrary library(c.fileName);
    EXPECT_EQ(library.Load(), c.opens) << c.fileName;
    EXPECT_EQ(library.Error().empty(), c.opens) << c.fileName;
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second call gives the same answer, without retrying
      try {
        library.Function(c.function);
        ADD_FAILURE() << c.fileName << " " << c.function << " was found";
      } catch (const std::runtime_error& error) {
        for (const auto& name : c.named)
          EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
      }
    }
  }
}

TEST(SharedLibrary, ThreadsAskingAtOnceOpenItOnce)
{
  SharedLibrary library("libm.so.6");
  std::vector<void*> found(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < found.size(); ++t) threads.emplace_back([&, t] { found[t] = library.Function("sin"); });
  for (auto& thread : threads) thread.join();
  for (void* function : found) EXPECT_EQ(function, found[0]);
  EXPECT_NE(found[0], nullptr);
}

}  // namespace
