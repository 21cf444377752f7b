// The export driver as the host's report engine sees it: the object that
// pQueryProxy hands out for kind 0. The host asks it for a parameter object,
// fills it, calls BeginDocument with the output file, hands over the
// elements of each page with AddElement and closes each page with EndPage,
// may set the paper with SetPageFormat, and ends with EndDocument, which
// writes the whole file. Slots 0 to 22 are the host's; the driver's own
// operations follow them.
#pragma once
#include <cstdint>

#include "hostabi/driver_parameters.h"
#include "hostabi/page_format.h"
#include "hostabi/report_element.h"

namespace vl::hostabi {

// Slot 0 of the driver.
inline constexpr int32_t kExportDriverInterfaceVersion = 9;

struct IExportDriver {
  virtual int32_t GetInterfaceVersion() = 0;  // 0: kExportDriverInterfaceVersion
  virtual int32_t Constant1() = 0;            // 1: answers 1
  virtual int32_t Constant2() = 0;            // 2: answers 5
  virtual void Reserved3() = 0;               // 3-5: do nothing
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  // 6: deletes the driver (through slot 21); answers 0.
  virtual int32_t Destroy() = 0;
  // 7: creates the output file and writes its first bytes; 1, or 0 when the
  // file cannot be created or written or a document is already open.
  // Null parameters give flow mode, left to right.
  virtual int32_t BeginDocument(const char16_t* fileName, IDriverParameters* parameters) = 0;
  // 8: collects one element of the page being received; 1, or 0 when it
  // could not be kept (no open document, a null element, memory short).
  virtual int32_t AddElement(IReportElement* element) = 0;
  // 9: writes the document and closes the file; 1 when every write
  // succeeded, 0 otherwise or without an open document.
  virtual int32_t EndDocument() = 0;
  // 10: closes the page being received; 1, or 0 when memory is short.
  virtual int32_t EndPage() = 0;
  // 11: takes the given values of the record; 1 (0 for a null record).
  virtual int32_t SetPageFormat(const PageFormat* format) = 0;
  virtual int32_t Reserved12(intptr_t) = 0;            // 12, 13: answer 0
  virtual int32_t Reserved13(intptr_t) = 0;
  virtual int32_t Reserved14(intptr_t, intptr_t) = 0;  // 14-16: answer 0
  virtual int32_t Reserved15(intptr_t, intptr_t) = 0;
  virtual int32_t Reserved16(intptr_t, intptr_t) = 0;
  // 17: a new parameter object with one reference for the caller; null
  // when memory is short.
  virtual IDriverParameters* CreateParameters() = 0;
  // 18: the document description (through slot 22), with one reference for
  // the caller.
  virtual IReportElement* GetDocumentDescription() = 0;
  virtual int32_t Reserved19() = 0;          // 19: answers 0
  virtual int32_t Reserved20(intptr_t) = 0;  // 20: answers 1
  // 21: destroys the driver; frees its memory when flags bit 0 is set.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
  // 22: see GetDocumentDescription.
  virtual IReportElement* ProvideDocumentDescription() = 0;
};

}  // namespace vl::hostabi
