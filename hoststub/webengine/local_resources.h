// LocalResources: the only files the engine may read. A page's base
// address ("file://" and an absolute path, percent-escaped) names its base
// folder (a file's own folder when it names a file). An address may be
// read when it is a file: address, or a path relative to the base folder,
// whose real path (symbolic links followed) is a regular file inside the
// base folder. Every other scheme (http:, https:, ftp:, data:, ...) is never
// read, and without a base folder nothing is.
#pragma once
#include <string>

namespace vl::hoststub {

class LocalResources {
 public:
  // An empty or unusable address leaves no base folder.
  void SetBase(const std::u16string& baseAddress);
  // The real path of the base folder; empty when there is none.
  const std::string& Folder() const { return folder_; }
  // The file: address to read for `reference`, or empty when it may not
  // be read.
  std::u16string Resolve(const std::string& reference) const;

 private:
  std::string folder_;
};

// The bytes a file: address names: percent escapes decoded, anything after
// "?" or "#" dropped; false when it is not a file: address.
bool PathOfFileAddress(const std::string& address, std::string* path);

}  // namespace vl::hoststub
