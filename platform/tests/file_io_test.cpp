/*
 * Exercises the Windows-style file calls on real files in a temporary directory: opening, reading,
 * writing, seeking, byte-range locks, attributes and deletion. The tests prepare and inspect files
 * through plain POSIX or stream helpers, so a result is compared with what the disk really holds
 * and not with what the same calls report. Failures are judged twice, by the return value and by
 * the Windows error number left in the last error, which has to be read before another call can
 * replace it. Two tests add a second thread, one to wait for a lock and one to feed a pipe.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/tests/file_temp_dir.h"

namespace vl {
namespace {

class FileIoTest : public test::FileTempDir {
 protected:
  // Shares both reading and writing, so that a test can hold several handles on one file at the
  // same time, as the lock tests do.
  HANDLE Open(const std::string& name, DWORD access, DWORD disposition) const {
    return CreateFileW(Path(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

// Runs each disposition against a file holding "old" and against a missing one. The two successes
// that find a file already there, CREATE_ALWAYS and OPEN_ALWAYS, still report
// ERROR_ALREADY_EXISTS; the handle, not the error number, tells whether the open worked. The last
// row passes a disposition outside the known ones and expects the file to stay untouched.
TEST_F(FileIoTest, DispositionsOnExistingAndMissingFiles) {
  const struct {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD lastError;
    const char* contentAfter;  // null: no file afterwards
  } cases[] = {
      {CREATE_NEW, false, true, 0, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, 0, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, 0, "old"},
      {OPEN_ALWAYS, false, true, 0, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, 0, ""},
      {7, true, false, ERROR_INVALID_PARAMETER, "old"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
    // Every case gets its own name, f0, f1 and so on, so no case sees a file that an earlier one
    // left behind.
    std::string name = std::to_string(i++);
    name.insert(name.begin(), 'f');
    if (c.exists) Put(name, "old");
    // The odd starting value shows that a successful open resets the error itself: CREATE_NEW on a
    // missing file must leave 0, and 12345 would mean the call never touched it.
    SetLastError(12345);
    HANDLE h = Open(name, GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    struct stat st;
    // Asks the file system directly, after the handle is closed, so a refused open that created or
    // emptied a file would be noticed.
    const bool present = ::stat(Native(name).c_str(), &st) == 0;
    EXPECT_EQ(present, c.contentAfter != nullptr);
    if (present && c.contentAfter) {
      EXPECT_EQ(Get(name), c.contentAfter);
    }
  }
}

TEST_F(FileIoTest, OpenFailuresGiveWindowsNumbers) {
  SetLastError(0);
  // A missing directory on the way gives ERROR_PATH_NOT_FOUND, unlike a missing last component,
  // which gives ERROR_FILE_NOT_FOUND in the table above.
  EXPECT_EQ(Open("no/such/dir/f", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ::mkdir(Native("d").c_str(), 0755);
  EXPECT_EQ(Open("d", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // OPEN_ALWAYS may create files, yet an existing directory under that name is still refused as
  // access denied.
  EXPECT_EQ(Open("d", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  Put("t", "x");
  EXPECT_EQ(Open("t", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);  // needs write access
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // No mapping was set for Q:, so the path fails at its drive, before any file could be looked up.
  EXPECT_EQ(CreateFileW(u"Q:\\f", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileIoTest, ReadWriteSeekAndSize) {
  HANDLE h = Open("rw", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "abcdefghij", 10, &n, nullptr));
  EXPECT_EQ(n, 10u);
  LONGLONG pos = -1;
  // From offset 2 a read of four bytes gives "cdef" and leaves the position at 6; one step back
  // makes it 5, and the next read gets the five bytes "fghij" although sixteen were asked for.
  ASSERT_TRUE(SetFilePointerEx(h, 2, &pos, FILE_BEGIN));
  EXPECT_EQ(pos, 2);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, 4, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "cdef");
  ASSERT_TRUE(SetFilePointerEx(h, -1, &pos, FILE_CURRENT));
  EXPECT_EQ(pos, 5);
  ASSERT_TRUE(ReadFile(h, buf, 16, &n, nullptr));  // short at the end
  EXPECT_EQ(std::string(buf, n), "fghij");
  ASSERT_TRUE(ReadFile(h, buf, 16, &n, nullptr));  // at the end: success, nothing
  EXPECT_EQ(n, 0u);
  // The file has 10 bytes, so 11 back from the end would be offset -1.
  EXPECT_FALSE(SetFilePointerEx(h, -11, &pos, FILE_END));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_FALSE(SetFilePointerEx(h, 0, &pos, 3));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(SetFilePointerEx(h, -3, &pos, FILE_END));
  EXPECT_EQ(pos, 7);
  // Cuts the file at the current position: 10 - 3 = 7, which keeps "abcdefg". The size is changed
  // through the position, so the seek has to come first.
  ASSERT_TRUE(SetEndOfFile(h));
  LONGLONG size = 0;
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size, 7);
  // Seeking past the end is allowed and does not grow the file by itself; SetEndOfFile then
  // extends it from 7 to 20 bytes, which are the 13 zeros checked after closing.
  ASSERT_TRUE(SetFilePointerEx(h, 20, &pos, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));  // grows with zeros
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size, 20);
  ASSERT_TRUE(FlushFileBuffers(h));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(Get("rw"), std::string("abcdefg") + std::string(13, '\0'));
  std::string native;
  // The native path is tied to the open handle, so after CloseHandle there is none to give.
  EXPECT_FALSE(GetFileNativePath(h, native));
}

TEST_F(FileIoTest, AccessIsEnforcedAndHandlesAreChecked) {
  Put("a", "content");
  HANDLE ro = Open("a", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(ro, INVALID_HANDLE_VALUE);
  // Starts at a value no call here would produce, so the later zero proves that a refused write
  // still clears the count.
  DWORD n = 99;
  EXPECT_FALSE(WriteFile(ro, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(SetEndOfFile(ro));
  EXPECT_FALSE(FlushFileBuffers(ro));
  std::string native;
  EXPECT_TRUE(GetFileNativePath(ro, native));
  EXPECT_EQ(native, Native("a"));
  // Opened while the read-only handle is still alive; access belongs to the handle, so this one
  // may write but not read the same file.
  HANDLE wo = Open("a", GENERIC_WRITE, OPEN_EXISTING);
  char buf[4];
  EXPECT_FALSE(ReadFile(wo, buf, 4, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(wo));
  EXPECT_TRUE(CloseHandle(ro));
  // Closed and unknown handles.
  EXPECT_FALSE(CloseHandle(ro));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReadFile(ro, buf, 4, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buf, 4, &n, nullptr));
  EXPECT_FALSE(LockFile(nullptr, 0, 0, 1, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileIoTest, ByteRangeLocksFollowTheWindowsRules) {
  Put("l", "0123456789");
  HANDLE a = Open("l", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  HANDLE b = Open("l", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  // Offsets and lengths come as low and high halves. This lock covers bytes 2 to 5, so a request
  // for 5 and 6 collides on byte 5, while 6 and 7 only touch its end.
  ASSERT_TRUE(LockFile(a, 2, 0, 4, 0));
  EXPECT_FALSE(LockFile(a, 3, 0, 1, 0));  // the same handle may not lock it twice
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_FALSE(LockFile(b, 5, 0, 2, 0));  // nor may another
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_TRUE(LockFile(b, 6, 0, 2, 0));   // a range next to it is free
  EXPECT_FALSE(UnlockFile(a, 2, 0, 3, 0));  // unlocks name the exact range
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_TRUE(UnlockFile(a, 2, 0, 4, 0));
  // Works now that the first handle has released exactly this range; b still holds 6 and 7, which
  // do not overlap it.
  EXPECT_TRUE(LockFile(b, 2, 0, 4, 0));   // exclusive, on a read-only handle
  EXPECT_TRUE(UnlockFile(b, 2, 0, 4, 0));
  EXPECT_TRUE(UnlockFile(b, 6, 0, 2, 0));

  // Shared locks share; an exclusive one waits for them or fails at once.
  OVERLAPPED at0 = {};
  // LockFileEx takes its start from the OVERLAPPED, so the zeroed record means byte 0 for all the
  // calls below.
  EXPECT_TRUE(LockFileEx(a, 0, 0, 1, 0, &at0));
  EXPECT_TRUE(LockFileEx(b, 0, 0, 1, 0, &at0));
  EXPECT_TRUE(LockFileEx(a, 0, 0, 1, 0, &at0));  // shared over its own shared
  // The exclusive request covers bytes 0 and 1 and fails because of the shared locks on byte 0;
  // one overlapping byte is enough.
  EXPECT_FALSE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 2, 0, &at0));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_TRUE(UnlockFileEx(a, 0, 1, 0, &at0));
  EXPECT_TRUE(UnlockFileEx(b, 0, 1, 0, &at0));
  // a still holds one shared lock on byte 0 after dropping the other.
  EXPECT_FALSE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at0));
  // Shared locks taken twice by one handle are counted, so it takes this second unlock before b
  // can have the byte exclusively.
  EXPECT_TRUE(UnlockFileEx(a, 0, 1, 0, &at0));
  EXPECT_TRUE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at0));
  // Waiting on a range the handle itself holds would never end.
  EXPECT_FALSE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at0));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_FALSE(LockFileEx(b, 0, 0, 1, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(CloseHandle(b));  // closing drops its locks
  // Succeeds although b never unlocked byte 0. Without the release on close, the immediate request
  // would fail with a lock violation.
  EXPECT_TRUE(LockFileEx(a, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at0));
  EXPECT_TRUE(CloseHandle(a));
}

// One handle holds bytes 0 and 1 while a thread asks for them through another handle without the
// fail-immediately flag. The thread must stay blocked until the unlock and then obtain the range.
TEST_F(FileIoTest, WaitingLockThreadGetsTheRangeWhenItIsFreed) {
  Put("w", "x");
  HANDLE a = Open("w", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  HANDLE b = Open("w", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  OVERLAPPED at0 = {};
  ASSERT_TRUE(LockFileEx(a, LOCKFILE_EXCLUSIVE_LOCK, 0, 2, 0, &at0));
  // Atomic because the waiter sets it while the main thread polls it; it turns true only if the
  // blocking call reports success.
  std::atomic<bool> locked{false};
  std::thread waiter([&] {
    OVERLAPPED o = {};
    if (LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK, 0, 2, 0, &o)) locked = true;
  });
  // Gives the waiter time to start and reach the lock call, so that the check below looks at a
  // thread that is really waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(locked.load());
  ASSERT_TRUE(UnlockFileEx(a, 0, 2, 0, &at0));
  // The loop ends as soon as the lock is granted; ten seconds is the limit for a slow machine, not
  // the expected time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!locked.load() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(locked.load());
  waiter.join();
  EXPECT_TRUE(CloseHandle(a));
  EXPECT_TRUE(CloseHandle(b));
}

void NoOpHandler(int) {}

// One ReadFile call for 1000 bytes has to survive ten separate writes of 100 and two signals. The
// call must keep reading after a short count or an interruption and report success with the full
// total.
TEST_F(FileIoTest, ReadsCollectShortCountsAndInterruptionsFromAPipeThread) {
  ASSERT_EQ(::mkfifo(Native("fifo").c_str(), 0600), 0);
  // Opening for both directions keeps a writer on the pipe from the start, so the read waits for
  // data instead of meeting an end of file.
  HANDLE h = Open("fifo", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  struct sigaction action = {};
  struct sigaction previous = {};
  action.sa_handler = NoOpHandler;  // no SA_RESTART: a blocked read gives EINTR
  sigaction(SIGUSR1, &action, &previous);
  // Names the thread that will block in ReadFile, because the signals must reach that thread to
  // interrupt its read.
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Sent before a single byte is written, so it interrupts a read that has nothing yet; the
    // second signal comes after five pieces, with 500 bytes already on their way.
    pthread_kill(reader, SIGUSR1);
    HANDLE w = CreateFileW(Path("fifo").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    for (int i = 0; i < 10; ++i) {
      const std::string piece(100, static_cast<char>('a' + i));
      DWORD n = 0;
      WriteFile(w, piece.data(), 100, &n, nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (i == 4) pthread_kill(reader, SIGUSR1);
    }
    CloseHandle(w);
  });
  std::string all(1000, '\0');
  DWORD n = 0;
  EXPECT_TRUE(ReadFile(h, all.data(), 1000, &n, nullptr));
  writer.join();
  // Restored only after the writer has finished, since a SIGUSR1 arriving under the default action
  // would end the process.
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(n, 1000u);
  EXPECT_EQ(all.substr(0, 100), std::string(100, 'a'));
  EXPECT_EQ(all.substr(900), std::string(100, 'j'));
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(FileIoTest, AttributesAndDeletion) {
  Put("plain", "x");
  Put(".hidden", "x");
  Put("ro", "x");
  ::chmod(Native("ro").c_str(), 0444);
  ::mkdir(Native("dir").c_str(), 0755);
  EXPECT_EQ(GetFileAttributesW(Path("plain").c_str()), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributesW(Path(".hidden").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
  // Root passes permission checks whatever the mode bits say, so the read-only attribute is
  // checked for ordinary users alone.
  if (::geteuid() != 0) {
    EXPECT_EQ(GetFileAttributesW(Path("ro").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  }
  EXPECT_EQ(GetFileAttributesW(Path("dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(Path("none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW(Path("no/such").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  EXPECT_TRUE(DeleteFileW(Path("plain").c_str()));
  EXPECT_EQ(GetFileAttributesW(Path("plain").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(DeleteFileW(Path("plain").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(Path("dir").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // The flag removes the file with its handle: it is visible while open and gone after
  // CloseHandle, with no DeleteFileW call.
  HANDLE h = CreateFileW(Path("temp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_NE(GetFileAttributesW(Path("temp").c_str()), INVALID_FILE_ATTRIBUTES);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(Path("temp").c_str()), INVALID_FILE_ATTRIBUTES);

  // SetErrorMode returns the mode it replaces, which is how the test puts the earlier one back.
  const UINT old = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(GetErrorMode(), SEM_FAILCRITICALERRORS);
  SetErrorMode(old);
  EXPECT_EQ(GetErrorMode(), old);
}

}  // namespace
}  // namespace vl
