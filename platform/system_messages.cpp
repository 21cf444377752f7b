/*
 * Looks up fixed English texts for system error numbers in a constant table and can hand them out
 * with a line end added. The table is kept in ascending order of number, because the lookup is a
 * binary search over it. The formatting function goes through the same lookup, so both agree on
 * which numbers have a text. Nothing here is written after start, so calls share no changing
 * state.
 */
#include "platform/system_messages.h"

namespace vl {

namespace {

// One row of the table. The text is a literal, so a pointer to it stays valid for the whole run
// and is not the caller's to free.
struct SystemMessage {
  DWORD code;
  const char16_t* text;
};

// Sorted by number.
const SystemMessage kMessages[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, u"The data is invalid."},
    {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {ERROR_INVALID_DRIVE, u"The system cannot find the drive specified."},
    {ERROR_NOT_SAME_DEVICE, u"The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_WRITE_PROTECT, u"The media is write protected."},
    {ERROR_NOT_READY, u"The device is not ready."},
    {ERROR_SEEK, u"The drive cannot locate a specific area or track on the disk."},
    {ERROR_WRITE_FAULT, u"The system cannot write to the specified device."},
    {ERROR_READ_FAULT, u"The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     u"The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, u"Reached the end of the file."},
    {ERROR_HANDLE_DISK_FULL, u"The disk is full."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_BAD_NETPATH, u"The network path was not found."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, u"The pipe has been ended."},
    {ERROR_OPEN_FAILED, u"The system cannot open the device or file specified."},
    {ERROR_BUFFER_OVERFLOW, u"The file name is too long."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, u"This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_NEGATIVE_SEEK, u"An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_NOT_LOCKED, u"The segment is already unlocked."},
    {ERROR_BAD_PATHNAME, u"The specified path is invalid."},
    {ERROR_SIGNAL_PENDING, u"A signal is already pending."},
    {ERROR_BUSY, u"The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, u"The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_DIRECTORY, u"The directory name is invalid."},
    {ERROR_ARITHMETIC_OVERFLOW, u"Arithmetic result exceeded 32 bits."},
    {ERROR_OPERATION_ABORTED, u"The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_IO_PENDING, u"Overlapped I/O operation is in progress."},
    {ERROR_NOACCESS, u"Invalid access to memory location."},
    {ERROR_INVALID_FLAGS, u"Invalid flags."},
    {ERROR_NO_UNICODE_TRANSLATION, u"No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_IO_DEVICE, u"The request could not be performed because of an I/O device error."},
    {ERROR_TOO_MANY_LINKS, u"An attempt was made to create more links on a file than the file system supports."},
    {ERROR_TIMEOUT, u"This operation returned because the timeout period expired."},
    {ERROR_CANT_RESOLVE_FILENAME, u"The name of the file cannot be resolved by the system."},
};

}  // namespace

// Halves the range until the code is found or nothing is left. With the 55 rows here, code 5
// (ERROR_ACCESS_DENIED) is compared with rows 27, 13, 6, 3 and then 5, which holds it. A new row
// must go in at its sorted place, or this search can miss it and its neighbours.
const char16_t* SystemMessageText(DWORD code) {
  size_t lo = 0;
  size_t hi = sizeof(kMessages) / sizeof(kMessages[0]);
  // The candidates are the rows from lo up to but not including hi. Each pass either returns or
  // drops at least row mid, so the loop ends.
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (kMessages[mid].code == code) return kMessages[mid].text;
    // Codes are compared as unsigned numbers, so a value such as 0x80070005 lies above the last
    // row and ends as not found; its low 16 bits are not looked at.
    if (kMessages[mid].code < code) lo = mid + 1;
    else hi = mid;
  }
  return nullptr;
}

// The lookup comes before any write to out, which is what keeps the caller's string intact when
// the number is unknown. On success the old contents are replaced, not extended.
bool FormatSystemMessage(DWORD code, std::u16string& out) {
  const char16_t* text = SystemMessageText(code);
  if (!text) return false;
  out.assign(text);
  out.append(u"\r\n");
  return true;
}

}  // namespace vl
