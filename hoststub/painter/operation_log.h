// The operations a stand-in module was called with, by slot number, for the
// tests; modules serve every thread, so the log takes a lock.
#pragma once
#include <mutex>
#include <vector>

namespace vl::hoststub {

class OperationLog {
 public:
  void Note(int operation) {
    std::lock_guard lock(mutex_);
    operations_.push_back(operation);
  }
  std::vector<int> Operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    operations_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> operations_;
};

}  // namespace vl::hoststub
