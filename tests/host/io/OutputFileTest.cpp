// The one way drix-host writes a file: what each kind of destination ends up holding, what is refused before any
// work is done, and that nothing is ever left half-written or removed.

#include "host/io/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/protocol/HostError.h"
#include "tests/host/Subprocess.h"
#include "tests/host/SystemCallHooks.h"

namespace {

using drixhost::HostError;
using drixhost::OutputFile;
using drixtest::ReadFileBytes;
using drixtest::TemporaryFolder;
using drixtest::WriteFileBytes;

const std::string kOld = "the file as it was";
const std::string kNew = "the complete new file, written in two parts";
constexpr mode_t kTestUmask = 027;

mode_t ModeOf(const std::string& path)
{
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

// What a container writer does: the header last, after seeking back.
void WriteLikeAContainer(OutputFile& out)
{
  const int fd = out.Descriptor();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 0, SEEK_CUR), 0);
  const std::string tail = kNew.substr(8);
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), 8), static_cast<ssize_t>(tail.size()));
  ASSERT_EQ(pwrite(fd, kNew.data(), 8, 0), 8);
  char check[8];
  ASSERT_EQ(pread(fd, check, sizeof check, 0), 8);  // read back, as libsndfile does
}

// One destination: its preparation, and what must hold once the file was committed. The fixture carries what a
// case needs beyond the folder (a reader thread on a FIFO).
class OutputDestination : public ::testing::Test {
public:
  TemporaryFolder folder;
  std::thread reader;
  std::string received;
  int shellFd = -1;  // a descriptor opened as a shell's redirection would be
  ino_t shellInode = 0;

  void StartReading(const std::string& fifo)
  {
    reader = std::thread([this, fifo] { received = ReadFileBytes(fifo); });
  }
  ~OutputDestination() override
  {
    if (reader.joinable()) reader.join();
  }
};

struct DestinationCase {
  const char* name;
  std::function<std::string(OutputDestination&)> prepare;  // the path handed to OutputFile
  const char* refusal;  // part of the error for a destination refused at once; nullptr when it is written
  std::function<void(OutputDestination&)> checkWritten;
};

const DestinationCase kDestinations[] = {
    {"NewFile", [](auto& t) { return t.folder / "new.wav"; }, nullptr,
     [](auto& t) {
       EXPECT_EQ(ReadFileBytes(t.folder / "new.wav"), kNew);
       EXPECT_EQ(ModeOf(t.folder / "new.wav") & 07777, 0666 & ~kTestUmask);
     }},
    {"ExistingPrivateFile",
     [](auto& t) {
       WriteFileBytes(t.folder / "old.wav", kOld);
       chmod((t.folder / "old.wav").c_str(), 0600);
       return t.folder / "old.wav";
     },
     nullptr,
     [](auto& t) {
       EXPECT_EQ(ReadFileBytes(t.folder / "old.wav"), kNew);
       EXPECT_EQ(ModeOf(t.folder / "old.wav") & 07777, 0600u);
     }},
    {"SymlinkToExistingFile",
     [](auto& t) {
       WriteFileBytes(t.folder / "target.wav", kOld);
       chmod((t.folder / "target.wav").c_str(), 0640);
       EXPECT_EQ(symlink("target.wav", (t.folder / "link.wav").c_str()), 0);
       return t.folder / "link.wav";
     },
     nullptr,
     [](auto& t) {
       EXPECT_TRUE(S_ISLNK(ModeOf(t.folder / "link.wav")));
       EXPECT_EQ(ReadFileBytes(t.folder / "target.wav"), kNew);
       EXPECT_EQ(ModeOf(t.folder / "target.wav") & 07777, 0640u);
     }},
    {"SymlinkToFileYetToBeMade",
     [](auto& t) {
       EXPECT_EQ(symlink("made.wav", (t.folder / "link.wav").c_str()), 0);
       return t.folder / "link.wav";
     },
     nullptr,
     [](auto& t) {
       EXPECT_TRUE(S_ISLNK(ModeOf(t.folder / "link.wav")));
       EXPECT_EQ(ReadFileBytes(t.folder / "made.wav"), kNew);
     }},
    {"Fifo",
     [](auto& t) {
       EXPECT_EQ(mkfifo((t.folder / "fifo").c_str(), 0600), 0);
       t.StartReading(t.folder / "fifo");
       return t.folder / "fifo";
     },
     nullptr,
     [](auto& t) {
       t.reader.join();
       EXPECT_EQ(t.received, kNew);
       EXPECT_TRUE(S_ISFIFO(ModeOf(t.folder / "fifo")));
     }},
    {"CharacterDevice", [](auto&) { return std::string("/dev/null"); }, nullptr,  // through a temporary: it seeks
     [](auto&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }},
    {"DescriptorOpenOnARegularFile",
     [](auto& t) {
       // as `drix-host render in.wav /dev/stdout > out.wav`: the shell's file is written through, not renamed over
       t.shellFd = open((t.folder / "shell.wav").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
       EXPECT_GE(t.shellFd, 0);
       struct stat status {};
       fstat(t.shellFd, &status);
       t.shellInode = status.st_ino;
       return "/dev/fd/" + std::to_string(t.shellFd);
     },
     nullptr,
     [](auto& t) {
       close(t.shellFd);
       struct stat status {};
       stat((t.folder / "shell.wav").c_str(), &status);
       EXPECT_EQ(status.st_ino, t.shellInode);
       EXPECT_EQ(ReadFileBytes(t.folder / "shell.wav"), kNew);
     }},
    {"Folder",
     [](auto& t) {
       mkdir((t.folder / "sub").c_str(), 0755);
       return t.folder / "sub";
     },
     "is a folder", nullptr},
    {"NameEndingInSlash", [](auto& t) { return t.folder / "new/"; }, "ends in '/'", nullptr},
    {"MissingFolder", [](auto& t) { return t.folder / "nowhere/out.wav"; }, "does not exist", nullptr},
    {"FolderThatIsAFile",
     [](auto& t) {
       // unwritable even for root, who may write anywhere else
       WriteFileBytes(t.folder / "plain", kOld);
       return t.folder / "plain/out.wav";
     },
     "is not a folder", nullptr},
    {"EmptyPath", [](auto&) { return std::string(); }, "empty", nullptr},
    {"UnopenedDescriptor", [](auto&) { return std::string("/dev/fd/999"); }, "cannot write /dev/fd/999", nullptr},
};

class OutputDestinations : public OutputDestination, public ::testing::WithParamInterface<DestinationCase> {
protected:
  void SetUp() override { mUmask = umask(kTestUmask); }
  void TearDown() override { umask(mUmask); }

private:
  mode_t mUmask = 0;
};

TEST_P(OutputDestinations, WrittenCompleteOrRefusedAtOnce)
{
  const DestinationCase& c = GetParam();
  const std::string path = c.prepare(*this);
  const auto before = folder.Entries();
  if (c.refusal) {
    try {
      OutputFile out(path);
      FAIL() << "accepted " << path;
    } catch (const HostError& error) {
      EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
    EXPECT_EQ(folder.Entries(), before);
    return;
  }
  {
    OutputFile out(path);
    EXPECT_EQ(out.Path(), path);
    WriteLikeAContainer(out);
    out.Commit();
  }
  c.checkWritten(*this);
  for (const std::string& name : folder.Entries()) EXPECT_NE(name[0], '.') << "a temporary file was left: " << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputDestinations, ::testing::ValuesIn(kDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFile, WithoutCommitTheDestinationStaysAsItWas)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "old.wav", kOld);
  EXPECT_EQ(symlink("old.wav", (folder / "link.wav").c_str()), 0);
  for (const std::string name : {"old.wav", "link.wav", "new.wav"}) {
    const auto before = folder.Entries();
    {
      OutputFile out(folder / name);
      WriteLikeAContainer(out);
    }
    EXPECT_EQ(folder.Entries(), before) << name;
    EXPECT_EQ(ReadFileBytes(folder / "old.wav"), kOld) << name;
  }
  EXPECT_TRUE(S_ISLNK(ModeOf(folder / "link.wav")));
}

TEST(OutputFile, TheInputBeingReadIsReplacedOnlyAtTheEnd)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "in.wav", kOld);
  const int input = open((folder / "in.wav").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  OutputFile out(folder / "in.wav");
  WriteLikeAContainer(out);
  EXPECT_EQ(ReadFileBytes(folder / "in.wav"), kOld);
  out.Commit();
  std::string stillRead(kOld.size(), '\0');
  EXPECT_EQ(pread(input, stillRead.data(), stillRead.size(), 0), static_cast<ssize_t>(kOld.size()));
  EXPECT_EQ(stillRead, kOld);  // the open input keeps the old bytes to its end
  EXPECT_EQ(ReadFileBytes(folder / "in.wav"), kNew);
  close(input);
}

TEST(OutputFile, DashWritesStandardOutput)
{
  TemporaryFolder folder;
  const int captured = open((folder / "stdout").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(captured, 0);
  fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(captured, STDOUT_FILENO);
  {
    OutputFile out("-");
    WriteLikeAContainer(out);
    out.Commit();
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(captured);
  EXPECT_EQ(ReadFileBytes(folder / "stdout"), kNew);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"stdout"});
}

TEST(OutputFile, ReadOnlyFileIsRefusedUnlessRoot)
{
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file, so nothing is refused";
  TemporaryFolder folder;
  WriteFileBytes(folder / "locked.wav", kOld);
  chmod((folder / "locked.wav").c_str(), 0444);
  EXPECT_THROW(OutputFile(folder / "locked.wav"), HostError);
  EXPECT_EQ(ReadFileBytes(folder / "locked.wav"), kOld);
}

// Standard output pointed at fd for the scope, as a shell's redirection would.
class StandardOutputOn {
public:
  explicit StandardOutputOn(int fd) : mSaved(dup(STDOUT_FILENO))
  {
    fflush(stdout);
    dup2(fd, STDOUT_FILENO);
  }
  ~StandardOutputOn()
  {
    dup2(mSaved, STDOUT_FILENO);
    close(mSaved);
  }
  StandardOutputOn(const StandardOutputOn&) = delete;
  StandardOutputOn& operator=(const StandardOutputOn&) = delete;

private:
  int mSaved;
};

// A destination that cannot seek, and the end the test reads it from.
class StreamedDestination : public ::testing::Test {
public:
  TemporaryFolder folder;
  int readEnd = -1;  // none for /dev/null
  int keptEnd = -1;  // a write end the test holds, as a shell holds the pipe it hands over
  int listener = -1;
  std::optional<StandardOutputOn> standardOutput;
  bool endsAtCommit = false;  // the output's end was the only write end, so the reader then sees the end

  void MakePipe()
  {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    readEnd = ends[0];
    keptEnd = ends[1];
  }
  ~StreamedDestination() override
  {
    standardOutput.reset();
    for (const int fd : {readEnd, keptEnd, listener}) {
      if (fd >= 0) close(fd);
    }
  }
  // exactly size bytes from the read end
  std::string Receive(size_t size)
  {
    std::string bytes(size, '\0');
    for (size_t got = 0; got < size;) {
      const ssize_t n = read(readEnd, bytes.data() + got, size - got);
      if (n <= 0) return bytes.substr(0, got);
      got += static_cast<size_t>(n);
    }
    return bytes;
  }
};

struct StreamCase {
  const char* name;
  std::function<std::string(StreamedDestination&)> prepare;  // the path handed to OutputFile
  std::function<void(StreamedDestination&)> opened;         // once the output is open, as a server accepts
};

const StreamCase kStreams[] = {
    {"PipeAsDevFd",
     [](auto& t) {
       t.MakePipe();
       return "/dev/fd/" + std::to_string(t.keptEnd);
     },
     nullptr},
    {"DashOnAPipe",
     [](auto& t) {
       t.MakePipe();
       t.standardOutput.emplace(t.keptEnd);
       return std::string("-");
     },
     nullptr},
    {"DevStdoutOnAPipe",
     [](auto& t) {
       t.MakePipe();
       t.standardOutput.emplace(t.keptEnd);
       return std::string("/dev/stdout");
     },
     nullptr},
    {"SocketAsDevFd",
     [](auto& t) {
       int ends[2];
       EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
       t.readEnd = ends[0];
       t.keptEnd = ends[1];
       return "/dev/fd/" + std::to_string(t.keptEnd);
     },
     nullptr},
    {"Fifo",
     [](auto& t) {
       EXPECT_EQ(mkfifo((t.folder / "fifo").c_str(), 0600), 0);
       t.readEnd = open((t.folder / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
       fcntl(t.readEnd, F_SETFL, 0);  // open without waiting for the writer, then read as a reader would
       t.endsAtCommit = true;
       return t.folder / "fifo";
     },
     nullptr},
    {"SocketByPath",
     [](auto& t) {
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strncpy(address.sun_path, (t.folder / "socket").c_str(), sizeof address.sun_path - 1);
       t.listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
       EXPECT_EQ(bind(t.listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
       EXPECT_EQ(listen(t.listener, 1), 0);
       t.endsAtCommit = true;
       return t.folder / "socket";
     },
     [](auto& t) { t.readEnd = accept4(t.listener, nullptr, nullptr, SOCK_CLOEXEC); }},
    {"DevNull", [](auto&) { return std::string("/dev/null"); }, nullptr},
};

class StreamedDestinations : public StreamedDestination, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamedDestinations, TheBytesArriveAsTheyAreWritten)
{
  const StreamCase& c = GetParam();
  const std::string path = c.prepare(*this);
  const auto before = folder.Entries();
  OutputFile out(path, true);
  if (c.opened) c.opened(*this);
  EXPECT_TRUE(out.Streams());
  const int fd = out.Descriptor();
  struct stat status {};
  ASSERT_EQ(fstat(fd, &status), 0);
  EXPECT_FALSE(S_ISREG(status.st_mode));  // the destination itself, no temporary
  EXPECT_NE(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDONLY);

  const std::string first = kNew.substr(0, 12), rest = kNew.substr(12);
  out.Write(first.data(), first.size());
  if (readEnd >= 0) {
    EXPECT_EQ(Receive(first.size()), first);  // before the commit
  }
  out.Write(rest.data(), rest.size());
  out.Commit();
  if (readEnd >= 0) {
    EXPECT_EQ(Receive(rest.size()), rest);
  }
  if (endsAtCommit) {
    EXPECT_EQ(Receive(1), "");  // the commit ended the stream
  }
  EXPECT_EQ(folder.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamedDestinations, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer that may stream still gets a seekable temporary where the destination can seek.
TEST(OutputFile, SeekableDestinationsDoNotStream)
{
  TemporaryFolder folder;
  const int shellFile = open((folder / "shell.wav").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(shellFile, 0);
  {
    StandardOutputOn redirected(shellFile);
    for (const std::string& path : {folder / "file.wav", std::string("-")}) {
      OutputFile out(path, true);
      EXPECT_FALSE(out.Streams()) << path;
      WriteLikeAContainer(out);
      out.Commit();
    }
  }
  close(shellFile);
  EXPECT_EQ(ReadFileBytes(folder / "file.wav"), kNew);
  EXPECT_EQ(ReadFileBytes(folder / "shell.wav"), kNew);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"file.wav", "shell.wav"}));
}

// What a child process's work threw, or "" when nothing was thrown.
std::string ErrorInChild(const std::function<void()>& work)
{
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string what;
    try {
      work();
    } catch (const HostError& error) {
      what = error.what();
    }
    [[maybe_unused]] const ssize_t sent = write(ends[1], what.data(), what.size());
    _exit(0);
  }
  close(ends[1]);
  std::string what;
  char buffer[512];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) what.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return what;
}

// A device's bytes wait in the temporary folder: when that fails, the error says so instead of blaming the device.
TEST(OutputFile, ACopysErrorsNameTheOutputAndTheTemporarysFolder)
{
  TemporaryFolder folder;
  const std::string missing = folder / "missing";
  const struct {
    const char* name;
    std::string temporaryFolder;
    std::function<void()> work;
    std::string error;
  } cases[] = {
      {"no temporary folder", missing, [] { OutputFile out("/dev/null"); },
       "cannot write /dev/null (through a temporary file in " + missing + "): No such file or directory"},
      {"a write beyond the file-size limit", folder.Path(),
       [] {
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{8, 8};
         setrlimit(RLIMIT_FSIZE, &limit);
         OutputFile out("/dev/null");
         out.Write(kNew.data(), kNew.size());
       },
       "cannot write /dev/null (through a temporary file in " + folder.Path() + "): File too large"},
  };
  const char* const saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  for (const auto& c : cases) {
    setenv("TMPDIR", c.temporaryFolder.c_str(), 1);
    EXPECT_EQ(ErrorInChild(c.work), c.error) << c.name;
  }
  if (saved) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(OutputFile, ANewFileTakesTheUmaskWithoutChangingIt)
{
  TemporaryFolder folder;
  const mode_t saved = umask(kTestUmask);
  const int before = drixtest::UmaskCalls();
  {
    OutputFile out(folder / "new.wav");
    out.Write(kNew.data(), kNew.size());
    out.Commit();
  }
  const int calls = drixtest::UmaskCalls() - before;
  umask(saved);
  EXPECT_EQ(calls, 0) << "the process's umask was changed, if only for a moment";
  EXPECT_EQ(ModeOf(folder / "new.wav") & 07777, 0666 & ~kTestUmask);
}

// In a sticky folder such as /tmp only a file's owner, the folder's owner or root may replace a file: anyone else
// is refused before any work is done, not by the rename at the end of it.
TEST(OutputFile, AFileThatAStickyFolderKeepsForItsOwnerIsRefusedAtOnce)
{
  if (geteuid() != 0) GTEST_SKIP() << "files of two users can be made only as root";
  constexpr uid_t kRoot = 0, kNobody = 65534;
  TemporaryFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const struct {
    const char* name;
    uid_t folderOwner, fileOwner, writer;
    bool refused;
  } cases[] = {
      {"another user's file", kRoot, kRoot, kNobody, true},
      {"the writer's own file", kRoot, kNobody, kNobody, false},
      {"a file in the writer's own folder", kNobody, kRoot, kNobody, false},
      {"root, for anyone's file", kNobody, kNobody, kRoot, false},
  };
  for (const auto& c : cases) {
    const std::string sticky = folder / c.name;
    ASSERT_EQ(mkdir(sticky.c_str(), 0755), 0);
    ASSERT_EQ(chown(sticky.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const std::string path = sticky + "/out.wav";
    WriteFileBytes(path, kOld);
    ASSERT_EQ(chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);  // writable by all: only the folder's rule stands in the way
    const std::string error = ErrorInChild([&] {
      if (c.writer != kRoot && (setgid(c.writer) != 0 || setuid(c.writer) != 0)) throw HostError("cannot drop root");
      OutputFile out(path);
      try {
        out.Write(kNew.data(), kNew.size());
        out.Commit();
      } catch (const HostError& late) {
        throw HostError(std::string("only after the work: ") + late.what());
      }
    });
    if (c.refused) {
      EXPECT_EQ(error, "cannot write " + path + ": it belongs to another user, and " + sticky +
                           " lets only a file's owner replace it")
          << c.name;
      EXPECT_EQ(ReadFileBytes(path), kOld) << c.name;
    } else {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_EQ(ReadFileBytes(path), kNew) << c.name;
    }
  }
}

// A folder inside base whose path is exactly length characters long, made of names of at most 200.
std::string FolderOfLength(const std::string& base, size_t length)
{
  std::string path = base;
  while (path.size() < length) {
    size_t name = std::min<size_t>(200, length - path.size() - 1);
    if (length - path.size() - 1 - name == 1) --name;  // never a last step too short for a name
    path += "/" + std::string(name, 'd');
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path.size();
  }
  return path;
}

// The temporary's name adds to the output's: where the whole would be too long it is shortened, and where even
// that cannot be, the error names the output the user gave.
TEST(OutputFile, ALongPathIsWrittenOrRefusedUnderItsOwnName)
{
  TemporaryFolder folder;
  constexpr size_t kLongest = PATH_MAX - 1;
  const struct {
    const char* name;
    size_t folderLength;
    std::string file;
    bool written;
  } cases[] = {
      {"room for a shortened temporary", kLongest - 40, std::string(30, 'n') + ".wav", true},
      {"room for the shortest temporary", kLongest - 9, "", true},
      {"no room for any temporary", kLongest - 7, "o.wav", false},
  };
  for (const auto& c : cases) {
    TemporaryFolder base;
    const std::string deep = FolderOfLength(base.Path(), c.folderLength);
    ASSERT_EQ(deep.size(), c.folderLength);
    const std::string path = deep + "/" + (c.file.empty() ? std::string(kLongest - deep.size() - 1, 'o') : c.file);
    try {
      OutputFile out(path);
      out.Write(kNew.data(), kNew.size());
      out.Commit();
      EXPECT_TRUE(c.written) << c.name;
      EXPECT_EQ(ReadFileBytes(path), kNew) << c.name;
    } catch (const HostError& error) {
      EXPECT_FALSE(c.written) << c.name << ": " << error.what();
      EXPECT_EQ(std::string(error.what()), "cannot write " + path + ": File name too long") << c.name;
    }
  }
}

struct SameFileCase {
  const char* name;
  std::string a, b;  // relative to the folder, which holds file.wav, link.wav -> file.wav, hard.wav and sub/
  bool same;
};

TEST(SameFile, ComparesWhereThePathsLead)
{
  TemporaryFolder folder;
  WriteFileBytes(folder / "file.wav", kOld);
  WriteFileBytes(folder / "other.wav", kOld);
  ASSERT_EQ(symlink("file.wav", (folder / "link.wav").c_str()), 0);
  ASSERT_EQ(link((folder / "file.wav").c_str(), (folder / "hard.wav").c_str()), 0);
  ASSERT_EQ(symlink("future.wav", (folder / "dangling.wav").c_str()), 0);
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
  const SameFileCase cases[] = {
      {"the same name", "file.wav", "file.wav", true},
      {"through a dot", "file.wav", "sub/../file.wav", true},
      {"a symlink", "link.wav", "file.wav", true},
      {"a hard link", "hard.wav", "file.wav", true},
      {"two files", "file.wav", "other.wav", false},
      {"two names yet to be made, one place", "new.wav", "sub/../new.wav", true},
      {"a dangling link and its target", "dangling.wav", "future.wav", true},
      {"two names yet to be made", "new.wav", "sub/new.wav", false},
      {"an existing file and a new one", "file.wav", "new.wav", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drixhost::SameFile(folder / c.a, folder / c.b), c.same) << c.name;
    EXPECT_EQ(drixhost::SameFile(folder / c.b, folder / c.a), c.same) << c.name;
  }
  EXPECT_FALSE(drixhost::SameFile("-", "-"));
  EXPECT_FALSE(drixhost::SameFile("", ""));
}

}  // namespace
