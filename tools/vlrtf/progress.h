// Progress of a long job on a terminal: once the job has run for a while,
// "vlrtf: converting big.rtf (48 MB)..." on standard error, and the time it
// took when it ends. Nothing at all when standard error is not a terminal
// (a pipe, a file, a test) or when the job ends before the delay.
#pragma once
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace vl::vlrtf {

// "48 MB", "512 KB", "12 bytes".
inline std::string SizeText(size_t bytes) {
  char text[32];
  if (bytes >= 1000000)
    std::snprintf(text, sizeof text, "%.*f MB", bytes < 10000000 ? 1 : 0, static_cast<double>(bytes) / 1e6);
  else if (bytes >= 1000)
    std::snprintf(text, sizeof text, "%zu KB", bytes / 1000);
  else
    std::snprintf(text, sizeof text, "%zu bytes", bytes);
  return text;
}

class Progress {
 public:
  static constexpr std::chrono::milliseconds kDelay{2000};

  // `what` is the line's text after "vlrtf: ", e.g. "converting big.rtf (48 MB)".
  explicit Progress(std::string what, std::chrono::milliseconds delay = kDelay, int fd = STDERR_FILENO)
      : what_(std::move(what)), fd_(fd), start_(std::chrono::steady_clock::now()) {
    if (::isatty(fd_) != 1) return;
    watcher_ = std::thread([this, delay] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, delay, [this] { return finished_; })) {
        Write("vlrtf: " + what_ + "...");
        shown_ = true;
      }
    });
  }
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Ends the line with the time taken, if it was shown. Call it before
  // anything else is written to standard error.
  void Finish() {
    if (!watcher_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    watcher_.join();
    if (!shown_) return;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start_;
    char text[48];
    std::snprintf(text, sizeof text, " %.1f s\n", took.count());
    Write(text);
  }

 private:
  void Write(const std::string& text) const {
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = ::write(fd_, text.data() + at, text.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a progress line is not worth failing the job for
      at += static_cast<size_t>(n);
    }
  }

  const std::string what_;
  const int fd_;
  const std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool shown_ = false;
  std::thread watcher_;
};

}  // namespace vl::vlrtf
