/*
 * Splits a path at its last '/' into folder and name; IsFolder counts a path that stat cannot
 * reach as no folder.
 */
#include "host/io/FilePath.h"

#include <sys/stat.h>

namespace drixhost {

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/x" the folder is the root itself, not an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string& path)
{
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace drixhost
