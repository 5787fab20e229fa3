/*
 * Runs a program in a forked child with its standard streams redirected to files, and can wait for
 * it and read those files back into a ProcessResult. RunProcess keeps the two output files in a
 * TemporaryFolder, which mkdtemp creates and whose destructor removes it with its contents.
 * StartProcess can also be used alone, leaving the wait to the caller. Small helpers read and
 * write whole files as bytes and split text into lines.
 */
#include "tests/host/Subprocess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace drixtest {

int StartProcess(const std::vector<std::string>& command, const std::string& outPath, const std::string& errPath,
                 const std::string& inPath)
{
  // The pointers borrow command's strings, which stay alive through execv in the child; execv
  // wants the list ended by a null pointer.
  std::vector<char*> argv;
  for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  // In the child, a file that cannot be opened ends it with 126 and an execv that returns ends it
  // with 127, so a caller can tell these from the program's own status; _exit skips the exit
  // handlers and stream buffers copied by fork.
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open(inPath.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& inPath)
{
  TemporaryFolder folder;
  const std::string outPath = folder / "stdout";
  const std::string errPath = folder / "stderr";
  const pid_t child = StartProcess(command, outPath, errPath, inPath);
  int status = 0;
  // Retried while it fails, as when a signal interrupts the wait.
  while (waitpid(child, &status, 0) < 0) {}
  ProcessResult result;
  // A normal exit gives its status, a signal its negated number: a child ended by SIGKILL (9)
  // reports -9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  result.out = ReadFileBytes(outPath);
  result.err = ReadFileBytes(errPath);
  return result;
}

TemporaryFolder::TemporaryFolder()
{
  // mkdtemp replaces the six X's in place, so it needs a writable copy of the pattern.
  std::string pattern = (std::filesystem::temp_directory_path() / "drix-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  mPath = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left behind.
  std::filesystem::remove_all(mPath, ignored);
}

std::vector<std::string> TemporaryFolder::Entries() const
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(mPath)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator yields entries in no set order, so they are sorted before being compared.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline drops each '\n' and still returns a last line that has none; "a\nb\n" gives two lines,
  // not a third empty one.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string ReadFileBytes(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

}  // namespace drixtest
