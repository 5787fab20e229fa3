#pragma once
// A path's folder and last name, as drix-host's outputs and messages take them apart.

#include <string>

namespace drixhost {

// The folder a path's file lives in ("." for a bare name).
std::string FolderOf(const std::string& path);
// The path's last name: all after its last '/'.
std::string NameOf(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace drixhost
