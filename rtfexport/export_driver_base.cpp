#include "rtfexport/export_driver_base.h"

#include <new>

#include "rtfexport/driver_parameters.h"

namespace vl {

CExportDriver::CExportDriver() : m_description(CDocumentDescription::Create()) {}

CExportDriver::~CExportDriver() {
  if (m_description != nullptr) m_description->Release();
}

void* CExportDriver::DeletingDestructor(uint32_t flags) {
  this->CExportDriver::~CExportDriver();  // derived drivers override this slot
  if (flags & 1) ::operator delete(this);
  return this;
}

hostabi::IDriverParameters* CExportDriver::CreateParameters() { return CDriverParameters::Create(); }

hostabi::IReportElement* CExportDriver::GetDocumentDescription() { return ProvideDocumentDescription(); }

hostabi::IReportElement* CExportDriver::ProvideDocumentDescription() {
  if (m_description != nullptr && m_description->RefCount() <= 1) {
    m_description->AddRef();
    m_description->Reset();
    return m_description;
  }
  return CDocumentDescription::Create();
}

}  // namespace vl
