// CExportDriver: the base of the export drivers. It keeps the document
// description that the host fills and reads, and answers the host's slots 17
// to 22; the host's other slots are left to the driver that derives from it.
//
// The description is an object of its own with its own count: the driver
// holds one reference and drops it when it is destroyed, so a host that
// still holds the description after the driver is gone keeps a live object.
#pragma once
#include <cstdint>

#include "hostabi/export_driver.h"
#include "rtfexport/document_description.h"

namespace vl {

class CExportDriver : public hostabi::IExportDriver {
 public:
  CExportDriver(const CExportDriver&) = delete;
  CExportDriver& operator=(const CExportDriver&) = delete;

  hostabi::IDriverParameters* CreateParameters() override;        // 17
  hostabi::IReportElement* GetDocumentDescription() override;     // 18: slot 22
  int32_t Reserved19() override { return 0; }                     // 19
  int32_t Reserved20(intptr_t) override { return 1; }             // 20
  void* DeletingDestructor(uint32_t flags) override;              // 21
  // 22: the driver's own description, reset and with one more reference,
  // when no one else holds it; otherwise a new description with one
  // reference. Null when memory is short.
  hostabi::IReportElement* ProvideDocumentDescription() override;

  // The driver's own description (null when it could not be made).
  CDocumentDescription* Description() const { return m_description; }

 protected:
  CExportDriver();
  ~CExportDriver();

 private:
  CDocumentDescription* m_description;  // one reference
};

}  // namespace vl
