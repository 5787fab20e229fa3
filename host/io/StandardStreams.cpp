#include "host/io/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace drixhost {

namespace {

bool gClosedAtStart[3] = {};

}  // namespace

void HoldClosedStandardStreams()
{
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // the lowest free number: fd itself, as the ones below it are open by now
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held < 0) continue;
    if (held != fd) {
      dup2(held, fd);
      close(held);
    }
    gClosedAtStart[fd] = true;
  }
}

bool ClosedAtStart(int fd) { return fd >= 0 && fd < 3 && gClosedAtStart[fd]; }

}  // namespace drixhost
