// What an interrupt says of each output and leaves behind, at each moment of an output's life: while its temporary
// is being written, in the moment after the temporary was renamed into place, and after the commit.
#include "host/io/InterruptCleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "host/io/OutputFile.h"
#include "tests/host/SystemCallHooks.h"
#include "tests/host/Subprocess.h"

namespace {

using drixhost::InterruptCleanup;
using drixhost::OutputFile;
using drixtest::HookedCall;
using drixtest::Moment;
using drixtest::TemporaryFolder;

struct Ending {
  int status = -1;
  std::string err;
};

// Runs work in a child process, then sends it SIGTERM; the child's exit status and what it wrote to stderr.
Ending InterruptedAfter(const std::function<void()>& work)
{
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    work();
    raise(SIGTERM);
    _exit(99);  // the handler did not end the process
  }
  close(pipeEnds[1]);
  Ending ending;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    ending.err.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return ending;
}

TEST(InterruptCleanup, TheLineTellsWhetherTheTemporaryWasStillThere)
{
  const struct {
    const char* name;
    bool renamed;  // the temporary was renamed into place just before the interrupt
    bool fateOnceRenamed;
    const char* line;
  } cases[] = {
      {"while writing", false, true, "drix-host: interrupted; out.wav was left as it was\n"},
      {"just after the rename", true, true, "drix-host: interrupted; out.wav was written\n"},
      {"while writing, no second fate", false, false, "drix-host: interrupted; out.wav was left as it was\n"},
      {"gone, no second fate", true, false, "drix-host: interrupted; out.wav was left as it was\n"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    const std::string temporary = folder / ".out.wav.123456";
    const std::string output = folder / "out.wav";
    drixtest::WriteFileBytes(output, "old");
    const Ending ending = InterruptedAfter([&] {
      auto* cleanup = new InterruptCleanup("out.wav was left as it was");  // kept: the interrupt comes while it lives
      cleanup->SetTemporary(temporary);
      drixtest::WriteFileBytes(temporary, "new");
      if (c.fateOnceRenamed) cleanup->SetFateOnceRenamed("out.wav was written");
      if (c.renamed) std::rename(temporary.c_str(), output.c_str());
    });
    EXPECT_EQ(ending.status, 128 + SIGTERM) << c.name;
    EXPECT_EQ(ending.err, c.line) << c.name;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"}) << c.name;  // no temporary left
    EXPECT_EQ(drixtest::ReadFileBytes(output), c.renamed ? "new" : "old") << c.name;
  }
}

TEST(InterruptCleanup, AfterTheCommitTheOutputIsSaidToBeWritten)
{
  for (const bool existing : {false, true}) {
    TemporaryFolder folder;
    const std::string path = folder / "out.wav";
    if (existing) drixtest::WriteFileBytes(path, "old");
    const Ending ending = InterruptedAfter([&] {
      auto* out = new OutputFile(path);
      out->Write("new", 3);
      out->Commit();
    });
    EXPECT_EQ(ending.status, 128 + SIGTERM);
    EXPECT_EQ(ending.err, "drix-host: interrupted; " + path + " was written\n");
    EXPECT_EQ(drixtest::ReadFileBytes(path), "new");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
  }
}

// A signal at the very moment of a step in an output's life: the line says what the step left, and the step
// leaves nothing stray.
TEST(InterruptCleanup, ASignalWithinAStepTellsWhatTheStepLeft)
{
  const struct {
    const char* name;
    bool existing;
    HookedCall call;  // where the signal comes
    Moment moment;
    bool commit;  // else the output is dropped, as after a failed render
    const char* fate;
    const char* content;  // nullptr: no output
  } cases[] = {
      {"just as a dropped output's temporary is removed", true, HookedCall::Unlink, Moment::After, false,
       " was left as it was", "old"},
      {"just as a dropped new output's temporary is removed", false, HookedCall::Unlink, Moment::After, false,
       " was not written", nullptr},
      {"as the commit renames", true, HookedCall::Rename, Moment::Before, true, " was written", "new"},
      {"as the commit renames a new output", false, HookedCall::Rename, Moment::Before, true, " was written", "new"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    const std::string path = folder / "out.wav";
    if (c.existing) drixtest::WriteFileBytes(path, "old");
    const Ending ending = InterruptedAfter([&] {
      drixtest::RaiseAtNextCall(c.call, "/.out.wav.", c.moment, SIGTERM);
      OutputFile out(path);
      out.Write("new", 3);
      if (c.commit) out.Commit();
    });
    EXPECT_EQ(ending.status, 128 + SIGTERM) << c.name;
    EXPECT_EQ(ending.err, "drix-host: interrupted; " + path + c.fate + "\n") << c.name;
    EXPECT_EQ(folder.Entries(), c.content ? std::vector<std::string>{"out.wav"} : std::vector<std::string>{})
        << c.name;
    if (c.content) {
      EXPECT_EQ(drixtest::ReadFileBytes(path), c.content) << c.name;
    }
  }
}

TEST(InterruptCleanup, AnInterruptNeverRemovesAFileAnotherProcessMade)
{
  TemporaryFolder folder;
  const std::string path = folder / "out.wav";
  std::string theirs;
  const Ending ending = InterruptedAfter([&] {
    // another process takes the very name of the temporary just before it is made
    drixtest::RaiseAtNextCall(HookedCall::Open, "/.out.wav.", Moment::After, SIGTERM,
                              [](const char* name) { drixtest::WriteFileBytes(name, "theirs"); });
    [[maybe_unused]] auto* out = new OutputFile(path);  // kept: the interrupt comes while it lives
  });
  EXPECT_EQ(ending.status, 128 + SIGTERM);
  EXPECT_EQ(ending.err, "drix-host: interrupted; " + path + " was not written\n");
  const auto entries = folder.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].rfind(".out.wav.", 0), 0u) << entries[0];
  EXPECT_EQ(drixtest::ReadFileBytes(folder / entries[0]), "theirs");
}

// An output that is no regular file: how much of the file it had received when the interrupt came.
TEST(InterruptCleanup, AStreamOrACopySaysHowMuchItReceived)
{
  const struct {
    const char* name;
    bool mayStream;
    bool write;
    bool commit;
    const char* fate;
  } cases[] = {
      {"a stream before its first byte", true, false, false, "received nothing"},
      {"a stream under way", true, true, false, "received only part of the file"},
      {"a stream ended", true, true, true, "received the whole file"},
      {"a copy before its commit", false, true, false, "received nothing"},
      {"a copy done", false, true, true, "received the whole file"},
  };
  for (const auto& c : cases) {
    const Ending ending = InterruptedAfter([&] {
      auto* out = new OutputFile("/dev/null", c.mayStream);  // kept: the interrupt comes while it lives
      if (c.write) out->Write("new", 3);
      if (c.commit) out->Commit();
    });
    EXPECT_EQ(ending.status, 128 + SIGTERM) << c.name;
    EXPECT_EQ(ending.err, std::string("drix-host: interrupted; /dev/null ") + c.fate + "\n") << c.name;
  }
}

}  // namespace
