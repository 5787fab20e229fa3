#include "host/io/OutputFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "host/io/FilePath.h"
#include "host/protocol/HostError.h"
#include "host/io/InterruptCleanup.h"
#include "host/io/SignalBlock.h"
#include "host/io/StandardStreams.h"

namespace drixhost {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit
// a temporary's name adds a dot before and seven characters after the file's, within the 255 a name may have
constexpr size_t kMaxTemporaryNameStem = 240;

std::string Reason() { return std::strerror(errno); }

std::string ShownName(const std::string& path) { return path == "-" ? "standard output" : path; }

// The descriptor that a path such as /dev/stdout, /dev/fd/3 or /proc/self/fd/3 stands for, else -1. Such a path
// may reach a file the shell opened (`> out.wav`), a pipe or a socket: it is written through, never renamed over.
int DescriptorNamedBy(const std::string& path)
{
  const char* const standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int fd = 0; fd < 3; ++fd) {
    if (path == standard[fd]) return fd;
  }
  const std::string folders[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                 "/proc/" + std::to_string(getpid()) + "/fd/"};
  for (const std::string& folder : folders) {
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) continue;
    const char* first = path.data() + folder.size();
    const char* last = path.data() + path.size();
    int fd = -1;
    const auto [end, error] = std::from_chars(first, last, fd);
    if (error == std::errc() && end == last) return fd;
  }
  return -1;
}

// Follows the symlinks of the path's last name, one hop at a time, so that a link to a file that does not exist
// yet still leads to where the file will be. Stops early at a path that names one of our descriptors.
std::string FollowLinks(std::string path)
{
  for (int hop = 0; hop < kMaxLinkHops && DescriptorNamedBy(path) < 0; ++hop) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) break;
    const std::string next(target, static_cast<size_t>(length));
    path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
  return path;
}

bool MayWrite(const std::string& path, int how = W_OK)
{
  return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

// Whether the kernel lets this process act as any file's owner (CAP_FOWNER), as root normally may.
bool MayActForAnyOwner()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("CapEff:", 0) != 0) continue;
    const unsigned long long capabilities = std::strtoull(line.c_str() + 7, nullptr, 16);
    return (capabilities >> CAP_FOWNER) & 1;
  }
  return geteuid() == 0;
}

// In a sticky folder (as /tmp) only the file's owner, the folder's owner or a process that may act for any owner
// may rename over a file: the kernel's own rule, checked before the render instead of failing at its end.
bool StickyFolderKeeps(const struct stat& file, const std::string& folderPath)
{
  struct stat folder {};
  if (stat(folderPath.c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return false;
  const uid_t self = geteuid();
  return file.st_uid != self && folder.st_uid != self && !MayActForAnyOwner();
}

// A temporary beside where the bytes will end, hidden and named after the file so that a stray one explains
// itself; the name is shortened where the whole path would grow too long. The interrupt handler learns each name
// before the file exists, so no moment is left in which an interrupt would leave the file behind. -1 with errno
// set when none can be made (EEXIST: no free name).
int CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, InterruptCleanup& cleanup,
                    std::string& path)
{
  static unsigned counter = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  uint64_t seed = static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(getpid()) << 32);
  constexpr size_t kDecoration = 2 + 1 + 6;  // "/." before the stem, "." and the suffix after it
  constexpr size_t kLongestPath = PATH_MAX - 1;
  if (folder.size() + kDecoration > kLongestPath) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const size_t stem = std::min({name.size(), kMaxTemporaryNameStem, kLongestPath - kDecoration - folder.size()});
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 6364136223846793005u + 1442695040888963407u + ++counter;  // a 64-bit LCG step
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%06llx", static_cast<unsigned long long>(seed >> 40));
    path = folder + "/." + name.substr(0, stem) + "." + suffix;
    // held back until the name is ours or forgotten: an interrupt must not remove a file another process made
    const SignalBlock held;
    cleanup.SetTemporary(path);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    const int error = errno;
    cleanup.ForgetTemporary();
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

std::string TemporaryFailure(const std::string& what)
{
  return "cannot write " + what + ": " + (errno == EEXIST ? "no free name for a temporary file" : Reason());
}

int DuplicateForWriting(int fd, const std::string& path)
{
  if (ClosedAtStart(fd)) throw HostError("cannot write " + ShownName(path) + ": it is closed");
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) throw HostError("cannot write " + ShownName(path) + ": " + Reason());
  if ((flags & O_ACCMODE) == O_RDONLY) throw HostError("cannot write " + ShownName(path) + ": it is open for reading");
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) throw HostError("cannot write " + ShownName(path) + ": " + Reason());
  return copy;
}

// A socket cannot be opened as a file, only connected to.
int ConnectTo(const std::string& path)
{
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// false with errno set
bool WriteAll(int fd, const char* bytes, size_t size)
{
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// false with errno set
bool CopyAll(int from, int to)
{
  if (lseek(from, 0, SEEK_SET) != 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    if (!WriteAll(to, buffer, static_cast<size_t>(got))) return false;
  }
}

}  // namespace

OutputFile::OutputFile(std::string path, bool mayStream) : mPath(std::move(path))
{
  if (mPath.empty()) throw HostError("the output file's name is empty");
  const std::string followed = mPath == "-" ? "" : FollowLinks(mPath);
  const int namedFd = mPath == "-" ? STDOUT_FILENO : DescriptorNamedBy(followed);
  struct stat existing {};
  bool exists = false;
  if (namedFd >= 0) {
    mCopyFd = DuplicateForWriting(namedFd, mPath);
    exists = fstat(mCopyFd, &existing) == 0;
  } else {
    mTarget = followed;
    if (stat(mTarget.c_str(), &existing) == 0) {
      if (S_ISDIR(existing.st_mode)) throw HostError("cannot write " + mPath + ": it is a folder");
      if (!MayWrite(mTarget)) throw HostError("cannot write " + mPath + ": " + Reason());
      if (S_ISREG(existing.st_mode) && StickyFolderKeeps(existing, FolderOf(mTarget))) {
        throw HostError("cannot write " + mPath + ": it belongs to another user, and " + FolderOf(mTarget) +
                        " lets only a file's owner replace it");
      }
      exists = true;
    } else if (errno == ENOENT || errno == ENOTDIR) {
      if (mTarget.back() == '/') throw HostError("cannot write " + mPath + ": the name ends in '/', as a folder's");
      const std::string folder = FolderOf(mTarget);
      struct stat status {};
      if (stat(folder.c_str(), &status) != 0) throw HostError("the output folder " + folder + " does not exist");
      if (!S_ISDIR(status.st_mode)) throw HostError("cannot write " + mPath + ": " + folder + " is not a folder");
    } else {
      throw HostError("cannot write " + mPath + ": " + Reason());
    }
  }
  const mode_t type = exists ? existing.st_mode & S_IFMT : 0;
  try {
    if (mayStream && (type == S_IFIFO || type == S_IFSOCK || type == S_IFCHR)) {
      PrepareStream(type == S_IFSOCK);
      return;
    }
    if (namedFd >= 0 || (exists && type != S_IFREG)) {
      PrepareCopy(type == S_IFCHR || type == S_IFBLK);
      return;
    }
  } catch (...) {
    if (mCopyFd >= 0) close(mCopyFd);
    if (mFd >= 0) close(mFd);
    throw;
  }

  mWay = Way::Rename;
  const bool replacesExisting = exists;
  mCleanup =
      std::make_unique<InterruptCleanup>(mPath + (replacesExisting ? " was left as it was" : " was not written"));
  const std::string folder = FolderOf(mTarget);
  // A new file gets the mode the kernel gives it (the umask, or the folder's default ACL). One that replaces
  // another is private until it takes the old one's mode, which may be stricter.
  mFd = CreateTemporary(folder, NameOf(mTarget), replacesExisting ? 0600 : 0666, *mCleanup, mTemporary);
  if (mFd < 0) throw HostError(TemporaryFailure(errno == ENAMETOOLONG ? mPath : "in " + folder));
  mCleanup->SetFateOnceRenamed(mPath + " was written");
  if (replacesExisting) {
    // Owner first: a change of owner clears the set-id bits that the mode then puts back. Only root may give a
    // file away; anyone else's replaced file becomes theirs, as with any editor's save.
    if (existing.st_uid != geteuid() || existing.st_gid != getegid()) {
      [[maybe_unused]] const int kept = fchown(mFd, existing.st_uid, existing.st_gid);
    }
    fchmod(mFd, existing.st_mode & 07777);
  }
}

// Nothing to collect: the bytes go out as they are written.
void OutputFile::PrepareStream(bool socket)
{
  mWay = Way::Stream;
  mCleanup = std::make_unique<InterruptCleanup>(ShownName(mPath) + " received nothing");
  if (mCopyFd >= 0) {
    mFd = mCopyFd;
    mCopyFd = -1;
    return;
  }
  // a FIFO's open waits here for its reader
  mFd = socket ? ConnectTo(mTarget) : open(mTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (mFd < 0) throw HostError("cannot write " + mPath + ": " + Reason());
  struct stat status {};
  if (fstat(mFd, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
    throw HostError("cannot write " + mPath + ": it was replaced by a file while being opened");
}

// The bytes are collected in a temporary file, as the containers seek back to their headers, and copied over once
// complete. /dev is a small in-memory folder, so a device's temporary goes to the temporary folder.
void OutputFile::PrepareCopy(bool device)
{
  mWay = Way::Copy;
  mCleanup = std::make_unique<InterruptCleanup>(ShownName(mPath) + " received nothing");
  const char* systemTemporary = std::getenv("TMPDIR");
  mCopyFolder = systemTemporary && *systemTemporary ? systemTemporary : "/tmp";
  if (!mTarget.empty() && !device && MayWrite(FolderOf(mTarget), W_OK | X_OK)) mCopyFolder = FolderOf(mTarget);
  std::string temporary;
  mFd = CreateTemporary(mCopyFolder, mTarget.empty() ? "drix-host-output" : NameOf(mTarget), 0600, *mCleanup,
                        temporary);
  if (mFd < 0) throw HostError(TemporaryFailure(NameInErrors()));
  RemoveTemporary(temporary);  // nothing is left behind however the process ends
}

OutputFile::~OutputFile()
{
  if (mFd >= 0) close(mFd);
  if (mCopyFd >= 0) close(mCopyFd);
  if (!mTemporary.empty()) RemoveTemporary(mTemporary);
}

// Forgotten first, and the two held together: the handler must never take a temporary that is gone for one it
// renamed into place.
void OutputFile::RemoveTemporary(const std::string& temporary)
{
  const SignalBlock held;
  mCleanup->ForgetTemporary();
  unlink(temporary.c_str());
}

int OutputFile::Descriptor() const
{
  if (mWay == Way::Stream) MarkSent();  // bytes may go out through it from now on
  return mFd;
}

std::string OutputFile::NameInErrors() const
{
  if (mWay != Way::Copy) return ShownName(mPath);
  return ShownName(mPath) + " (through a temporary file in " + mCopyFolder + ")";
}

void OutputFile::MarkSent() const
{
  if (mSent || mCommitted) return;
  mSent = true;
  mCleanup->SetFate(ShownName(mPath) + " received only part of the file");
}

void OutputFile::Write(const void* bytes, size_t size)
{
  if (mWay == Way::Stream && size > 0) MarkSent();
  if (!WriteAll(mFd, static_cast<const char*>(bytes), size))
    throw HostError("cannot write " + NameInErrors() + ": " + Reason());
}

void OutputFile::Commit()
{
  if (mCommitted) throw HostError(ShownName(mPath) + " was already written");
  switch (mWay) {
    case Way::Rename: CommitByRename(); break;
    case Way::Copy: CommitByCopy(); break;
    case Way::Stream: EndStream(); break;
  }
  mCommitted = true;
}

void OutputFile::CommitByRename()
{
  // No fdatasync before the rename: like the other audio tools we leave durability against power loss to the
  // file system, as it costs 2 to 6 % of a render. ext4 and btrfs flush a file renamed over an existing one, so
  // a power loss leaves the old file or the new one; a file that replaces none may be left empty.
  const int closed = close(mFd);
  mFd = -1;
  if (closed != 0) throw HostError("cannot write " + mPath + ": " + Reason());
  // an interrupt during the rename comes once the file is in place and the line says so
  const SignalBlock held;
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0) throw HostError("cannot write " + mPath + ": " + Reason());
  mCleanup->SetFate(mPath + " was written");
  mCleanup->ForgetTemporary();
  mTemporary.clear();
}

void OutputFile::CommitByCopy()
{
  const std::string shown = ShownName(mPath);
  int destination = mCopyFd;
  mCopyFd = -1;
  if (destination < 0) {
    struct stat status {};
    const bool socket = stat(mTarget.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
    destination = socket ? ConnectTo(mTarget) : open(mTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (destination < 0) throw HostError("cannot write " + shown + ": " + Reason());
  }
  mCleanup->SetFate(shown + " received only part of the file");
  const bool copied = CopyAll(mFd, destination);
  const std::string reason = Reason();
  const bool closed = close(destination) == 0;
  if (!copied || !closed) throw HostError("cannot write " + shown + ": " + (copied ? Reason() : reason));
  close(mFd);
  mFd = -1;
  mCleanup->SetFate(shown + " received the whole file");
}

void OutputFile::EndStream()
{
  const int closed = close(mFd);
  mFd = -1;
  if (closed != 0) throw HostError("cannot write " + ShownName(mPath) + ": " + Reason());
  mCleanup->SetFate(ShownName(mPath) + " received the whole file");
}

bool SameFile(const std::string& a, const std::string& b)
{
  // where a path leads: an existing file's device and inode, or for a file yet to be made its folder's and its name
  struct Place {
    dev_t device;
    ino_t inode;
    std::string name;
    bool operator==(const Place&) const = default;
  };
  const auto placeOf = [](const std::string& path, Place& place) {
    if (path.empty() || path == "-") return false;
    const std::string target = FollowLinks(path);
    struct stat status {};
    if (stat(target.c_str(), &status) == 0) {
      place = {status.st_dev, status.st_ino, ""};
      return true;
    }
    if (errno != ENOENT || stat(FolderOf(target).c_str(), &status) != 0) return false;
    place = {status.st_dev, status.st_ino, NameOf(target)};
    return true;
  };
  Place first{}, second{};
  return placeOf(a, first) && placeOf(b, second) && first == second;
}

bool SameOpenStream(const std::string& a, const std::string& b)
{
  const auto streamOf = [](const std::string& path, struct stat& status) {
    const int fd = path == "-" ? STDOUT_FILENO : DescriptorNamedBy(FollowLinks(path));
    return fd >= 0 && fstat(fd, &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode));
  };
  struct stat first {}, second {};
  return streamOf(a, first) && streamOf(b, second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace drixhost
