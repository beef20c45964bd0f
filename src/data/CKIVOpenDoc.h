#pragma once
// The document of a data file opened for viewing. Same fields and range
// operations as the live document; only the page name differs. Owned by the
// application, main thread only.

#include "CKIVDoc.h"

class CKIVOpenDoc : public CKIVDoc {
 public:
  CKIVOpenDoc() = default;

  bool OnNewDocument() override;
};
