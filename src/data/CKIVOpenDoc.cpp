#include "CKIVOpenDoc.h"

bool CKIVOpenDoc::OnNewDocument() {
  SetTitle(QStringLiteral("打开页面"));
  return true;
}
