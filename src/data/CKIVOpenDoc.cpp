/*
 * Sets only the page title; the base's refill of m_fileName is skipped.
 */
#include "CKIVOpenDoc.h"

#include <QCoreApplication>

bool CKIVOpenDoc::OnNewDocument() {
  SetTitle(QCoreApplication::translate("CKIVOpenDoc", "打开页面"));
  return true;
}
