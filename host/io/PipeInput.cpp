#include "host/io/PipeInput.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace drixhost {

namespace {

// libsndfile's own name of a format or an encoding, without its explanation: "FLAC", not "FLAC (Free Lossless
// Audio Codec)".
std::string FormatName(int format, int command)
{
  SF_FORMAT_INFO info{};
  info.format = format;
  if (sf_command(nullptr, command, &info, sizeof info) != 0 || !info.name) return "this format";
  const std::string name = info.name;
  return name.substr(0, name.find(" ("));
}

bool IsAdpcmG72x(int subtype)
{
  return subtype == SF_FORMAT_G721_32 || subtype == SF_FORMAT_G723_24 || subtype == SF_FORMAT_G723_40;
}

// The first bytes of the containers that libsndfile refuses or misreads on a pipe, to be known before libsndfile
// opens them (it prints lines of its own while it misreads SDS).
struct Signature {
  const char* bytes;
  size_t length;
  int format;
};

constexpr Signature kSignatures[] = {
    {"fLaC", 4, SF_FORMAT_FLAC},
    {"caff", 4, SF_FORMAT_CAF},
    {"RF64", 4, SF_FORMAT_RF64},
    {"Creative Voice File\x1A", 20, SF_FORMAT_VOC},
    {"Extended Instrument: ", 21, SF_FORMAT_XI},
    {"ALawSoundFile**", 15, SF_FORMAT_WVE},
    {"\xF0\x7E", 2, SF_FORMAT_SDS},
};

}  // namespace

std::string UnreadableFromPipe(int sfFormat)
{
  const int container = sfFormat & SF_FORMAT_TYPEMASK;
  const int subtype = sfFormat & SF_FORMAT_SUBMASK;
  switch (container) {
    case SF_FORMAT_AU:
      if (!IsAdpcmG72x(subtype)) return "";
      return FormatName(container, SFC_GET_FORMAT_INFO) + " with " + FormatName(subtype, SFC_GET_FORMAT_INFO);
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_W64:
    case SF_FORMAT_PAF:
    case SF_FORMAT_SVX:
    case SF_FORMAT_NIST:
    case SF_FORMAT_IRCAM:
    case SF_FORMAT_MAT4:
    case SF_FORMAT_MAT5:
    case SF_FORMAT_PVF:
    case SF_FORMAT_AVR:
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPC2K:
    case SF_FORMAT_MPEG: return "";
    default: return FormatName(container, SFC_GET_FORMAT_INFO);
  }
}

std::string UnreadableFromPipe(const uint8_t* start, size_t bytes)
{
  for (const Signature& signature : kSignatures) {
    if (bytes >= signature.length && std::memcmp(start, signature.bytes, signature.length) == 0)
      return UnreadableFromPipe(signature.format);
  }
  return "";
}

size_t PeekStream(int fd, uint8_t* buffer, size_t size)
{
  struct stat status {};
  if (fstat(fd, &status) != 0) return 0;
  ssize_t got = 0;
  if (S_ISSOCK(status.st_mode)) {
    do got = recv(fd, buffer, size, MSG_PEEK);
    while (got < 0 && errno == EINTR);
  } else if (S_ISFIFO(status.st_mode)) {
    // tee copies what waits in the pipe into another pipe without taking it out
    int copy[2];
    if (pipe2(copy, O_CLOEXEC) != 0) return 0;
    do got = tee(fd, copy[1], size, 0);
    while (got < 0 && errno == EINTR);
    if (got > 0) got = read(copy[0], buffer, static_cast<size_t>(got));
    close(copy[0]);
    close(copy[1]);
  }
  return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace drixhost
