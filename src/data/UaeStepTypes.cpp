/*
 * Splits step codes into type and record index, and looks up record counts and texts by runtime
 * type.
 */
#include "UaeStepTypes.h"

std::optional<UaeStepType> UaeCodeType(std::int32_t code) {
  // Division truncates toward zero: without the sign test, -5 would land in slot 0, GasPath.
  if (code < 0 || code / kUaeCodesPerType >= kUaeStepTypeCount) return std::nullopt;
  return kUaeStepTypes[static_cast<std::size_t>(code / kUaeCodesPerType)];
}

std::optional<UaeStepRef> ReadStepCode(std::int32_t code) {
  const auto type = UaeCodeType(code);
  // 205 gives Wait and k = 5, hence record index 4; 200 has k = 0, no step.
  const std::int32_t k = code % kUaeCodesPerType;
  if (!type || k == 0) return std::nullopt;
  return UaeStepRef{*type, k - 1};
}

std::size_t UaeStepRecordCount(const CKIVDoc& doc, UaeStepType type) {
  return VisitUaeStepType(type, [&]<UaeStepType T>() { return UaeStepList<T>(doc).size(); });
}

QString UaeStepName(UaeStepType type) {
  return VisitUaeStepType(type, []<UaeStepType T>() {
    return QCoreApplication::translate("UaeStepTypes", UaeStepKind<T>::kName);
  });
}

QString UaeStepLabel(UaeStepType type, int number) {
  return VisitUaeStepType(type, [number]<UaeStepType T>() {
    return QCoreApplication::translate("UaeStepTypes", UaeStepKind<T>::kLabel).arg(number);
  });
}
